/*
 * Converts weighing frames to and from one line of printable text, writing control and non-ASCII
 * characters as backslash escapes. decodifica maps each byte or escape to one character of the
 * same value, and codifica writes the escapes that decodifica reads.
 */
#include "EscapeQuadro.h"

namespace {
int hexa(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Always writes two digits, as decodifica requires: 2 becomes \x02.
void hexa2(QString &r, uchar b)
{
    static const char digitos[] = "0123456789ABCDEF";
    r += QLatin1String("\\x");
    r += QLatin1Char(digitos[b >> 4]);
    r += QLatin1Char(digitos[b & 0xF]);
}
} // namespace

// On failure returns false with the reason in `erro`, and `quadro` keeps what was decoded up to
// that point. On success `erro` is left untouched.
bool EscapeQuadro::decodifica(const QByteArray &linha, QString &quadro, QString &erro)
{
    quadro.clear();
    quadro.reserve(linha.size());
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const char c = linha[i];
        if (c != '\\') {
            // The cast keeps bytes from 0x80 up positive where char is signed.
            quadro.append(QChar(uchar(c)));
            continue;
        }
        if (i + 1 >= linha.size()) {
            erro = QStringLiteral("a backslash ends the line");
            return false;
        }
        const char e = linha[++i];
        switch (e) {
        case 'r': quadro.append(u'\r'); break;
        case 'n': quadro.append(u'\n'); break;
        case 't': quadro.append(u'\t'); break;
        case '\\': quadro.append(u'\\'); break;
        case 'x': {
            // A digit past the end counts as invalid, so a line ending in \x4 is refused rather
            // than read beyond.
            const int alto = i + 1 < linha.size() ? hexa(linha[i + 1]) : -1;
            const int baixo = i + 2 < linha.size() ? hexa(linha[i + 2]) : -1;
            if (alto < 0 || baixo < 0) {
                erro = QStringLiteral("\\x needs two hexadecimal digits");
                return false;
            }
            // For example, \x41 gives 4 * 16 + 1 = 65, the letter A.
            quadro.append(QChar(char16_t(alto * 16 + baixo)));
            i += 2;
            break;
        }
        default:
            erro = QStringLiteral("unknown escape \\%1").arg(QLatin1Char(e));
            return false;
        }
    }
    return true;
}

// Characters above 0xFF are written as their UTF-8 bytes: U+20AC becomes \xE2\x82\xAC, which
// decodifica reads back as three characters.
QString EscapeQuadro::codifica(const QString &quadro)
{
    QString r;
    r.reserve(quadro.size());
    for (QChar c : quadro) {
        const char16_t u = c.unicode();
        if (u == u'\r')
            r += QLatin1String("\\r");
        else if (u == u'\n')
            r += QLatin1String("\\n");
        else if (u == u'\t')
            r += QLatin1String("\\t");
        else if (u == u'\\')
            r += QLatin1String("\\\\");
        else if (u >= 0x20 && u < 0x7F)
            r += c;
        else if (u <= 0xFF)
            hexa2(r, uchar(u));
        else
            for (char b : QString(c).toUtf8())
                hexa2(r, uchar(b));
    }
    return r;
}
