#include "HostListModel.h"

#include <charconv>

#include "ByteText.h"

namespace {

constexpr int kColumns = 4;
constexpr int kPasswordColumn = 3;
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
    while (cut > kShownBytes - 3 && (static_cast<unsigned char>(cell[cut]) & 0xC0) == 0x80)
        --cut;
    return QStringFromBytes(cell.substr(0, cut)) + QChar(0x2026);
}

} // namespace

void HostListModel::SetHosts(const std::vector<SSHHostInfo>& hosts)
{
    beginResetModel();
    std::size_t bytes = 0;
    for (const SSHHostInfo& host : hosts)
        bytes += host.text_size() + kLongestPort;
    cellBytes_.clear();
    cellBytes_.reserve(bytes);
    cellEnds_.clear();
    cellEnds_.reserve(hosts.size() * kColumns);
    const auto add = [this](std::string_view text) {
        cellBytes_ += text;
        cellEnds_.push_back(cellBytes_.size());
    };
    for (const SSHHostInfo& host : hosts) {
        add(host.hostname());
        char port[kLongestPort];
        add({port, static_cast<std::size_t>(std::to_chars(port, port + sizeof port, host.port()).ptr - port)});
        add(host.username());
        add(host.password());
    }
    endResetModel();
}

std::string_view HostListModel::Text(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns)
        return {};
    const std::size_t cell = static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(column);
    const std::size_t begin = cell == 0 ? 0 : cellEnds_[cell - 1];
    return std::string_view(cellBytes_).substr(begin, cellEnds_[cell] - begin);
}

int HostListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(cellEnds_.size() / kColumns);
}

int HostListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant HostListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumns)
        return {};
    if (role == Qt::DisplayRole)
        return Shown(Text(index.row(), index.column()));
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
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
