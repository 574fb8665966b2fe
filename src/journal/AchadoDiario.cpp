/*
 * Turns a finding into one line of Portuguese text: the name of its kind first, then only the
 * details it carries, joined by semicolons.
 */
#include "AchadoDiario.h"

QString AchadoDiario::nome(Tipo tipo)
{
    switch (tipo) {
    case Tipo::EntradaAlterada: return QStringLiteral("entrada alterada");
    case Tipo::LigacaoQuebrada: return QStringLiteral("ligação quebrada");
    case Tipo::EntradaAusente: return QStringLiteral("entrada ausente");
    case Tipo::BaseAlterada: return QStringLiteral("base do selo alterada");
    case Tipo::LinhaAlterada: return QStringLiteral("pesagem alterada");
    case Tipo::LinhaApagada: return QStringLiteral("pesagem apagada");
    case Tipo::LinhaSemEntrada: return QStringLiteral("pesagem sem entrada no diário");
    }
    // Reached only by a value outside the enumeration, which then has an empty name.
    return {};
}

QString AchadoDiario::texto() const
{
    QStringList partes{nome(tipo)};
    if (!estacao.isEmpty())
        partes << QStringLiteral("estação %1 #%2").arg(estacao).arg(sequencia);
    if (!idCarcacaPesagem.isNull())
        partes << QStringLiteral("carcaça %1").arg(idCarcacaPesagem.toString());
    if (banda > 0)
        partes << QStringLiteral("banda %1").arg(banda);
    if (!campo.isEmpty())
        partes << campo;
    // One non-null value is enough to show the pair, and a null one reads as a dash: antes null
    // with agora 120.400 gives "antes: - / agora: 120.400".
    if (!antes.isNull() || !agora.isNull())
        partes << QStringLiteral("antes: %1 / agora: %2")
                      .arg(antes.isNull() ? QStringLiteral("-") : antes, agora.isNull() ? QStringLiteral("-") : agora);
    return partes.join(QStringLiteral("; "));
}
