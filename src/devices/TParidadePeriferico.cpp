/*
 * Maps parity text to the enum by its position in a four-name table kept in enum order. The public
 * functions share one lookup and differ in upper-casing.
 */
#include "TParidadePeriferico.h"

namespace {
TParidadePeriferico paridade(const QString &texto, const QString (&nomes)[4])
{
    for (int i = 0; i < 4; ++i)
        if (texto == nomes[i])
            return TParidadePeriferico(i);
    // Space parity has no name in the tables, so it is the fallback.
    return ppEspaco;
}
} // namespace

TParidadePeriferico ParidadePeriferico(const QString &texto)
{
    static const QString nomes[4] = {QStringLiteral("NENHUM"), QStringLiteral("PAR"), QStringLiteral("ÍMPAR"),
                                     QStringLiteral("MARCA")};
    return paridade(texto.toUpper(), nomes);
}

TParidadePeriferico ParidadePerifericoComoGravada(const QString &texto)
{
    static const QString nomes[4] = {QStringLiteral("Nenhum"), QStringLiteral("Par"), QStringLiteral("Ímpar"),
                                     QStringLiteral("Marca")};
    return paridade(texto, nomes);
}
