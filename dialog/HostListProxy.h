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
// the three columns' texts case-folded, one after another (made again when a find needs them
// after a row came or went), which rows contain the find text, and a column's collation keys,
// which a row inserted anywhere adds its own to. A refill of the model drops them.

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
    // Shows the row the model is about to insert at sourceRow whatever the find text, until it
    // changes, if a find is on: the dialog pins the record a change puts in, so that what was
    // just added or put back shows. A pinned row keeps its record while rows before it come and
    // go; a refill unpins every row.
    void Pin(int sourceRow);
    // The model's row shown in viewRow; -1 for none.
    int SourceRow(int viewRow) const;
    // The row of the view that shows the model's row sourceRow; -1 where none does.
    int ViewRow(int sourceRow) const;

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

    void ForgetRows(); // the model is being filled again
    void RowsAboutToBeInserted(int first, int last);
    void RowsInserted(int first, int last);
    void RowsRemoved(int first, int last);
    bool Matches(int row) const; // whether the row's three columns hold the find text
    const Folded& FoldedRows() const;
    const std::vector<bool>& Found() const;
    const std::vector<QCollatorSortKey>& Keys(int column) const;

    const HostListModel* model_;
    QCollator collator_;
    QString needle_; // the find text, case-folded
    std::vector<int> pinned_; // ascending
    int pinNext_ = -1;        // the row about to be inserted that Pin asked to show

    mutable std::optional<Folded> folded_;
    mutable std::optional<std::vector<bool>> found_;
    mutable std::vector<std::optional<std::vector<QCollatorSortKey>>> keys_; // by column
};
