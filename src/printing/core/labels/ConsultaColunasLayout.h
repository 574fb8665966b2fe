#pragma once

#include "CampoLayout.h"
#include "Dialect.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The statement that turns a register layout's fields into columns over
// its data query: one column per field, in register order then field
// order, named X + the register's order (+ UNICODE for a hexadecimal
// Unicode field), repeated names numbered "_1", "_2", ... so the fields of
// one register form one group (the name up to its first underscore).
//
// Safe form: the data query's column names are written as quoted
// identifiers with embedded double quotes doubled, and every constant of
// the layout (texts and format masks) is a bound parameter, so no layout
// text can change the statement beyond its own column.
//
// Where the dialect formats the layouts' masks (Oracle) the columns carry
// the whole expression (TO_CHAR with the mask and the numeric characters
// ",.", RPAD to the width, TRIM); elsewhere the columns carry the raw
// values and texto() applies the same rules in the module, with the same
// bytes.
class ConsultaColunasLayout
{
public:
    struct Coluna
    {
        QString alias;
        QString grupo;
        CampoLayout campo;
        CampoLayout::Tipo tipo = CampoLayout::Tipo::Texto;
    };

    // tiposDados: the type of each column of the data query, by its name.
    // Where the module formats the values the types may be left out: every
    // column field is selected raw and defineTipos() tells them afterwards,
    // from the statement's own result.
    ConsultaColunasLayout(const QList<CampoLayout> &campos, const QHash<QString, CampoLayout::Tipo> &tiposDados,
                          const QString &sqlDados, const Dialect &dialeto);

    const QString &sql() const { return m_sql; }
    // The bound constants, by parameter name (without the colon).
    const QList<QPair<QString, QVariant>> &constantes() const { return m_constantes; }
    const QList<Coluna> &colunas() const { return m_colunas; }
    // Whether some field is a hexadecimal Unicode column.
    bool unicode() const { return m_unicode; }

    // The types of the statement's columns, by alias (raw columns only).
    void defineTipos(const QHash<QString, CampoLayout::Tipo> &tiposPorAlias);

    // The text a column of the statement prints for its value.
    QString texto(int coluna, const QVariant &valor) const;

    // An SQL identifier between double quotes, inner quotes doubled.
    static QString identificador(const QString &nome);
    // The column's value as the database's TO_CHAR, RPAD and TRIM leave it
    // (null as an empty text), for a raw value of the given type.
    static QString formata(const CampoLayout &campo, CampoLayout::Tipo tipo, const QVariant &valor);

private:
    QString expressao(const CampoLayout &campo, CampoLayout::Tipo tipo, const QString &alias);
    QString constante(const QVariant &valor);

    bool m_servidorFormata = false;
    bool m_unicode = false;
    QString m_sql;
    QList<QPair<QString, QVariant>> m_constantes;
    QList<Coluna> m_colunas;
};
