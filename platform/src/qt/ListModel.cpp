#include "ListModel.h"

#include <QTimer>

#include "ListCtrlConstants.h"
#include "qt/Text.h"

namespace platform {

int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

Qt::Alignment ListModel::AlignmentOf(int column) const
{
    const int format = columns_[static_cast<std::size_t>(column)].format & 0x3;
    const Qt::Alignment horizontal = format == LVCFMT_RIGHT ? Qt::AlignRight
                                     : format == LVCFMT_CENTER ? Qt::AlignHCenter
                                                               : Qt::AlignLeft;
    return horizontal | Qt::AlignVCenter;
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= shown_ || index.column() >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return qt::ToQString(Text(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(AlignmentOf(index.column()));
    return {};
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return qt::ToQString(columns_[static_cast<std::size_t>(section)].heading);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(AlignmentOf(section));
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

int ListModel::InsertColumn(int column, std::string heading, int format)
{
    if (column < 0)
        return -1;
    column = std::min(column, columnCount());
    beginInsertColumns({}, column, column);
    columns_.insert(columns_.begin() + column, Column{std::move(heading), format});
    for (std::vector<std::string>& row : rows_)
        if (static_cast<std::size_t>(column) < row.size())
            row.insert(row.begin() + column, std::string());
    endInsertColumns();
    return column;
}

int ListModel::InsertRow(int row, std::string text)
{
    if (row < 0)
        return -1;
    const int count = static_cast<int>(rows_.size());
    std::vector<std::string> cells(std::max<std::size_t>(columns_.size(), 1));
    cells[0] = std::move(text);
    if (row >= count) {
        rows_.push_back(std::move(cells));
        ScheduleFlush();
        return count;
    }
    // A row between others: announced on its own, after any rows still waiting.
    Flush();
    beginInsertRows({}, row, row);
    rows_.insert(rows_.begin() + row, std::move(cells));
    ++shown_;
    endInsertRows();
    return row;
}

bool ListModel::SetText(int row, int column, std::string text)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= columnCount())
        return false;
    std::vector<std::string>& cells = rows_[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= cells.size())
        cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)] = std::move(text);
    if (row < shown_)
        emit dataChanged(index(row, column), index(row, column));
    return true;
}

std::string ListModel::Text(int row, int column) const
{
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0)
        return {};
    const std::vector<std::string>& cells = rows_[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : std::string();
}

void ListModel::Clear()
{
    beginResetModel();
    rows_.clear();
    shown_ = 0;
    endResetModel();
}

void ListModel::Flush()
{
    const int count = static_cast<int>(rows_.size());
    if (count <= shown_)
        return;
    if (shown_ == 0) {
        beginResetModel();
        shown_ = count;
        endResetModel();
    } else {
        beginInsertRows({}, shown_, count - 1);
        shown_ = count;
        endInsertRows();
    }
}

void ListModel::ScheduleFlush()
{
    if (flushScheduled_)
        return;
    flushScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        flushScheduled_ = false;
        Flush();
    });
}

} // namespace platform
