#pragma once

// Between the account list's model and its view: the rows a find leaves, in the order a header
// click asks for. A model row is a record of the store, so mapToSource gives a record's index.
//
// Finding keeps the rows whose server, port or user name contains the text, ignoring case; the
// password is never looked at. Rows pinned by the dialog stay whatever the text, until it
// changes. Sorting compares ports as numbers and texts as Simplified Chinese is sorted (by
// pinyin, numbers within the texts by their value), whatever the locale; equal rows keep the
// file's order, and sort column -1 is the file's order itself. Both go by the texts the list
// shows.
//
// What they compare is computed when first needed and kept while the model changes row by row:
// the three columns' texts case-folded, one after another (made again after a removal), which
// rows contain the find text, and a column's collation keys. A refill of the model drops them.

#include <optional>
#include <vector>

#include <QCollator>
#include <QSortFilterProxyModel>
#include <QString>

class HostListModel;

class HostListProxy : public QSortFilterProxyModel {
public:
    explicit HostListProxy(HostListModel* model, QObject* parent = nullptr);

    // Shows the rows that contain text (every row for an empty text), and unpins every row.
    void SetFindText(const QString& text);
    // Shows the model's row sourceRow whatever the find text, until it changes, if a find is on:
    // the dialog pins the row it is about to append, so that what was just added shows. A pinned
    // row keeps its record while rows before it are removed; a refill unpins every row.
    void Pin(int sourceRow);
    // The model's row shown in viewRow; -1 for none.
    int SourceRow(int viewRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // The server, port and user name of every row, case-folded, one after another; field i
    // (row i / 3) ends at ends[i].
    struct Folded {
        QString text;
        std::vector<qsizetype> ends;
    };

    void ForgetRows(); // the model is being filled again, or changed other than at its end
    void RowsRemoved(int first, int last);
    const Folded& FoldedRows() const;
    const std::vector<bool>& Found() const;
    const std::vector<QCollatorSortKey>& Keys(int column) const;

    const HostListModel* model_;
    QCollator collator_;
    QString needle_; // the find text, case-folded
    std::vector<int> pinned_; // ascending

    mutable std::optional<Folded> folded_;
    mutable std::optional<std::vector<bool>> found_;
    mutable std::vector<std::optional<std::vector<QCollatorSortKey>>> keys_; // by column
};
