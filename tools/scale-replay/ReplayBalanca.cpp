/*
 * Feeds frames to the parser and writes one line per frame from the parser's state straight after
 * it; a chunk passes through the parser's own assembler first and joins the same path only if a
 * frame comes out.
 */
#include "ReplayBalanca.h"

#include "EscapeQuadro.h"
#include "TBalanca.h"

void ReplayBalanca::quadro(const QString &quadro)
{
    m_balanca.processarString(quadro);
    const QString linha = EscapeQuadro::codifica(quadro) + QLatin1Char('\t')
        + QLatin1Char(m_balanca.StringProcessada() ? '1' : '0') + QLatin1Char('\t') + formataPeso(m_balanca.Peso())
        + QLatin1Char('\t') + QLatin1Char(m_balanca.PesoEstavel() ? '1' : '0') + QLatin1Char('\n');
    const QByteArray bytes = linha.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_saida);
    if (m_descarrega)
        std::fflush(m_saida);
}

void ReplayBalanca::pedaco(const QString &pedaco)
{
    const QString q = m_balanca.geraStringLeitura(pedaco);
    if (!q.isEmpty())
        quadro(q);
}

QString ReplayBalanca::formataPeso(double peso)
{
    QString texto = QString::number(peso, 'f', 6);
    // With six decimals the trimming stops at the point: 100.000000 becomes "100." and keeps its
    // whole digits.
    while (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    if (texto.endsWith(QLatin1Char('.')))
        texto.chop(1);
    // A tiny negative such as -0.0000001 rounds to -0.000000 and is trimmed to this.
    if (texto == QLatin1String("-0"))
        texto = QStringLiteral("0");
    return texto;
}
