#pragma once

#include <QLineEdit>
#include <QPointer>

class CachedUpdateDataSet;

// An edit bound to a field of a data set: shows the current record's value
// and, when it loses the focus, writes its text into the field and runs
// its exit handler (the exited signal).
class DBEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);

    void bind(CachedUpdateDataSet *dataSet, const QString &field);
    QString field() const { return m_field; }
    // Writes the text into the field (when the data set is in insert or edit state).
    void commitText();
    // While suspended, losing the focus writes the text but runs no exit handler.
    void setExitSuspended(bool on) { m_exitSuspended = on; }

Q_SIGNALS:
    void exited(DBEdit *sender);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void load();

    QPointer<CachedUpdateDataSet> m_dataSet;
    QString m_field;
    bool m_exitSuspended = false;
};
