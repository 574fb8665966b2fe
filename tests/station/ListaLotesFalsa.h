/*
 * Stands in for the weighing list behind the interface the station uses, answering from plain
 * public fields that a test can set or read. Lots come from carrega() or can be appended by hand,
 * and the lot getters all read the row at atual. Parameters such as warehouse, station name and
 * scale row are fixed defaults until a test changes them.
 */
#pragma once

#include "ListaLotesEstacao.h"

#include <QList>
#include <QVariantMap>

// The weighing list as the station sees it, for tests: the lots of a
// company and date from the database in sequence order, with a current row.
class ListaLotesFalsa final : public ListaLotesEstacao
{
public:
    // carrega() fills the first four members by position, so their order must follow the values it
    // lists; campos stays empty unless a test fills it.
    struct Lote {
        QVariant id;
        int cabecas = 0;
        QVariant sequencia;
        QVariant acessor;
        QVariantMap campos; // the row's other columns, by name
    };

    // Reads the lots; the first becomes current.
    void carrega(int empresa, const QDate &data);
    // An unknown id leaves the current row where it was, without a sign to the caller. A known one
    // counts in movimentos.
    void setLoteAtual(const QVariant &id) { moveParaLote(id); }

    int codigoEmpresa() const override { return empresa; }
    QVariant idLinhaProducao() const override { return linha; }
    QVariant codigoAlmoxarifadoProducao() const override { return almoxarifado; }
    int utilizaPlanoArmazenagem() const override { return 0; }
    QDate dataAbate() const override { return data; }
    QString nomeEstacao() const override { return estacao; }
    // Without a current row the lot getters give an empty value or 0 instead of reading outside
    // the list.
    QVariant lote() const override { return atual >= 0 ? lotes[atual].id : QVariant(); }
    int cabecas() const override { return atual >= 0 ? lotes[atual].cabecas : 0; }
    QVariant sequencia() const override { return atual >= 0 ? lotes[atual].sequencia : QVariant(); }
    QVariant idEntidadeAcessor() const override { return atual >= 0 ? lotes[atual].acessor : QVariant(); }
    QSqlRecord parametroBalanca() const override { return bruto; }
    // Follows from the scale row alone: giving bruto a field is what makes the station
    // parametrized.
    bool parametrizado() const override { return !bruto.isEmpty(); }
    bool mostraLote(const QVariant &id) const override { return indice(id) >= 0; }
    // Holds for an empty list too: -1 + 1 = 0 is not less than 0.
    bool temProximoLote() const override { return atual + 1 < lotes.size(); }
    bool moveParaLote(const QVariant &id) override;
    bool proximoLote() override;
    QVariant campoLote(const QString &coluna) const override
    {
        // A column the test did not set gives an invalid value. Names are matched with their case.
        return atual >= 0 ? lotes[atual].campos.value(coluna) : QVariant();
    }
    QVariant campoLinhaProducao(const QString &coluna) const override
    {
        return coluna == QLatin1String("DESCRICAO") ? QVariant(descricaoLinha) : QVariant();
    }

    int empresa = 1;
    QVariant linha = 1;
    QVariant almoxarifado = 10;
    QDate data;
    QString estacao = QStringLiteral("ESTACAO01");
    QString descricaoLinha = QStringLiteral("Abate");
    QSqlRecord bruto;
    QList<Lote> lotes;
    int atual = -1;
    // Runs on across carrega(), and EstacaoAberta::abre() already adds one by choosing a lot it
    // finds, so tests should compare differences.
    int movimentos = 0;

private:
    int indice(const QVariant &id) const;
};
