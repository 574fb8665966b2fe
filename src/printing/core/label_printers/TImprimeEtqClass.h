#pragma once

#include "TEtiqueta.h"
#include "TLayoutEtq.h"

#include <QDateTime>
#include <QString>

// The station's label printer: the slaughter label of a carcass or side,
// and the final-classification labels of an animal on the two printers
// of the simultaneous labels.  Works synchronously on the caller's
// (user-interface) thread: the operator waits until the text has reached
// the port.
class TImprimeEtqClass
{
public:
    explicit TImprimeEtqClass(const QString &sDatabaseEtiquetas = QStringLiteral("Data_Base"));

    // One label request (copied).  A missing or inactive layout warns and
    // ends the caller's step (SilentAbort); port and template errors are
    // exceptions.
    bool imprimirEtiqueta(TEtiqueta etiqueta);
    // The quarters of the animal with this badge, on every configured
    // printer (pPorta empty) or only on the one whose port is pPorta.
    void imprimirEtiquetas(const QString &pCodigoBarras, bool pUltima, short pbanda, const QString &pPorta, int pSegundaVia);

    int IDLayout = 0;
    QDateTime DataAbate;
    int QtdeEtiqueta = 0;
    TALayoutEtq Config;
    bool ExecLayoutImpressaoDataUtilizacao = false;
    bool ExecRegistraImpressao = false;
    bool ImpressaoSimultanea = false;

    // The warning the register layout's no-row case shows.
    static QString mensagemSemLinha(double idLayout, const QList<QPair<QString, QVariant>> &parametros);

private:
    QString FDataBaseImpressaoEtiqueta;
    bool Impressaodll = false;
};
