/*
 * Works out a kind (number, date-time, text or other) for each column of an executed query. A
 * declared type decides first where the dialect gives one; otherwise the driver's field type does,
 * except on SQLite, where the column is set aside and judged by its values. That last step walks
 * the rows of the caller's own query, so the cursor is put back at the end.
 */
#include "TiposColunasDados.h"

#include "Query.h"
#include "TDataModule_Library.h"

#include <QSqlField>

namespace {

CampoLayout::Tipo doTipoQt(QMetaType tipo)
{
    switch (tipo.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return CampoLayout::Tipo::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return CampoLayout::Tipo::DataHora;
    case QMetaType::QString:
    case QMetaType::QChar:
        return CampoLayout::Tipo::Texto;
    default:
        return CampoLayout::Tipo::Outro;
    }
}

CampoLayout::Tipo doTipoDeclarado(const QString &declarado)
{
    const QString t = declarado.toUpper();
    // The tests match substrings, so "TIMESTAMP" is a date-time and "VARCHAR2(20)" a text.
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return CampoLayout::Tipo::DataHora;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")))
        return CampoLayout::Tipo::Texto;
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("BYTEA")))
        return CampoLayout::Tipo::Outro;
    // Numbers are the remainder: "INTEGER" and "NUMERIC(10,2)" end here, and so does a declaration
    // none of the tests recognise.
    return CampoLayout::Tipo::Numero;
}

} // namespace

QHash<QString, CampoLayout::Tipo> TiposColunasDados::tipos(Query &dados)
{
    QHash<QString, CampoLayout::Tipo> tipos;
    const QSqlRecord registro = dados.record();
    const Dialect &dialeto = TDataModule_Library::current().dialect();
    QList<int> pelosValores;
    for (int i = 0; i < registro.count(); ++i) {
        const QString declarado = dialeto.declaredType(dados.sqlQuery(), i);
        if (!declarado.isEmpty()) {
            tipos.insert(registro.fieldName(i), doTipoDeclarado(declarado));
        } else if (dialeto.kind() == Dialect::Kind::Sqlite) {
            pelosValores << i;
        } else {
            tipos.insert(registro.fieldName(i), doTipoQt(registro.field(i).metaType()));
        }
    }
    if (pelosValores.isEmpty())
        return tipos;
    // An expression on SQLite: the storage class of its values.
    QSqlQuery &q = dados.sqlQuery();
    // Remembered because the scan below moves the cursor the caller reads with.
    const int posicao = q.at();
    // Text stands for a column whose rows are all null or that has no rows; a value found below
    // replaces it.
    for (int i : pelosValores)
        tipos.insert(registro.fieldName(i), CampoLayout::Tipo::Texto);
    QList<int> pendentes = pelosValores;
    if (q.first()) {
        do {
            // A column leaves the pending list at its first value that is not null, and reading
            // stops once the list is empty.
            for (auto it = pendentes.begin(); it != pendentes.end();) {
                const QVariant v = q.value(*it);
                if (v.isNull()) {
                    ++it;
                    continue;
                }
                tipos.insert(registro.fieldName(*it), v.metaType().id() == QMetaType::QString
                                                          ? CampoLayout::Tipo::Texto
                                                          : doTipoQt(v.metaType()));
                it = pendentes.erase(it);
            }
        } while (!pendentes.isEmpty() && q.next());
    }
    // A negative position means the cursor was on no row, and it is then left before the first
    // one, ready for next().
    if (posicao >= 0)
        q.seek(posicao);
    else
        q.seek(QSql::BeforeFirstRow);
    return tipos;
}
