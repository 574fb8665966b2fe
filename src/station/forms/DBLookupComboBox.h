#pragma once

#include <QComboBox>
#include <QPointer>

#include "LookupDataSet.h"

// A selector over a lookup data set of the station: shows one field of its
// rows and keeps the data set's current row and the selection together, in
// both directions.  Read-only (the station locks its selectors) refuses the
// operator's changes while the control stays enabled or disabled as set.
class DBLookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);

    void bind(LookupDataSet *dataSet, const QString &listField);
    LookupDataSet *dataSet() const { return m_dataSet; }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

Q_SIGNALS:
    // The drop-down list closed, however it closed (a row chosen, Escape, a
    // click elsewhere); signalled once the row chosen by closing it is the
    // selector's.
    void listaFechada();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showPopup() override;

private:
    void seguirDataSet();

    QPointer<LookupDataSet> m_dataSet;
    bool m_readOnly = false;
    bool m_sincronizando = false;
};
