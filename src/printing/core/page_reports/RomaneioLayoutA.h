#pragma once

#include "CarcacaRomaneio.h"
#include "LoteRomaneio.h"
#include "ResumoGeneroRomaneio.h"
#include "ConsultasRomaneio.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// Everything the "LAYOUT_A" page report shows, read before it is drawn.
struct RomaneioLayoutA
{
    LoteRomaneio lote;
    QByteArray logotipo;             // the company's logo (image file bytes), empty when none
    QString usuario;                 // the session user
    QDateTime emissao;               // the server's clock when the report was asked for
    QList<CarcacaRomaneio> carcacas; // the detail, in side-number order

    // The sums of the detail.
    double somaBanda1 = 0;
    double somaBanda2 = 0;
    double somaTotal = 0;
    int quantidade = 0;

    ConsultasRomaneio::Total totalLote; // the lot, all species (Q_TotalLayoutA)
    QList<ResumoGeneroRomaneio> especies;
};
