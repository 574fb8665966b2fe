#pragma once

#include "LookupDataSet.h"

#include <QString>

class ConsultasEstacao;

// The classification selectors of the station: the code a scanned
// classification names them by, their controls on the side-1 and side-2
// tabs, their lists and the lists' key column.
namespace SeletoresClassificacao {

struct Seletor {
    QString codigo;      // "F2" .. "F5", "ALTF6" .. "ALTF9"; empty: not scannable
    QString controle1;
    QString controle2;
    LookupDataSet ConsultasEstacao::*lista1;
    LookupDataSet ConsultasEstacao::*lista2;
    QString chave;
};

const QList<Seletor> &todos();

// The selector a scanned code names ("X" + selector + value) and where its
// value starts; null when the code names none.
const Seletor *doCodigo(const QString &codigo, int *inicioValor);
// The selector of a control of either side (lado: 1 or 2); null when none.
const Seletor *doControle(const QString &controle, int *lado);
// A scanned value as it is looked up: upper case, without "X" and without
// line breaks.
QString valorLido(const QString &texto);

} // namespace SeletoresClassificacao
