/*
 * Builds one SELECT over a layout's data query and later gives the printable text of each returned
 * column. The constructor walks the fields, and for each one expressao writes the SQL while
 * constante collects the values to bind. When the server formats, texto only passes the result on;
 * otherwise the columns arrive raw and texto formats them through formata. The branches of
 * expressao and formata must therefore stay in step, or the same layout prints differently from
 * one database to another. If no types were given, defineTipos must run before texto.
 */
#include "ConsultaColunasLayout.h"

#include "MascaraOracle.h"
#include "ModuleError.h"

namespace {

// The database's empty text is null.
QVariant textoOuNulo(const QVariant &v)
{
    // Turning an empty text into null here makes rpad return null for it instead of a field full
    // of spaces.
    if (v.isNull() || !v.isValid())
        return QVariant();
    const QString t = v.toString();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Strips only the space character, as the database's TRIM does; QString::trimmed would also remove
// tabs and line breaks. A text made only of spaces becomes null.
QVariant trim(const QVariant &v)
{
    if (v.isNull())
        return v;
    QString t = v.toString();
    qsizetype inicio = 0;
    qsizetype fim = t.size();
    while (inicio < fim && t.at(inicio) == QLatin1Char(' '))
        ++inicio;
    while (fim > inicio && t.at(fim - 1) == QLatin1Char(' '))
        --fim;
    t = t.mid(inicio, fim - inicio);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Cuts as well as pads: with width 4, "AB" becomes "AB" plus two spaces and "ABCDE" becomes
// "ABCD". A null value, a null width or a width below 1 gives null, and a fractional width loses
// its fraction.
QVariant rpad(const QVariant &v, const QVariant &tamanho)
{
    if (v.isNull() || tamanho.isNull())
        return QVariant();
    const qlonglong n = qlonglong(tamanho.toDouble());
    if (n < 1)
        return QVariant();
    const QString t = v.toString();
    return t.size() >= n ? t.left(n) : t.leftJustified(n, QLatin1Char(' '));
}

// A missing width is written as the word NULL, which makes the server's RPAD return null, the same
// result rpad gives.
QString largura(const QVariant &tamanho)
{
    // A width is a number read from the layout; written as an integer.
    return tamanho.isNull() ? QStringLiteral("NULL") : QString::number(qlonglong(tamanho.toDouble()));
}

} // namespace

QString ConsultaColunasLayout::identificador(const QString &nome)
{
    QString dobrado = nome;
    dobrado.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + dobrado + QLatin1Char('"');
}

// The name comes from the size of the list, so the first constant is ZEPRA_K1 and the next
// ZEPRA_K2. Entries must only be appended, since removing one would let a later name repeat. The
// colon is part of the returned SQL text but not of the stored name.
QString ConsultaColunasLayout::constante(const QVariant &valor)
{
    const QString nome = QStringLiteral("ZEPRA_K%1").arg(m_constantes.size() + 1);
    m_constantes.append({nome, valor});
    return QLatin1Char(':') + nome;
}

// Fields are taken in the order given, which becomes the order of the columns. If no field yields
// an expression, the statement selects a single NULL column named LINHA, so it still returns one
// row for each data row.
ConsultaColunasLayout::ConsultaColunasLayout(const QList<CampoLayout> &campos,
                                             const QHash<QString, CampoLayout::Tipo> &tiposDados, const QString &sqlDados,
                                             const Dialect &dialeto)
    : m_servidorFormata(dialeto.formatsLayoutMasks())
{
    QHash<QString, int> repeticoes;
    QString lista;
    for (const CampoLayout &campo : campos) {
        CampoLayout::Tipo tipo = CampoLayout::Tipo::Texto;
        // When the module formats and no types are known yet, this check is skipped and the field
        // stays Texto until defineTipos. In the other cases a column missing from the data query
        // stops the layout here.
        if (campo.coluna() && (m_servidorFormata || !tiposDados.isEmpty())) {
            if (!tiposDados.contains(campo.conteudo))
                throw ModuleError(QStringLiteral("Campo %1 não encontrado.").arg(campo.conteudo));
            tipo = tiposDados.value(campo.conteudo);
            // Dropped before the alias is numbered, so a skipped field leaves no gap in the names.
            if (tipo == CampoLayout::Tipo::Outro)
                continue;
        }
        // Two plain fields of register 3 become X3 and X3_1, while a Unicode field of that
        // register starts its own series as X3UNICODE. The base holds no underscore, so cutting an
        // alias at its first underscore gives back the group.
        const QString base = QLatin1Char('X') + QString::number(campo.ordemRegistro)
                             + (campo.unicode() ? QStringLiteral("UNICODE") : QString());
        const int n = repeticoes.value(base);
        repeticoes[base] = n + 1;
        const QString alias = n == 0 ? base : base + QLatin1Char('_') + QString::number(n);
        const QString expr = expressao(campo, tipo, alias);
        if (expr.trimmed().isEmpty())
            continue;
        lista += lista.isEmpty() ? QStringLiteral("SELECT ") + expr : QStringLiteral(", \r") + expr;
        // Appended together with the select list, so an index in m_colunas is also the column's
        // position in the result; texto depends on this.
        m_colunas.append({alias, base, campo, tipo});
        if (campo.unicode())
            m_unicode = true;
    }
    // The data query as a sub-select, named for the databases that want a name.
    m_sql = lista.isEmpty() ? QStringLiteral("SELECT NULL LINHA FROM (") + sqlDados + QStringLiteral(") DADOS")
                            : lista + QStringLiteral("   FROM (") + sqlDados + QStringLiteral(") DADOS");
}

QString ConsultaColunasLayout::expressao(const CampoLayout &campo, CampoLayout::Tipo tipo, const QString &alias)
{
    const QString a = QStringLiteral(" AS ") + identificador(alias);
    const bool fixo = campo.fixo == 1;
    const bool elimina = campo.eliminaEspacoVazio == 1;
    // A constant is still selected here although formata takes its text from the field, because
    // the column keeps the positions aligned.
    if (!m_servidorFormata) {
        // The raw value; texto() formats it.
        if (!campo.coluna())
            return QStringLiteral(" CAST(") + constante(campo.conteudo) + QStringLiteral(" AS VARCHAR(4000))") + a;
        return QLatin1Char(' ') + identificador(campo.conteudo) + a;
    }
    const QString n = largura(campo.tamanho);
    if (!campo.coluna()) {
        const QString k = constante(campo.conteudo);
        if (fixo && !elimina)
            return QStringLiteral(" RPAD(%1, %2)").arg(k, n) + a;
        if (elimina)
            return QStringLiteral(" TRIM(%1)").arg(k) + a;
        return k + a;
    }
    const QString c = identificador(campo.conteudo);
    switch (tipo) {
    case CampoLayout::Tipo::Numero: {
        const QString f = constante(campo.formato.isEmpty() ? QVariant() : QVariant(campo.formato));
        // The first of the two NLS characters is the decimal mark and the second the group mark,
        // so 1234.5 can print as 1.234,50. The doubled quotes are needed inside the SQL literal.
        const QString numero = QStringLiteral("TO_CHAR(%1, %2, 'NLS_NUMERIC_CHARACTERS='',.''')").arg(c, f);
        // TO_CHAR leaves room for the sign in front of a positive number, so the blank is trimmed
        // before padding. With width 6, a blank followed by "12,50" becomes "12,50" plus one
        // space, which keeps the digits at the start of the field.
        if (fixo && !elimina)
            return QStringLiteral(" RPAD(TRIM(%1), %2)").arg(numero, n) + a;
        if (fixo)
            return QStringLiteral(" TRIM(%1)").arg(numero) + a;
        if (!elimina)
            return QLatin1Char(' ') + numero + a;
        return QStringLiteral(" TRIM( %1)").arg(numero) + a;
    }
    case CampoLayout::Tipo::DataHora: {
        const QString f = constante(campo.formato.isEmpty() ? QVariant() : QVariant(campo.formato));
        const QString data = QStringLiteral("TO_CHAR(%1 , %2)").arg(c, f);
        if (fixo && !elimina)
            return QStringLiteral(" RPAD(%1, %2)").arg(data, n) + a;
        if (fixo)
            return QStringLiteral(" TRIM(%1)").arg(data) + a;
        if (!elimina)
            return QLatin1Char(' ') + data + a;
        return QStringLiteral(" TRIM( %1)").arg(data) + a;
    }
    case CampoLayout::Tipo::Texto:
        if (fixo && !elimina)
            return QStringLiteral(" RPAD(%1, %2)").arg(c, n) + a;
        if (elimina)
            return QStringLiteral(" TRIM(%1)").arg(c) + a;
        return QLatin1Char(' ') + c + a;
    // The empty text tells the constructor to leave the field out of the statement.
    case CampoLayout::Tipo::Outro:
        break;
    }
    return QString();
}

QString ConsultaColunasLayout::formata(const CampoLayout &campo, CampoLayout::Tipo tipo, const QVariant &valor)
{
    const bool fixo = campo.fixo == 1;
    const bool elimina = campo.eliminaEspacoVazio == 1;
    QVariant v;
    // A constant ignores valor and uses the field's own text. As in expressao, padding applies
    // only to a fixed field that does not remove blanks; removing blanks wins over the width.
    if (!campo.coluna()) {
        v = textoOuNulo(campo.conteudo);
        v = fixo && !elimina ? rpad(v, campo.tamanho) : (elimina ? trim(v) : v);
    } else {
        switch (tipo) {
        case CampoLayout::Tipo::Numero:
            v = textoOuNulo(MascaraOracle::numero(valor, campo.formato));
            v = fixo && !elimina ? rpad(trim(v), campo.tamanho) : (fixo || elimina ? trim(v) : v);
            break;
        case CampoLayout::Tipo::DataHora:
            v = textoOuNulo(MascaraOracle::data(Dialect::toDateTime(valor), campo.formato));
            v = fixo && !elimina ? rpad(v, campo.tamanho) : (fixo || elimina ? trim(v) : v);
            break;
        case CampoLayout::Tipo::Texto:
            v = textoOuNulo(valor);
            v = fixo && !elimina ? rpad(v, campo.tamanho) : (elimina ? trim(v) : v);
            break;
        case CampoLayout::Tipo::Outro:
            break;
        }
    }
    return v.isNull() ? QString() : v.toString();
}

// Aliases must match exactly. Constants are left alone because their text does not depend on a
// type, and a column missing from the map keeps the type it had.
void ConsultaColunasLayout::defineTipos(const QHash<QString, CampoLayout::Tipo> &tiposPorAlias)
{
    for (Coluna &c : m_colunas)
        if (c.campo.coluna() && tiposPorAlias.contains(c.alias))
            c.tipo = tiposPorAlias.value(c.alias);
}

// The column number must be a valid position in colunas(). Text the server has already formatted
// is returned untouched, since padding or trimming it again could change its width.
QString ConsultaColunasLayout::texto(int coluna, const QVariant &valor) const
{
    if (m_servidorFormata)
        return valor.isNull() ? QString() : valor.toString();
    const Coluna &c = m_colunas.at(coluna);
    return formata(c.campo, c.tipo, valor);
}
