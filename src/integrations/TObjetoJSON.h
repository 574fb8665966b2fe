#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// A JSON object that keeps its members in the order they were added, written
// as compact text.  The outside services read the bodies as the module
// writes them, so the order of the keys is part of what is sent.
class TObjetoJSON
{
public:
    // A scalar member: null, bool, integer, floating or text.
    void adiciona(const QString &chave, const QVariant &valor);
    // A member whose value is already JSON text (an object or an array).
    void adicionaJSON(const QString &chave, const QString &textoJSON);

    bool isEmpty() const { return m_membros.isEmpty(); }
    qsizetype count() const { return m_membros.size(); }
    QString texto() const;

    // The JSON text of a scalar value.
    static QString valor(const QVariant &valor);
    // A text as a JSON string literal (quoted and escaped).
    static QString textoLiteral(const QString &texto);
    // A JSON array of elements that are already JSON text.
    static QString lista(const QStringList &elementos);

private:
    QList<QPair<QString, QString>> m_membros;
};
