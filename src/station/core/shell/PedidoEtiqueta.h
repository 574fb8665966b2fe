#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// What the station asks of its label printer for one carcass: the carcass,
// the side (1, 2, or 0 for the whole carcass), the slaughter date, the
// slaughter label's layout and port, and the fixed values of a production
// label.  The printing subsystem turns it into its label request.
struct PedidoEtiqueta
{
    QVariant idCarcacaPesagem;
    int banda = 0;
    QDate dataAbate;
    QVariant idLayout;
    QString porta;
    QString numeroCaixa = QStringLiteral("ISENTO");
    int quantidade = 1;
    bool imprimeCabecalho = true;
};
