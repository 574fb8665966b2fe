#pragma once

#include "LeituraBalancaModelo.h"

// The LIDER indicator: the last complete frame of the packet, its last
// character the stability mark; two readings compared.
class LeituraBalancaLider final : public LeituraBalancaModelo
{
public:
    LeituraBalancaLider(EstacaoPesagem &estacao, const QSqlRecord &parametroBalanca)
        : LeituraBalancaModelo(estacao, parametroBalanca, 2)
    {
    }

protected:
    std::optional<LeituraQuadro> le(const QString &quadro, int inicio, int fim, int decimais) const override
    {
        return LeQuadroLider(quadro, inicio, fim, decimais);
    }
};
