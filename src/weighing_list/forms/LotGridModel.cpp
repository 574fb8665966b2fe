/*
 * Presents the lots of WeighingList as a read-only table without copying them: cells, colours and
 * row count are read from the list on request. Columns are found by field name through
 * gridColumns, so their order on screen is independent of the data set's own field order.
 */
#include "LotGridModel.h"

#include "WeighingList.h"

#include <QColor>

LotGridModel::LotGridModel(WeighingList &list, QObject *parent) : QAbstractTableModel(parent), m_list(list)
{
    CachedUpdateDataSet &lotes = m_list.Q_PesagemCarcaca();
    // Passes a reset of the data set on to the grid. The source has already changed by then, so
    // the empty begin/end pair just makes the view ask for everything again.
    connect(&lotes, &QAbstractItemModel::modelReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int LotGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_list.Q_PesagemCarcaca().recordCount();
}

int LotGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(WeighingList::gridColumns().size());
}

QString LotGridModel::field(int column) const
{
    // An index outside the list gives a default GridColumn, hence an empty field name.
    return WeighingList::gridColumns().value(column).field;
}

QVariant LotGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const CachedUpdateDataSet &lotes = m_list.Q_PesagemCarcaca();
    switch (role) {
    case Qt::DisplayRole: {
        const int column = lotes.fieldIndex(field(index.column()));
        // A grid field the data set lacks shows as an empty cell.
        return column < 0 ? QVariant() : CachedUpdateDataSet::displayValue(lotes.value(index.row(), column));
    }
    case Qt::ForegroundRole:
        switch (m_list.colour(index.row())) {
        case LotListRules::LotColour::Started: return QColor(Qt::red);
        case LotListRules::LotColour::AllSlaughtered: return QColor(Qt::blue);
        case LotListRules::LotColour::Closed: return QColor(0, 128, 0);
        case LotListRules::LotColour::Default: return {};
        }
        return {};
    case Qt::BackgroundRole:
        if (field(index.column()) == QLatin1String("Sequência"))
            return QColor(255, 255, 225); // the information colour
        return {};
    default:
        return {};
    }
}

QVariant LotGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return WeighingList::gridColumns().value(section).title;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}
