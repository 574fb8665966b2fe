#pragma once

#include "LookupDataSet.h"

#include <QDate>
#include <QString>
#include <QVariant>

class TDataModule_Library;

// The slaughter register as the station's sequence control reads it: the
// next animals to weigh (Q_ProxRegistroAbate), the classified animals still
// waiting for the scale, and the next animal of the lot with the
// classification the station preloads.  The station never writes the
// register.
class ConsultasSequencia
{
public:
    explicit ConsultasSequencia(TDataModule_Library &dataModule);
    ConsultasSequencia(const ConsultasSequencia &) = delete;
    ConsultasSequencia &operator=(const ConsultasSequencia &) = delete;

    // The statements.
    static QString proxRegistroAbateSql();
    static QString registrosPendentesSql();
    static QString dadosRegistroSql();

    // Q_ProxRegistroAbate: the register row of the working record (ordem 0),
    // then the classified animals of the day waiting for the scale (ordem 1),
    // in classification order.  classificadoDif: 1 for a DIF terminal.
    void abreProxRegistroAbate(const QDate &dataAbate, const QVariant &idLoteAbate, int codigoEmpresa,
                               const QVariant &idCarcacaPesagem, int classificadoDif);
    // The classified animals of the company's lots of the day waiting for the
    // scale in the station's queue.
    int registrosPendentes(const QDate &dataAbate, int codigoEmpresa, int classificadoDif);
    // The lot's next classified animal in the station's queue, with the
    // warehouse of its address; false when there is none.  The row counts as
    // found only when its species, destination, carcass typification and
    // quality exist (ESPECIE_OK and the others, 1 or 0).
    bool abreDadosRegistro(const QVariant &idLoteAbate, int classificadoDif);
    bool dadosRegistroCompletos() const;

    LookupDataSet Q_ProxRegistroAbate;
    LookupDataSet Q_RegistrosPendentes;
    LookupDataSet Q_DadosRegistro;
};
