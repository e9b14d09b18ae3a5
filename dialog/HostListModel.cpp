/*
 * Holds every cell's bytes in one string with an end offset per cell, plus each row's port as a
 * number, and serves them to a view. SetHosts rebuilds all three from scratch, RemoveHost and
 * InsertHost splice one row while keeping the offsets consistent, and AddCells appends a row's
 * four cells. Text slices a cell out of the string, and data returns it cut for display or whole
 * for editing.
 */
#include "HostListModel.h"

#include <algorithm>
#include <charconv>

#include "ByteText.h"

namespace {

// "-2147483648"
constexpr std::size_t kLongestPort = 11;

// A cell is shown up to this many bytes and an ellipsis: the view lays out the whole text it
// is given before eliding it, which for one value of megabytes costs seconds and gigabytes,
// and no column is wide enough to show more.
constexpr std::size_t kShownBytes = 4096;

QString Shown(std::string_view cell)
{
    if (cell.size() <= kShownBytes)
        return QStringFromBytes(cell);
    // Cut before a UTF-8 sequence rather than inside it.
    std::size_t cut = kShownBytes;
    // This steps back over at most three continuation bytes (10xxxxxx) so the cut lands on a lead
    // byte. If bytes 4096 and 4095 are continuations, cut stops at 4094 and 4094 bytes are kept.
    while (cut > kShownBytes - 3 && (static_cast<unsigned char>(cell[cut]) & 0xC0) == 0x80)
        --cut;
    return QStringFromBytes(cell.substr(0, cut)) + QChar(0x2026);
}

} // namespace

void HostListModel::SetHosts(const std::vector<SSHHostInfo>& hosts)
{
    beginResetModel();
    // Sizes the byte buffer as each record's text_size() plus room for the longest port text, so
    // the refill can append everything without regrowing.
    std::size_t bytes = 0;
    for (const SSHHostInfo& host : hosts)
        bytes += host.text_size() + kLongestPort;
    cellBytes_.clear();
    cellBytes_.reserve(bytes);
    cellEnds_.clear();
    cellEnds_.reserve(hosts.size() * kColumns);
    ports_.clear();
    ports_.reserve(hosts.size());
    for (const SSHHostInfo& host : hosts)
        AddCells(host);
    endResetModel();
}

void HostListModel::RemoveHost(int row)
{
    // A row out of range is ignored rather than reported.
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    const std::size_t first = static_cast<std::size_t>(row) * kColumns;
    // A row's first byte is where the previous cell ends, or 0 for the first row.
    const std::size_t begin = first == 0 ? 0 : cellEnds_[first - 1];
    const std::size_t length = cellEnds_[first + kColumns - 1] - begin;
    cellBytes_.erase(begin, length);
    cellEnds_.erase(cellEnds_.begin() + static_cast<std::ptrdiff_t>(first),
                    cellEnds_.begin() + static_cast<std::ptrdiff_t>(first + kColumns));
    // Every later cell moves up by the removed length. If the row's cells were 5, 2, 4 and 3
    // bytes, all later ends drop by 14.
    for (std::size_t cell = first; cell < cellEnds_.size(); ++cell)
        cellEnds_[cell] -= length;
    ports_.erase(ports_.begin() + row);
    endRemoveRows();
}

void HostListModel::InsertHost(int row, const SSHHostInfo& host)
{
    if (row < 0 || row > rowCount())
        return;
    beginInsertRows({}, row, row);
    // Appending needs no moving.
    if (row == rowCount()) {
        AddCells(host);
    } else {
        // The row's cells made at the end, then moved into their place in one go.
        const std::size_t first = static_cast<std::size_t>(row) * kColumns;
        const std::size_t begin = first == 0 ? 0 : cellEnds_[first - 1];
        // The new row's bytes start here, at the old end of the string.
        const std::size_t end = cellBytes_.size();
        AddCells(host);
        const std::size_t length = cellBytes_.size() - end;
        // The rotation puts the new bytes [end, size) in front of the old tail [begin, end).
        std::rotate(cellBytes_.begin() + static_cast<std::ptrdiff_t>(begin),
                    cellBytes_.begin() + static_cast<std::ptrdiff_t>(end), cellBytes_.end());
        // The old cells from first onward move back by the new row's length. The loop stops before
        // the last kColumns ends, which belong to the new row.
        for (std::size_t cell = first; cell + kColumns < cellEnds_.size(); ++cell)
            cellEnds_[cell] += length;
        // The new row's ends, computed at the tail, move forward by the bytes now behind them.
        // With begin 10, end 50 and ends 55, 57, 65, 70, they become 15, 17, 25, 30.
        for (std::size_t cell = cellEnds_.size() - kColumns; cell < cellEnds_.size(); ++cell)
            cellEnds_[cell] -= end - begin;
        std::rotate(cellEnds_.begin() + static_cast<std::ptrdiff_t>(first), cellEnds_.end() - kColumns, cellEnds_.end());
        std::rotate(ports_.begin() + row, ports_.end() - 1, ports_.end());
    }
    endInsertRows();
}

void HostListModel::AddCells(const SSHHostInfo& host)
{
    const auto add = [this](std::string_view text) {
        cellBytes_ += text;
        cellEnds_.push_back(cellBytes_.size());
    };
    add(host.hostname());
    char port[kLongestPort];
    // to_chars writes no terminator, and its returned ptr minus port is the text's length.
    add({port, static_cast<std::size_t>(std::to_chars(port, port + sizeof port, host.port()).ptr - port)});
    // The number is kept alongside the text so Port can answer without parsing.
    ports_.push_back(host.port());
    add(host.username());
    add(host.password());
}

std::string_view HostListModel::Text(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns)
        return {};
    const std::size_t cell = static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column);
    const std::size_t begin = cell == 0 ? 0 : cellEnds_[cell - 1];
    return std::string_view(cellBytes_).substr(begin, cellEnds_[cell] - begin);
}

int HostListModel::Port(int row) const
{
    return row < 0 || static_cast<std::size_t>(row) >= ports_.size() ? 0 : ports_[static_cast<std::size_t>(row)];
}

QString HostListModel::ShownText(int row, int column) const { return Shown(Text(row, column)); }

int HostListModel::rowCount(const QModelIndex& parent) const
{
    // Each row is exactly kColumns end entries.
    return parent.isValid() ? 0 : static_cast<int>(cellEnds_.size() / kColumns);
}

int HostListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant HostListModel::data(const QModelIndex& index, int role) const
{
    // A negative row or column already makes the index invalid.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumns)
        return {};
    if (role == Qt::DisplayRole)
        return ShownText(index.row(), index.column());
    if (role == Qt::EditRole) // the whole cell, for whoever reads the value rather than shows it
        return QStringFromBytes(Text(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (role == kSecretRole)
        return index.column() == kPasswordColumn;
    return {};
}

QVariant HostListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QString headings[kColumns] = {QStringLiteral("服务器"), QStringLiteral("端口"), QStringLiteral("用户名"),
                                               QStringLiteral("密码")};
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return {};
    if (role == Qt::DisplayRole)
        return headings[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags HostListModel::flags(const QModelIndex& index) const
{
    // Without ItemIsEditable the view can select cells but never edit them.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
