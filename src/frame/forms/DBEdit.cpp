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
    if (!m_dataSet)
        return;
    const auto state = m_dataSet->state();
    if (state != CachedUpdateDataSet::State::Insert && state != CachedUpdateDataSet::State::Edit)
        return;
    const QVariant now = m_dataSet->value(m_field);
    if (now.toString() != text())
        m_dataSet->setValue(m_field, text().isEmpty() ? QVariant() : QVariant(text()));
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    ExceptionGuard::run([this] {
        commitText();
        if (!m_exitSuspended)
            Q_EMIT exited(this);
    });
}
