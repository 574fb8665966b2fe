/*
 * Shows one field of the data set's current row as text and carries edited text back when the
 * focus leaves. Signals of the data set lead to load(), which overwrites the text; focusOutEvent
 * leads to commitText() and then to exited.
 */
#include "DBEdit.h"

#include "CachedUpdateDataSet.h"
#include "ExceptionGuard.h"

DBEdit::DBEdit(QWidget *parent) : QLineEdit(parent) {}

void DBEdit::bind(CachedUpdateDataSet *dataSet, const QString &field)
{
    m_dataSet = dataSet;
    m_field = field;
    ExceptionGuard::connect(dataSet, &CachedUpdateDataSet::currentRowChanged, this, [this](int) { load(); });
    ExceptionGuard::connect(dataSet, &CachedUpdateDataSet::opened, this, [this] { load(); });
    ExceptionGuard::connect(dataSet, &CachedUpdateDataSet::stateChanged, this, [this](CachedUpdateDataSet::State) { load(); });
    // A value the program writes into the field shows at once.
    ExceptionGuard::connect(dataSet, &QAbstractItemModel::dataChanged, this,
                            [this](const QModelIndex &from, const QModelIndex &to) {
                                // Reloads only when the changed block covers this field's cell:
                                // with current row 3 and column 2, a change of rows 1 to 5 in
                                // column 2 reloads, one in column 4 does not.
                                const int row = m_dataSet->currentRow();
                                const int column = m_dataSet->fieldIndex(m_field);
                                if (row >= from.row() && row <= to.row() && column >= from.column() && column <= to.column())
                                    load();
                            });
    load();
}

void DBEdit::load()
{
    if (!m_dataSet || m_dataSet->currentRow() < 0 || m_dataSet->fieldIndex(m_field) < 0) {
        clear();
        return;
    }
    setText(m_dataSet->value(m_field).toString());
}

void DBEdit::commitText()
{
    // A read-only edit only shows its field.
    if (!m_dataSet || isReadOnly())
        return;
    const auto state = m_dataSet->state();
    if (state != CachedUpdateDataSet::State::Insert && state != CachedUpdateDataSet::State::Edit)
        return;
    // Compared as text, so an untouched field is not written. Emptied text is stored as an invalid
    // QVariant, not as an empty string.
    const QVariant now = m_dataSet->value(m_field);
    if (now.toString() != text())
        m_dataSet->setValue(m_field, text().isEmpty() ? QVariant() : QVariant(text()));
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    ExceptionGuard::run([this] {
        // Comes before exited so that handlers find the new value in the field; if it throws,
        // exited is not emitted.
        commitText();
        if (!m_exitSuspended)
            Q_EMIT exited(this);
    });
}
