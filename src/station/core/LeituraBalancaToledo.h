#pragma once

#include "LeituraBalancaModelo.h"

// The TOLEDO indicator's continuous output: status bytes, weight and tare;
// three readings compared.
class LeituraBalancaToledo final : public LeituraBalancaModelo
{
public:
    LeituraBalancaToledo(EstacaoPesagem &estacao, const QSqlRecord &parametroBalanca)
        : LeituraBalancaModelo(estacao, parametroBalanca, 3)
    {
    }

protected:
    std::optional<LeituraQuadro> le(const QString &quadro, int inicio, int fim, int decimais) const override
    {
        return LeQuadroToledo(quadro, inicio, fim, decimais);
    }
};
