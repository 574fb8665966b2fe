#pragma once

#include <QString>
#include <QStringList>

// Statement pieces shared by the lot totals and the summaries.  Each reads
// the carcass rows of a lot once, grouped by weight class (and whatever
// else a summary groups by), before the small tables are joined: the work
// grows with the lot's rows, never with rows times joins, whatever plan the
// database keeps for the statement.
namespace TrechosResumo {

// The carcass rows C of the lots chosen by a condition on C, by weight
// class ID_CLASSIFICACAO_PESAGEM: LINHAS rows, LADOS1 and LADOS2 sides
// weighed, PESO kilograms.
QString ladosPorClasse(const QString &condicao);

// The heads LADOS1/LADOS2 count for in a query over ladosPorClasse K joined
// to the class's species E (side 1 of a single-weighing species counts one
// head, every other weighed side half a head).
QString cabecas();

// The complete carcasses of the lot :ID_LOTE_ABATE, by weight class and the
// further columns ("EXPRESSION AS NAME") of C or of a table joined to C:
// ID_CLASSIFICACAO_PESAGEM, the further columns, CLASSE (the class's
// description), ESPECIE, SEXO and PESAGEM of its species, N carcasses and
// P kilograms.  Only groups with complete carcasses are listed.
QString completasDoLote(const QStringList &colunas = {}, const QString &junta = {});

} // namespace TrechosResumo
