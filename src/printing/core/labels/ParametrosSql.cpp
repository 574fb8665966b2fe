/*
 * Scans a statement once, left to right, and collects the names that follow a colon. The character
 * at the current position picks the branch: quoted text, comments and double colons are skipped
 * whole, and other characters advance the scan by one. Two lists grow in step, one with the
 * spelling to return and one in upper case for the duplicate test.
 */
#include "ParametrosSql.h"

QStringList ParametrosSql::nomes(const QString &sql)
{
    QStringList nomes;
    QStringList maiusculos;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto ehLetra = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#'); };
    while (i < n) {
        const QChar c = sql.at(i);
        // A doubled quote stays inside the text, so 'it''s :X' yields no name; an unclosed quote
        // ends the scan.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const qsizetype fim = sql.indexOf(QLatin1Char('\n'), i);
            i = fim < 0 ? n : fim + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else if (c == QLatin1Char(':')) {
            if (i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) {
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && ehLetra(sql.at(j)))
                ++j;
            // A colon with no name after it, as in ":=", adds nothing.
            if (j > i + 1) {
                const QString nome = sql.mid(i + 1, j - i - 1);
                if (!maiusculos.contains(nome.toUpper())) {
                    nomes << nome;
                    maiusculos << nome.toUpper();
                }
            }
            i = j;
        } else {
            ++i;
        }
    }
    return nomes;
}
