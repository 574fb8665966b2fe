/*
 * Holds the rows of a select in memory as an editable table model and writes the changes back on
 * request. open() gives each row two copies of its values, old and now; edits touch now, while a
 * status per row and a list of deleted rows record what has to be written. Moving to another row
 * or applying posts a pending edit first. applyUpdates() runs the statements inside one
 * Transaction but leaves the statuses alone; commitUpdates() then makes the new values the base,
 * whereas cancelUpdates() returns to the old ones.
 */
#include "CachedUpdateDataSet.h"

#include "FormatoNumero.h"

#include "Dialect.h"
#include "ModuleError.h"
#include "Query.h"
#include "TDataModule_Library.h"
#include "Transaction.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace {
// The named parameters of a statement, in order, without the colon;
// text in quotes is skipped.
QStringList parameterNames(const QString &sql)
{
    QStringList names;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // A doubled quote closes the literal and opens it again at once, so a colon further on in
        // the same literal is still skipped.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        if (c != QLatin1Char(':') || i + 1 >= sql.size())
            continue;
        qsizetype j = i + 1;
        while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
            ++j;
        if (j > i + 1) {
            const QString name = sql.mid(i + 1, j - i - 1);
            // A repeated name is listed once. The comparison is case-sensitive, so :ID and :id
            // give two entries.
            if (!names.contains(name))
                names << name;
        }
        // The loop adds one, so it resumes right after the name: for ":ID" at 0, j stops at 3 and
        // i becomes 2.
        i = j - 1;
    }
    return names;
}
} // namespace

CachedUpdateDataSet::CachedUpdateDataSet(QObject *parent) : QAbstractTableModel(parent) {}

CachedUpdateDataSet::CachedUpdateDataSet(TDataModule_Library &dataModule, QObject *parent)
    : QAbstractTableModel(parent), m_dataModule(&dataModule)
{
}

CachedUpdateDataSet::~CachedUpdateDataSet() = default;

TDataModule_Library &CachedUpdateDataSet::dataModule() const
{
    // Without a module from the constructor, the current one is looked up on each call.
    return m_dataModule ? *m_dataModule : TDataModule_Library::current();
}

void CachedUpdateDataSet::setSql(const QString &sql)
{
    m_sqlLines = sql.split(QLatin1Char('\n'));
}

void CachedUpdateDataSet::setSqlLines(const QStringList &lines)
{
    m_sqlLines = lines;
}

void CachedUpdateDataSet::setParam(const QString &name, const QVariant &value)
{
    m_params.insert(name, value);
}

void CachedUpdateDataSet::setUpdateParameterField(const QString &parameter, const QString &field)
{
    // The key is upper-cased because runStatement() looks it up that way. It must be given without
    // the OLD_ prefix, which is stripped before the lookup.
    m_parameterFields.insert(parameter.toUpper(), field);
}

bool CachedUpdateDataSet::hasUpdateStatements() const
{
    return !m_insertSql.isEmpty() || !m_modifySql.isEmpty() || !m_deleteSql.isEmpty();
}

// Replaces the model's contents only after all rows are read and filtered, so an exception before
// that leaves the present rows in place. Changes not yet applied are dropped.
void CachedUpdateDataSet::open()
{
    Query &query = m_comandos.comando(dataModule(), sql());
    for (const QString &name : parameterNames(query.sql())) {
        for (auto it = m_params.cbegin(); it != m_params.cend(); ++it) {
            // Names match in any case; a parameter without a stored value is not bound here.
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                query.bind(name, it.value());
        }
    }
    query.exec();

    QStringList fields;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i);
    QVector<Row> rows;
    while (query.next()) {
        Row row;
        row.old.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row.old << query.value(i);
        rows << row;
    }
    query.sqlQuery().finish();
    // The row events may run statements of their own: only once every row
    // has been read (a driver may stream the rows of the select).
    if (m_onFilterRecord || m_onCalcFields) {
        QVector<Row> kept;
        kept.reserve(rows.size());
        // One record serves all rows. Each column is overwritten before the events see it, so a
        // value calculated for one row does not carry over to the next.
        QSqlRecord current = record;
        for (Row &row : rows) {
            for (int i = 0; i < fields.size(); ++i)
                current.setValue(i, row.old.at(i));
            // The filter runs before the calculation and so sees the values as selected. Rows it
            // refuses are never calculated.
            if (m_onFilterRecord && !m_onFilterRecord(current))
                continue;
            if (m_onCalcFields) {
                m_onCalcFields(current);
                // Calculated values are read back by column position, so a calculated field must
                // already be a column of the select.
                for (int i = 0; i < fields.size(); ++i)
                    row.old[i] = current.value(i);
            }
            kept << row;
        }
        rows = kept;
    }
    // Copied after the calculation, so calculated values do not make a row look changed.
    for (Row &row : rows)
        row.now = row.old;

    beginResetModel();
    m_fields = fields;
    m_rows = rows;
    m_deleted.clear();
    m_current = m_rows.isEmpty() ? -1 : 0;
    endResetModel();
    setState(State::Browse);
    Q_EMIT currentRowChanged(m_current);
    Q_EMIT opened();
}

void CachedUpdateDataSet::close()
{
    beginResetModel();
    m_fields.clear();
    m_rows.clear();
    m_deleted.clear();
    m_current = -1;
    endResetModel();
    setState(State::Inactive);
}

int CachedUpdateDataSet::fieldIndex(const QString &field) const
{
    // With two columns of the same name, the first one is found.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int CachedUpdateDataSet::requireField(const QString &field) const
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw ModuleError(QStringLiteral("Campo %1 não encontrado.").arg(field));
    return index;
}

void CachedUpdateDataSet::requireOpen() const
{
    if (m_state == State::Inactive)
        throw ModuleError(QStringLiteral("Operação não permitida em um conjunto de dados fechado."));
}

void CachedUpdateDataSet::setState(State state)
{
    // Listeners hear real changes only: reopening while in Browse emits no stateChanged.
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void CachedUpdateDataSet::setCurrentRow(int row)
{
    // A row of -1 is accepted and means no current row.
    if (row < -1 || row >= m_rows.size() || row == m_current)
        return;
    // Must come before m_current moves, because post() works on the current row.
    if (m_state == State::Insert || m_state == State::Edit)
        post();
    m_current = row;
    Q_EMIT currentRowChanged(row);
}

QVariant CachedUpdateDataSet::value(const QString &field) const
{
    // Without a current row the result is null and the field name is not checked.
    if (m_current < 0)
        return {};
    return m_rows.at(m_current).now.at(requireField(field));
}

QVariant CachedUpdateDataSet::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows.at(row).now.at(column);
}

QVariant CachedUpdateDataSet::oldValue(const QString &field) const
{
    if (m_current < 0)
        return {};
    return m_rows.at(m_current).old.at(requireField(field));
}

void CachedUpdateDataSet::setValue(const QString &field, const QVariant &value)
{
    // Insert and Edit are entered with a current row, which is what lets m_current be used as an
    // index below.
    if (m_state != State::Insert && m_state != State::Edit)
        throw ModuleError(QStringLiteral("O registro não está em edição."));
    const int column = requireField(field);
    m_rows[m_current].now[column] = value;
    const QModelIndex cell = index(m_current, column);
    Q_EMIT dataChanged(cell, cell);
}

void CachedUpdateDataSet::append()
{
    requireOpen();
    if (m_state == State::Insert || m_state == State::Edit)
        post();
    Row row;
    row.old = QVector<QVariant>(m_fields.size());
    row.now = row.old;
    // Set from the start and left alone by post(), so later edits of this row still go out through
    // the insert statement.
    row.status = RowStatus::Inserted;
    const int at = int(m_rows.size());
    beginInsertRows({}, at, at);
    m_rows << row;
    endInsertRows();
    m_current = at;
    m_editBackup = Row();
    setState(State::Insert);
    Q_EMIT currentRowChanged(m_current);
}

void CachedUpdateDataSet::edit()
{
    requireOpen();
    if (m_state == State::Insert || m_state == State::Edit)
        return;
    if (m_current < 0)
        throw ModuleError(QStringLiteral("Não há registro para alterar."));
    // The backup holds the status as well as the values, so cancel() restores the row as it was
    // before this edit.
    m_editBackup = m_rows.at(m_current);
    setState(State::Edit);
}

void CachedUpdateDataSet::post()
{
    if (m_state == State::Edit) {
        Row &row = m_rows[m_current];
        // Only an unmodified row changes status: an inserted one must stay Inserted to be written
        // by the insert statement. An edit that changed nothing leaves the row out of
        // applyUpdates().
        if (row.status == RowStatus::Unmodified && row.now != row.old)
            row.status = RowStatus::Modified;
    }
    if (m_state == State::Insert || m_state == State::Edit)
        setState(State::Browse);
}

void CachedUpdateDataSet::cancel()
{
    if (m_state == State::Insert) {
        beginRemoveRows({}, m_current, m_current);
        m_rows.remove(m_current);
        endRemoveRows();
        // The new row was the last one, so the row before it becomes current: with three rows
        // left, index 3 becomes 2.
        m_current = m_rows.isEmpty() ? -1 : qMin(m_current, int(m_rows.size()) - 1);
        setState(State::Browse);
        Q_EMIT currentRowChanged(m_current);
    } else if (m_state == State::Edit) {
        m_rows[m_current] = m_editBackup;
        Q_EMIT dataChanged(index(m_current, 0), index(m_current, int(m_fields.size()) - 1));
        setState(State::Browse);
    }
}

void CachedUpdateDataSet::deleteRecord()
{
    requireOpen();
    // A row still being inserted exists only here, so cancelling the insert is the whole deletion.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // Drops the unposted values, so the deleted row is kept with its last posted ones.
    if (m_state == State::Edit)
        cancel();
    if (m_current < 0)
        throw ModuleError(QStringLiteral("Não há registro para excluir."));
    // Copied, because the row is needed after its removal from m_rows.
    Row row = m_rows.at(m_current);
    beginRemoveRows({}, m_current, m_current);
    m_rows.remove(m_current);
    endRemoveRows();
    // A row inserted and deleted before it reached the database leaves nothing to do.
    if (row.status != RowStatus::Inserted)
        m_deleted << row;
    // The same index now holds the following row; only after deleting the last row does it step
    // back.
    m_current = m_rows.isEmpty() ? -1 : qMin(m_current, int(m_rows.size()) - 1);
    Q_EMIT currentRowChanged(m_current);
}

bool CachedUpdateDataSet::recordModified() const
{
    if (m_current < 0)
        return false;
    const Row &row = m_rows.at(m_current);
    // A new row counts as modified once some field has a value; its Inserted status alone is not
    // enough.
    if (m_state == State::Insert)
        return std::any_of(row.now.cbegin(), row.now.cend(), [](const QVariant &v) { return !v.isNull(); });
    // The comparison catches an edit that has not been posted and so has not reached the status
    // yet.
    return row.status != RowStatus::Unmodified || row.now != row.old;
}

// Goes by status alone: an edit counts from its post(), an appended row from append().
bool CachedUpdateDataSet::updatesPending() const
{
    if (!m_deleted.isEmpty())
        return true;
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row &r) { return r.status != RowStatus::Unmodified; });
}

CachedUpdateDataSet::RowStatus CachedUpdateDataSet::rowStatus(int row) const
{
    return m_rows.at(row).status;
}

// Fills the statement's parameters from the row. OLD_ID takes the value of field ID as it was
// read, and plain ID takes the present one. A name mapped by setUpdateParameterField() uses its
// mapped field, with or without the prefix. A name that matches no field throws before anything is
// executed.
void CachedUpdateDataSet::runStatement(const QString &sql, const Row &row) const
{
    Query &query = m_comandos.comando(dataModule(), sql);
    for (const QString &name : parameterNames(query.sql())) {
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const QString parameter = old ? name.mid(4) : name;
        const int column = requireField(m_parameterFields.value(parameter.toUpper(), parameter));
        query.bind(name, old ? row.old.at(column) : row.now.at(column));
    }
    query.exec();
}

void CachedUpdateDataSet::applyUpdates()
{
    requireOpen();
    if (m_state == State::Insert || m_state == State::Edit)
        post();
    Transaction unit(dataModule());
    // Deletions go first, so a key they free can be used again by a row inserted in the same run.
    for (const Row &row : std::as_const(m_deleted)) {
        if (m_deleteSql.isEmpty())
            throw ModuleError(QStringLiteral("Não há comando de exclusão para este conjunto de dados."));
        runStatement(m_deleteSql, row);
    }
    for (const Row &row : std::as_const(m_rows)) {
        if (row.status == RowStatus::Unmodified)
            continue;
        const QString &statement = row.status == RowStatus::Inserted ? m_insertSql : m_modifySql;
        if (statement.isEmpty())
            throw ModuleError(QStringLiteral("Não há comando de gravação para este conjunto de dados."));
        runStatement(statement, row);
    }
    // Reached only when no statement has thrown. Statuses stay as they are until commitUpdates();
    // applying again before that would run the same statements again.
    unit.commit();
}

// Writes nothing to the database: it is to be called once applyUpdates() has succeeded, and makes
// the present values the ones that OLD_ parameters and cancelUpdates() use from then on.
void CachedUpdateDataSet::commitUpdates()
{
    m_deleted.clear();
    for (Row &row : m_rows) {
        row.old = row.now;
        row.status = RowStatus::Unmodified;
    }
}

void CachedUpdateDataSet::cancelUpdates()
{
    // Ends the pending insert or edit first, while m_current still points at its row.
    if (m_state == State::Insert || m_state == State::Edit)
        cancel();
    beginResetModel();
    QVector<Row> kept;
    for (Row &row : m_rows) {
        // An inserted row has no values from the database to go back to, so it is left out.
        if (row.status == RowStatus::Inserted)
            continue;
        row.now = row.old;
        row.status = RowStatus::Unmodified;
        kept << row;
    }
    // Deleted rows come back at the end; their order among the others is not kept.
    for (Row &row : m_deleted) {
        row.now = row.old;
        row.status = RowStatus::Unmodified;
        kept << row;
    }
    m_rows = kept;
    m_deleted.clear();
    // Rows may have gone or come back, so the index is clamped: 4 with three rows left becomes 2,
    // and -1 becomes 0.
    m_current = m_rows.isEmpty() ? -1 : qBound(0, m_current, int(m_rows.size()) - 1);
    endResetModel();
    Q_EMIT currentRowChanged(m_current);
}

int CachedUpdateDataSet::rowCount(const QModelIndex &parent) const
{
    // The model is a flat table: only the invisible root has rows, as Qt expects.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CachedUpdateDataSet::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant CachedUpdateDataSet::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant v = value(index.row(), index.column());
    // Editors get the raw value; masks and date formats are for display only.
    if (role != Qt::DisplayRole)
        return v;
    const QString mascara = m_mascaras.value(m_fields.at(index.column()).toUpper());
    // The mask formats the value as a number, so it belongs on numeric fields. Null values skip
    // it, which keeps them from showing as zero.
    return mascara.isEmpty() || v.isNull() ? displayValue(v) : QVariant(FormatoNumero(mascara, v.toDouble()));
}

void CachedUpdateDataSet::setMascara(const QString &field, const QString &mascara)
{
    m_mascaras.insert(field.toUpper(), mascara);
}

QVariant CachedUpdateDataSet::displayValue(const QVariant &value)
{
    // SQLite hands dates over as ISO text, PostgreSQL as typed values.
    static const QRegularExpression isoText(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}([ T]\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?)?$"));
    const int type = value.metaType().id();
    // Text must match the ISO pattern from start to end, so text that merely begins with a date is
    // returned unchanged.
    if (value.isNull() || (type != QMetaType::QDate && type != QMetaType::QDateTime
                           && !(type == QMetaType::QString && isoText.match(value.toString()).hasMatch())))
        return value;
    const QDateTime when = Dialect::toDateTime(value);
    // Text can have the right shape without being a real date, such as month 13.
    if (!when.isValid())
        return value;
    // A time of exactly midnight is taken as a plain date: 5 March 2024 at 00:00:00 shows as
    // 05/03/2024, at 14:30:00 as 05/03/2024 14:30:00.
    return when.time() == QTime(0, 0) ? when.toString(QStringLiteral("dd/MM/yyyy"))
                                      : when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QVariant CachedUpdateDataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_fields.size() ? QVariant(m_fields.at(section)) : QVariant();
    // Row headers count from 1.
    return section + 1;
}

bool CachedUpdateDataSet::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (m_readOnly || !index.isValid() || role != Qt::EditRole)
        return false;
    // Moving to the cell's row posts an edit pending on another row. edit() then does nothing if
    // this row is already being edited, so several cells can be changed in one edit, which stays
    // open until it is posted or cancelled.
    setCurrentRow(index.row());
    edit();
    setValue(m_fields.at(index.column()), value);
    return true;
}

Qt::ItemFlags CachedUpdateDataSet::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!m_readOnly && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}
