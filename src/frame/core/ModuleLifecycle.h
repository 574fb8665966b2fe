#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>

class TDataModule_Library;

// What the module does, widget-free, when the host hands it its connection
// and when it asks for the weighing list.
namespace ModuleLifecycle {

// Reads the host's session parameter rows ("*BDE*" names, in n_value order)
// as lines name=value, without the prefix, and deletes them (no commit: the
// host's transaction handling applies).
QStringList LeParametrosSessao(TDataModule_Library &dataModule);

// The LANGUAGE parameter as an index 1..3; 1 when missing or not a number.
int languageFromParameters(const QStringList &parameters);

// DBSync's database steps: adopt the host's connection, read and consume the
// session rows, keep them as the connection parameters, set the language.
void synchronize(TDataModule_Library &dataModule, const QSqlDatabase &hostConnection);

// Whether the server's clock is within three hours of the local one (both
// ends included).
bool clocksAgree(const QDateTime &server, const QDateTime &local);

} // namespace ModuleLifecycle
