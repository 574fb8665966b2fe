#pragma once

#include <QList>
#include <QPair>
#include <QSqlField>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// A raw parameter row (the weighing list's scale row) made of named values.
inline QSqlRecord linhaBruta(const QList<QPair<QString, QVariant>> &campos)
{
    QSqlRecord registro;
    for (const auto &[nome, valor] : campos) {
        QSqlField campo(nome, valor.metaType());
        campo.setValue(valor);
        registro.append(campo);
    }
    return registro;
}
