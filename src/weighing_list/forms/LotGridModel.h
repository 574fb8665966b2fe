#pragma once

#include <QAbstractTableModel>

class WeighingList;

// The lot grid of the weighing list: the list's columns and titles, each
// row drawn in its lot's state colour, "Sequência" on an information colour.
class LotGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit LotGridModel(WeighingList &list, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The field shown in a column.
    QString field(int column) const;

private:
    WeighingList &m_list;
};
