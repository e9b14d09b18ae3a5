#pragma once

// The report view of a list control: a QTableView over the layer's ListModel that selects
// whole rows as a report list does, never sorts, and reports a left click as NM_CLICK.
//
// Mouse: a press selects the row under it (Ctrl toggles it, Shift selects from the anchor
// row to it, unless single selection); dragging selects nothing more, and the release,
// wherever it happens, reports the row under the press (-1 below the last row).
// Keyboard: the arrows, Page Up/Down, Home and End move the focus and select the row they
// reach (Shift from the anchor, Ctrl moves the focus only), Space selects the focused row
// (Ctrl toggles it), and typed letters select the next row whose first column starts with
// them. Keyboard selection and header clicks report nothing.

#include <functional>

#include <QElapsedTimer>
#include <QTableView>

#include "ListModel.h"
#include "WinTypes.h"

namespace platform {

class ListView : public QTableView {
public:
    // style: the template's LVS_* styles; onClick gets the row, the column and the point.
    ListView(DWORD style, QWidget* parent);

    ListModel* Model() const { return model_; }
    DWORD ExtendedStyle() const { return extendedStyle_; }
    void SetExtendedStyle(DWORD style); // LVS_EX_GRIDLINES and LVS_EX_FULLROWSELECT
    std::function<void(int row, int column, QPoint point)> onClick;

    void keyboardSearch(const QString& text) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum class Pick { Only, Toggle, Range, AddRange, FocusOnly };

    int FocusRow() const;                         // the focused row, or -1
    int KeyTarget(int key) const;                 // the row a navigation key moves to, or -1
    void PickRow(int row, int column, Pick pick); // selects as asked and focuses the row
    void SelectRows(int first, int last, QItemSelectionModel::SelectionFlags flags);
    void SelectByPress(QMouseEvent* event);

    ListModel* model_;
    bool singleSelection_;
    DWORD extendedStyle_ = 0;
    bool leftPressed_ = false;
    QPoint pressPoint_;
    int anchor_ = -1; // where a Shift selection starts
    QString typed_;   // the letters of the type-ahead search so far
    QElapsedTimer sinceTyped_;
};

} // namespace platform
