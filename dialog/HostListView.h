#pragma once

// The account list as a report list behaves: whole rows are selected, several at once. A click
// on a column's header sorts the rows by it, a second click the other way round, a third
// brings back the model's own order; the header shows the sort while there is one. Rows are
// the view's, in the order shown.
//
// Mouse: a press selects the row under it (Ctrl toggles it, Shift selects from the anchor row
// to it, both add that range); dragging selects nothing more, and the release, wherever it
// happens, reports the row under the press as chosen (-1 below the last row). The second
// press of a double click reports nothing.
// Keyboard: the arrows, Page Up/Down, Home and End move the focus and select the row they
// reach (Shift from the anchor, Ctrl moves the focus only), Space selects the focused row
// (Ctrl toggles it), and typed letters select the next row whose first column starts with
// them. A key that leaves exactly one row selected, where the selection was another, reports
// that row as chosen. Ctrl+C copies the focused cell whole (cellCopied, a password as a secret).
// Header clicks report no row.
// The context menu (the right button, which focuses the cell under it) offers 复制 for the
// focused cell and then the actions the dialog gave the list (addAction).
// The selection stays drawn, in the palette's inactive colours, while the list lacks the focus.
// The columns keep their shares of the list's width when the window is made larger or smaller:
// each is the width it was last given (by the program or by a drag of its edge) times the
// list's width now over the list's width then. They stay as given while the window is laid out
// before it shows, and when a scroll bar comes or goes.

#include <vector>

#include <QElapsedTimer>
#include <QTableView>

class HostListView : public QTableView {
    Q_OBJECT

public:
    explicit HostListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void keyboardSearch(const QString& text) override;

    // The width inside the border, without a vertical scroll bar that shows; valid before the
    // list is first shown, when its viewport has not been laid out yet.
    int ClientWidth() const;
    std::vector<int> SelectedRows() const; // ascending
    // No row selected or focused, no row to extend a selection from: as after a refill.
    void ForgetSelection();
    // Selects row alone, focuses it and scrolls it into view, up or down only.
    void ShowOnly(int row);

signals:
    // A left click, at its release: the row under the press (-1 when it hit none), whatever
    // the press did to the selection.
    void rowClicked(int row);
    // A key that left exactly one row selected, where another set was selected before: that row.
    void rowPicked(int row);
    // Ctrl+C or 复制: a cell's whole text; secret for a password.
    void cellCopied(const QString& text, bool secret);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class Pick { Only, Toggle, Range, AddRange, FocusOnly };

    int FocusRow() const;                         // the focused row, or -1
    int KeyTarget(int key) const;                 // the row a navigation key moves to, or -1
    void PickRow(int row, int column, Pick pick); // selects as asked and focuses the row
    void SelectRows(int first, int last, QItemSelectionModel::SelectionFlags flags);
    void SelectByPress(QMouseEvent* event);
    void HandleKey(QKeyEvent* event);
    void CopyCurrentCell();
    void KeepColumnWidths(); // as they are now, for the list's width now

    bool leftPressed_ = false;
    QPoint pressPoint_;
    int anchor_ = -1; // where a Shift selection starts
    QString typed_;   // the letters of the type-ahead search so far
    QElapsedTimer sinceTyped_;
    std::vector<int> keptWidths_; // by column
    int keptForWidth_ = 0;        // the client width they were given for
    bool scaling_ = false;        // the columns are being scaled, not given widths
};
