/*
 * Keeps a drop-down selector and a lookup data set on the same row. bind() makes the data set the
 * box's model; a selection change then writes its row to the data set, and the data set's own row
 * changes come back through seguirDataSet(). Read-only mode stops the wheel, the keys and the list
 * before QComboBox handles them, while changes from the data set still show.
 */
#include "DBLookupComboBox.h"

#include "ExceptionGuard.h"
#include "LookupDataSet.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMetaObject>
#include <QWheelEvent>

DBLookupComboBox::DBLookupComboBox(QWidget *parent) : QComboBox(parent)
{
    setMinimumWidth(180);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ExceptionGuard::connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int row) {
        if (m_dataSet && !m_sincronizando && row != m_dataSet->currentRow())
            m_dataSet->setCurrentRow(row);
    });
    // The list's own window: hidden whichever way the list closes.
    if (QWidget *lista = view()->window(); lista && lista != window())
        lista->installEventFilter(this);
}

bool DBLookupComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // A row chosen with the mouse or Enter becomes current only after the
    // list has closed.
    if (event->type() == QEvent::Hide && watched == view()->window())
        QMetaObject::invokeMethod(this, &DBLookupComboBox::listaFechada, Qt::QueuedConnection);
    return QComboBox::eventFilter(watched, event);
}

void DBLookupComboBox::bind(LookupDataSet *dataSet, const QString &listField)
{
    m_dataSet = dataSet;
    setModel(dataSet);
    connect(dataSet, &LookupDataSet::opened, this, [this, listField] {
        // Resolved again at each opening; a negative index, for a field not found, falls back to
        // column 0.
        setModelColumn(qMax(0, m_dataSet->fieldIndex(listField)));
        seguirDataSet();
    });
    connect(dataSet, &LookupDataSet::currentRowChanged, this, &DBLookupComboBox::seguirDataSet);
    if (dataSet->isOpen())
        setModelColumn(qMax(0, dataSet->fieldIndex(listField)));
    seguirDataSet();
}

void DBLookupComboBox::seguirDataSet()
{
    if (!m_dataSet)
        return;
    // setCurrentIndex() emits currentIndexChanged before it returns; the flag keeps the
    // constructor's handler from writing that row back to the data set.
    m_sincronizando = true;
    setCurrentIndex(m_dataSet->currentRow());
    m_sincronizando = false;
}

void DBLookupComboBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

void DBLookupComboBox::wheelEvent(QWheelEvent *event)
{
    if (m_readOnly)
        event->ignore();
    else
        QComboBox::wheelEvent(event);
}

void DBLookupComboBox::keyPressEvent(QKeyEvent *event)
{
    // Tab and Backtab still pass, so the keyboard can leave a read-only selector.
    if (m_readOnly && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab)
        event->ignore();
    else
        QComboBox::keyPressEvent(event);
}

void DBLookupComboBox::showPopup()
{
    if (!m_readOnly)
        QComboBox::showPopup();
}
