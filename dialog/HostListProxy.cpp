#include "HostListProxy.h"

#include <algorithm>

#include <QLocale>
#include <QStringMatcher>

#include "HostListModel.h"

namespace {

// The columns a find looks in: server, port, user name.
constexpr int kFoundColumns = 3;

} // namespace

HostListProxy::HostListProxy(HostListModel* model, QObject* parent)
    : QSortFilterProxyModel(parent), model_(model), collator_(QLocale(QLocale::Chinese, QLocale::China)),
      keys_(HostListModel::kColumns)
{
    collator_.setNumericMode(true);
    // Connected before the proxy's own handling of each change, which filters and sorts the
    // rows it brings, so that what they are compared by follows the model first.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        ForgetRows();
        pinned_.clear();
    });
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { RowsAboutToBeInserted(first, last); });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { RowsInserted(first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { RowsRemoved(first, last); });
    setSourceModel(model);
}

void HostListProxy::ForgetRows()
{
    folded_.reset();
    found_.reset();
    for (auto& keys : keys_)
        keys.reset();
}

void HostListProxy::RowsAboutToBeInserted(int first, int last)
{
    for (int& row : pinned_)
        if (row >= first)
            row += last - first + 1;
    if (pinNext_ >= first && pinNext_ <= last)
        pinned_.insert(std::upper_bound(pinned_.begin(), pinned_.end(), pinNext_), pinNext_);
    pinNext_ = -1;
}

// The new rows' own keys and finding, in their places: the other rows' stay as they were. A
// cache that has not reached the new rows yet gets them when it next grows to the end.
void HostListProxy::RowsInserted(int first, int last)
{
    for (std::size_t column = 0; column < keys_.size(); ++column) {
        auto& keys = keys_[column];
        if (!keys || static_cast<std::size_t>(first) > keys->size())
            continue;
        std::vector<QCollatorSortKey> added;
        for (int row = first; row <= last; ++row)
            added.push_back(collator_.sortKey(model_->ShownText(row, static_cast<int>(column))));
        keys->insert(keys->begin() + first, added.begin(), added.end());
    }
    if (found_ && static_cast<std::size_t>(first) <= found_->size())
        for (int row = first; row <= last; ++row)
            found_->insert(found_->begin() + row, Matches(row));
    folded_.reset(); // made again when a find needs it
}

bool HostListProxy::Matches(int row) const
{
    for (int column = 0; column < kFoundColumns; ++column)
        if (model_->ShownText(row, column).toCaseFolded().contains(needle_))
            return true;
    return false;
}

void HostListProxy::RowsRemoved(int first, int last)
{
    const auto erase = [first, last](auto& rows) {
        if (rows && static_cast<std::size_t>(last) < rows->size())
            rows->erase(rows->begin() + first, rows->begin() + last + 1);
        else
            rows.reset();
    };
    for (auto& keys : keys_)
        erase(keys);
    erase(found_);
    folded_.reset(); // made again when a find needs it
    const auto gone = [first, last](int row) { return row >= first && row <= last; };
    pinned_.erase(std::remove_if(pinned_.begin(), pinned_.end(), gone), pinned_.end());
    for (int& row : pinned_)
        if (row > last)
            row -= last - first + 1;
}

void HostListProxy::SetFindText(const QString& text)
{
    needle_ = text.toCaseFolded();
    found_.reset();
    pinned_.clear();
    // A whole new mapping in one pass, where invalidateFilter() would remove and insert the rows
    // range by range, which for many rows takes a hundred times longer.
    invalidate();
}

void HostListProxy::Pin(int sourceRow)
{
    pinNext_ = needle_.isEmpty() ? -1 : sourceRow;
}

int HostListProxy::SourceRow(int viewRow) const
{
    if (viewRow < 0 || viewRow >= rowCount())
        return -1;
    return mapToSource(index(viewRow, 0)).row();
}

int HostListProxy::ViewRow(int sourceRow) const
{
    if (sourceRow < 0 || sourceRow >= model_->rowCount())
        return -1;
    return mapFromSource(model_->index(sourceRow, 0)).row();
}

bool HostListProxy::filterAcceptsRow(int sourceRow, const QModelIndex& /*sourceParent*/) const
{
    if (needle_.isEmpty() || std::binary_search(pinned_.begin(), pinned_.end(), sourceRow))
        return true;
    const std::vector<bool>& found = Found();
    return sourceRow >= 0 && static_cast<std::size_t>(sourceRow) < found.size() && found[sourceRow];
}

bool HostListProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const int column = left.column();
    if (column == HostListModel::kPortColumn)
        return model_->Port(left.row()) < model_->Port(right.row());
    const std::vector<QCollatorSortKey>& keys = Keys(column);
    return keys[left.row()].compare(keys[right.row()]) < 0;
}

const HostListProxy::Folded& HostListProxy::FoldedRows() const
{
    if (!folded_ || folded_->ends.size() != static_cast<std::size_t>(model_->rowCount()) * kFoundColumns) {
        Folded folded;
        const int rows = model_->rowCount();
        folded.ends.reserve(static_cast<std::size_t>(rows) * kFoundColumns);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < kFoundColumns; ++column) {
                folded.text += model_->ShownText(row, column).toCaseFolded();
                folded.ends.push_back(folded.text.size());
            }
        folded_ = std::move(folded);
    }
    return *folded_;
}

// One search through all the rows' texts at once; a match is a row's only where it lies within
// one of its fields.
const std::vector<bool>& HostListProxy::Found() const
{
    if (!found_ || found_->size() != static_cast<std::size_t>(model_->rowCount())) {
        const Folded& folded = FoldedRows();
        std::vector<bool> found(folded.ends.size() / kFoundColumns);
        const QStringMatcher matcher(needle_);
        std::size_t field = 0;
        qsizetype from = 0;
        for (qsizetype at; (at = matcher.indexIn(folded.text, from)) >= 0;) {
            while (folded.ends[field] <= at)
                ++field;
            if (at + needle_.size() > folded.ends[field]) {
                from = at + 1; // across two fields
                continue;
            }
            const std::size_t row = field / kFoundColumns;
            found[row] = true;
            field = (row + 1) * kFoundColumns; // on to the next row
            from = folded.ends[field - 1];
        }
        found_ = std::move(found);
    }
    return *found_;
}

const std::vector<QCollatorSortKey>& HostListProxy::Keys(int column) const
{
    std::optional<std::vector<QCollatorSortKey>>& keys = keys_.at(static_cast<std::size_t>(column));
    const int rows = model_->rowCount();
    if (!keys || keys->size() > static_cast<std::size_t>(rows)) {
        keys.emplace();
        keys->reserve(static_cast<std::size_t>(rows));
    }
    // Rows appended since: theirs too.
    for (int row = static_cast<int>(keys->size()); row < rows; ++row)
        keys->push_back(collator_.sortKey(model_->ShownText(row, column)));
    return *keys;
}
