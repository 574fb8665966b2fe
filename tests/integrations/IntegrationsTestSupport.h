#pragma once

#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// A record of named values, as a dataset row handed to the clients.
QSqlRecord registro(const QList<QPair<QString, QVariant>> &campos);

// The password every fixture uses; no log row may ever contain it.
inline QString senhaFixture() { return QStringLiteral("S3gr3d0!x"); }

// Makes sure a Qt application object exists before a fixture's members (the
// local servers, the clients) are built; list it as the fixture's first base.
struct AplicacaoQt
{
    AplicacaoQt();
};
