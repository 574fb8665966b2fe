/*
 * Builds the lookup statement as a list of lines that is edited in place. Opening lays down the
 * wrapper and two marker lines; searching and sorting then find their place by those markers, so
 * opening must come first. A search leaves a placeholder in the text and keeps the matching value
 * beside it for the caller to bind.
 */
#include "LookupStatement.h"

#include "ModuleError.h"
#include "SqlClauses.h"

QStringList LookupStatement::operatorCaptions()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

void LookupStatement::open(const QString &callerSql, const QString &orderField)
{
    m_lines = QStringList{QStringLiteral("SELECT * FROM ("), callerSql, QStringLiteral(") PESQUISA"), SqlClauses::whereMarker(),
                          SqlClauses::orderByMarker()};
    if (!orderField.trimmed().isEmpty())
        m_lines << QStringLiteral("ORDER BY ") + SqlClauses::quoted(orderField.trimmed());
    // The new statement has no condition yet, so a value from an earlier search must not survive.
    m_value = QVariant();
}

QVariant LookupStatement::search(const QString &field, int op, CaseMode mode, const QString &text)
{
    const int where = SqlClauses::lastLineContaining(m_lines, SqlClauses::whereMarker());
    const int order = SqlClauses::lastLineContaining(m_lines, SqlClauses::orderByMarker());
    // A missing ORDER BY marker gives an index below that of the WHERE marker, so the second test
    // covers it too.
    if (where < 0 || order < where)
        throw ModuleError(QStringLiteral("Comando de pesquisa sem as marcas de cláusula."));
    // Takes out the WHERE marker and any earlier condition but stops before the ORDER BY marker,
    // so the sorting survives. The marker goes back in with the new condition below.
    m_lines.erase(m_lines.begin() + where, m_lines.begin() + order);

    // The column is compared as text where the case is folded, as the
    // ERP's database does when it folds a number or a date.
    QString column = SqlClauses::quoted(field);
    QString value = text;
    switch (mode) {
    case CaseMode::Maiusculas:
        column = QStringLiteral("UPPER({texto:%1})").arg(column);
        // The value is folded the same way as the column; otherwise the two sides could not match.
        value = value.toUpper();
        break;
    case CaseMode::Minusculas:
        column = QStringLiteral("LOWER({texto:%1})").arg(column);
        value = value.toLower();
        break;
    case CaseMode::Identico:
        break;
    }
    // Trimming comes before the wildcards are added: " abc " with Contendo and Maiusculas binds
    // %ABC%, and blank text binds %%.
    value = value.trimmed();

    const QString parameter = QLatin1Char(':') + searchParameter();
    const bool like = op == Iniciado || op == Finalizado || op == Contendo;
    // LIKE compares text, so a column that was not folded is converted here; the folded modes have
    // already wrapped theirs.
    if (like && mode == CaseMode::Identico)
        column = QStringLiteral("{texto:%1}").arg(column);
    QString condition = column + QStringLiteral(" LIKE ") + parameter;
    switch (op) {
    // The pattern travels whole as the bound value.
    case Iniciado: value = value + QLatin1Char('%'); break;
    case Finalizado: value = QLatin1Char('%') + value; break;
    case Contendo: value = QLatin1Char('%') + value + QLatin1Char('%'); break;
    default: {
        const QStringList captions = operatorCaptions();
        if (op < Igual || op > Diferente)
            throw ModuleError(QStringLiteral("Operador de pesquisa inválido."));
        // From Igual on, the caption is itself the SQL operator: Igual is 4 and reads "=" at index
        // 3. The caption order must therefore follow the enum.
        condition = column + QLatin1Char(' ') + captions.at(op - 1) + QLatin1Char(' ') + parameter;
    }
    }
    m_lines.insert(where, SqlClauses::whereMarker());
    m_lines.insert(where + 1, QStringLiteral("WHERE ") + condition);
    m_value = value;
    return m_value;
}

void LookupStatement::sortBy(const QString &field)
{
    SqlClauses::orderBy(m_lines, field, false);
}
