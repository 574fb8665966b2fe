#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The statement of the lookup dialog: the caller's SELECT wrapped as
//
//   SELECT * FROM (
//   <the caller's statement>
//   ) PESQUISA            (the alias PostgreSQL requires; harmless elsewhere)
//   /* Clausula WHERE */
//   [WHERE <one condition on one column>]
//   /* Clausula ORDER BY */
//   [ORDER BY "<one column>"]
//
// The search value is always a bound parameter (searchParameter()), never
// text of the statement.
class LookupStatement
{
public:
    enum Operator { Iniciado = 1, Finalizado, Contendo, Igual, Menor, MenorIgual, Maior, MaiorIgual, Diferente };
    enum class CaseMode { Maiusculas, Minusculas, Identico };

    // The operator captions in their order (position 1 is Iniciado).
    static QStringList operatorCaptions();
    // The name of the bound search parameter.
    static QString searchParameter() { return QStringLiteral("PESQUISA_VALOR"); }

    // Lines 1 to 4 of the layout, the ORDER BY marker and, when orderField
    // is not blank, the ordering by it.
    void open(const QString &callerSql, const QString &orderField);
    // Replaces the search condition (at most one stays); returns the value to bind.
    QVariant search(const QString &field, int op, CaseMode mode, const QString &text);
    // Sorts by one column; the condition stays.
    void sortBy(const QString &field);

    const QStringList &lines() const { return m_lines; }
    QString sql() const { return m_lines.join(QLatin1Char('\n')); }
    // The value of the current search, null before any search.
    const QVariant &searchValue() const { return m_value; }

private:
    QStringList m_lines;
    QVariant m_value;
};
