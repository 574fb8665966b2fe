/*
 * Maps flow-control text to the enum by its position in a three-name table, so each table must
 * keep the enum's order. Both public functions share one lookup and differ in upper-casing and
 * spelling.
 */
#include "TControleFluxo.h"

namespace {
TControleFluxo controle(const QString &texto, const QString (&nomes)[3], TControleFluxo atual)
{
    for (int i = 0; i < 3; ++i)
        if (texto == nomes[i])
            return TControleFluxo(i);
    return atual;
}
} // namespace

TControleFluxo ControleFluxo(const QString &texto, TControleFluxo atual)
{
    static const QString nomes[3] = {QStringLiteral("NENHUM"), QStringLiteral("HARDWARE"), QStringLiteral("SOFTWARE")};
    return controle(texto.toUpper(), nomes, atual);
}

TControleFluxo ControleFluxoComoGravado(const QString &texto, TControleFluxo atual)
{
    static const QString nomes[3] = {QStringLiteral("Nenhum"), QStringLiteral("Hardware"), QStringLiteral("Software")};
    return controle(texto, nomes, atual);
}
