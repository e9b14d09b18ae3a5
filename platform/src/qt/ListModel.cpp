#include "ListModel.h"

#include <QTimer>

#include "ListCtrlConstants.h"
#include "qt/Text.h"

namespace platform {

namespace {

// A cell is shown up to this many bytes and an ellipsis: the view lays out the whole text it
// is given before eliding it, which for one value of megabytes costs seconds and gigabytes,
// and no column is wide enough to show more.
constexpr std::size_t kShownBytes = 4096;

QString Shown(const std::string& cell)
{
    if (cell.size() <= kShownBytes)
        return qt::ToQString(cell);
    // Cut before a UTF-8 sequence rather than inside it.
    std::size_t cut = kShownBytes;
    while (cut > kShownBytes - 3 && (static_cast<unsigned char>(cell[cut]) & 0xC0) == 0x80)
        --cut;
    return qt::ToQString(cell.substr(0, cut)) + QChar(0x2026);
}

const std::string kNoCell;

} // namespace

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
        return Shown(Cell(index.row(), index.column()));
    if (role == Qt::EditRole) // the whole cell, for whoever reads the value rather than shows it
        return qt::ToQString(Cell(index.row(), index.column()));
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
    // Every stored row gets an empty cell at the new column (the first column of a list
    // without columns is the one its rows already have).
    const std::size_t oldStride = Stride();
    const int rows = StoredRows();
    columns_.insert(columns_.begin() + column, Column{std::move(heading), format});
    if (columns_.size() > 1) {
        std::vector<std::string> cells(static_cast<std::size_t>(rows) * Stride());
        for (std::size_t r = 0; r < static_cast<std::size_t>(rows); ++r)
            for (std::size_t c = 0; c < oldStride; ++c)
                cells[r * Stride() + (c < static_cast<std::size_t>(column) ? c : c + 1)] =
                    std::move(cells_[r * oldStride + c]);
        cells_ = std::move(cells);
    }
    endInsertColumns();
    return column;
}

int ListModel::InsertRow(int row, std::string text)
{
    if (row < 0)
        return -1;
    const int count = StoredRows();
    if (row >= count) {
        cells_.resize(cells_.size() + Stride());
        cells_[static_cast<std::size_t>(count) * Stride()] = std::move(text);
        ScheduleFlush();
        return count;
    }
    // A row between others: announced on its own, after any rows still waiting.
    Flush();
    beginInsertRows({}, row, row);
    const auto at = cells_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * Stride());
    cells_.insert(at, Stride(), std::string());
    cells_[static_cast<std::size_t>(row) * Stride()] = std::move(text);
    ++shown_;
    endInsertRows();
    return row;
}

bool ListModel::SetText(int row, int column, std::string text)
{
    if (row < 0 || row >= StoredRows() || column < 0 || column >= columnCount())
        return false;
    cells_[static_cast<std::size_t>(row) * Stride() + static_cast<std::size_t>(column)] = std::move(text);
    if (row < shown_)
        emit dataChanged(index(row, column), index(row, column));
    return true;
}

std::string ListModel::Text(int row, int column) const { return Cell(row, column); }

const std::string& ListModel::Cell(int row, int column) const
{
    if (row < 0 || row >= StoredRows() || column < 0 || static_cast<std::size_t>(column) >= Stride())
        return kNoCell;
    return cells_[static_cast<std::size_t>(row) * Stride() + static_cast<std::size_t>(column)];
}

void ListModel::Clear()
{
    beginResetModel();
    cells_.clear();
    shown_ = 0;
    endResetModel();
}

void ListModel::Flush()
{
    const int count = StoredRows();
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
