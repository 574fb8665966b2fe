// The demo plant's further weighing stations.

#include "ErpDemoPlant.h"

#include "Query.h"
#include "Transaction.h"

#include <QSqlField>
#include <QSqlRecord>

// Every column of the source row is carried over through SELECT *, so a column added to the table
// later needs no change here. Nothing is inserted when no row has the key, and a change naming a
// column the table lacks is dropped.
void ErpDemoPlant::copyRow(const QString &table, const QString &key, const QVariant &from, const Row &changes)
{
    Query source(m_dataModule, QStringLiteral("SELECT * FROM %1 WHERE %2 = :chave").arg(table, key));
    source.bind(QStringLiteral("chave"), from).exec();
    if (!source.next())
        return;
    const QSqlRecord record = source.record();
    Row row;
    for (int i = 0; i < record.count(); ++i) {
        // Databases report column names in different cases, so the name is lowered before the
        // comparison. The names in `changes` must therefore be lower case to match.
        const QString column = record.fieldName(i).toLower();
        QVariant value = source.value(i);
        for (const auto &change : changes) {
            if (change.first == column)
                value = change.second;
        }
        row.append({column, value});
    }
    insert(table, row);
}

void ErpDemoPlant::addStation(const QString &terminal, int port)
{
    const QString name = terminal.trimmed().toUpper();
    // Opened before the lookup, so that the check for the name, the new keys and the copies belong
    // to one unit of work.
    Transaction unit(m_dataModule, Transaction::Intent::Write);
    Query existing(m_dataModule, QStringLiteral("SELECT id_parametro_balanca FROM zepra_pcp.parametro_balanca "
                                                "WHERE codigo_empresa = :empresa AND estacao = :estacao"));
    const QVariant station = existing.bind(QStringLiteral("empresa"), CodigoEmpresa).bind(QStringLiteral("estacao"), name).scalar();
    if (station.isNull()) {
        // The lowest id is the model and the highest gives the next key: with stations 1 to 3,
        // station 1 is copied as 4.
        Query first(m_dataModule, QStringLiteral("SELECT MIN(id_parametro_balanca) AS PRIMEIRA, MAX(id_parametro_balanca) AS ULTIMA "
                                                 "FROM zepra_pcp.parametro_balanca"));
        first.exec();
        first.next();
        const QVariant model = first.value(QStringLiteral("PRIMEIRA"));
        const int id = first.value(QStringLiteral("ULTIMA")).toInt() + 1;
        copyRow(QStringLiteral("zepra_pcp.parametro_balanca"), QStringLiteral("id_parametro_balanca"), model,
                {{QStringLiteral("id_parametro_balanca"), id}, {QStringLiteral("estacao"), name}});
        Query items(m_dataModule, QStringLiteral("SELECT id_parametro_balanca_item AS ITEM FROM zepra_pcp.parametro_balanca_item "
                                                 "WHERE id_parametro_balanca = :estacao ORDER BY id_parametro_balanca_item"));
        Query lastItem(m_dataModule, QStringLiteral("SELECT MAX(id_parametro_balanca_item) AS ULTIMO FROM zepra_pcp.parametro_balanca_item"));
        int item = lastItem.scalar().toInt();
        items.bind(QStringLiteral("estacao"), model).exec();
        // The model's item ids are read to the end first, because copyRow inserts into the same
        // table this query reads.
        QVariantList modelItems;
        while (items.next())
            modelItems << items.value(QStringLiteral("ITEM"));
        for (const QVariant &modelItem : modelItems)
            copyRow(QStringLiteral("zepra_pcp.parametro_balanca_item"), QStringLiteral("id_parametro_balanca_item"), modelItem,
                    {{QStringLiteral("id_parametro_balanca_item"), ++item}, {QStringLiteral("id_parametro_balanca"), id}});
        existing.exec();
        existing.next();
    }
    // Runs for a new and an existing station alike, and touches only the items with padrao = 1.
    // For an existing station this is the one change made.
    Query ports(m_dataModule, QStringLiteral("UPDATE zepra_pcp.parametro_balanca_item SET ip = :ip, ip_porta = :porta "
                                             "WHERE id_parametro_balanca = (SELECT id_parametro_balanca FROM zepra_pcp.parametro_balanca "
                                             "WHERE codigo_empresa = :empresa AND estacao = :estacao) AND padrao = 1"));
    ports.bind(QStringLiteral("ip"), QStringLiteral("127.0.0.1")).bind(QStringLiteral("porta"), port).bind(QStringLiteral("empresa"), CodigoEmpresa).bind(QStringLiteral("estacao"), name).exec();
    unit.commit();
}
