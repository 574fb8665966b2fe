/*
 * Takes over the host's database connection and the session settings it left in a table. The rows
 * are read into name=value lines and deleted, the lines become the connection parameters, and the
 * language is picked from them. A separate check compares two clocks.
 */
#include "ModuleLifecycle.h"

#include "Query.h"
#include "TDataModule_Library.h"

namespace ModuleLifecycle {

QStringList LeParametrosSessao(TDataModule_Library &dataModule)
{
    // '*' is an ordinary character for LIKE; '%' and '_' do not occur in the prefix.
    Query q(dataModule, QStringLiteral("SELECT name, c_value, n_value FROM zepra.zepra_session "
                                       "WHERE name LIKE :prefixo ORDER BY n_value"));
    q.bind(QStringLiteral("prefixo"), QStringLiteral("*BDE*%")).exec();
    QStringList lines;
    while (q.next()) {
        QString name = q.value(0).toString();
        name.remove(QStringLiteral("*BDE*"));
        lines << name + QLatin1Char('=') + q.value(1).toString();
    }
    // The rows are already copied into the list, so deleting them loses nothing, and a second call
    // would not read them again.
    Query(dataModule, QStringLiteral("DELETE FROM zepra.zepra_session WHERE name LIKE :prefixo"))
        .bind(QStringLiteral("prefixo"), QStringLiteral("*BDE*%"))
        .exec();
    return lines;
}

int languageFromParameters(const QStringList &parameters)
{
    for (const QString &line : parameters) {
        // The name must match exactly, and the first such line decides: "LANGUAGE=2" gives 2,
        // "LANGUAGE=x" gives 1.
        if (line.section(QLatin1Char('='), 0, 0) == QLatin1String("LANGUAGE")) {
            bool ok = false;
            const int language = line.section(QLatin1Char('='), 1).trimmed().toInt(&ok);
            return ok ? language : 1;
        }
    }
    return 1;
}

void synchronize(TDataModule_Library &dataModule, const QSqlDatabase &hostConnection)
{
    dataModule.release();
    dataModule.adopt(hostConnection);
    // Reading the rows needs the connection, while storing them needs it released, hence the two
    // adoptions.
    const QStringList parameters = LeParametrosSessao(dataModule);
    // The parameter list changes only while no handle is held.
    dataModule.release();
    dataModule.setParams(parameters);
    dataModule.adopt(hostConnection);
    dataModule.setLanguage(languageFromParameters(parameters));
}

bool clocksAgree(const QDateTime &server, const QDateTime &local)
{
    constexpr qint64 window = 3 * 60 * 60;
    // With the server at 10:00:00, a local 13:00:00 still agrees and 13:00:01 does not.
    return !(server.addSecs(-window) > local || server.addSecs(window) < local);
}

} // namespace ModuleLifecycle
