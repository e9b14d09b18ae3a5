#pragma once

// The report view of a list control: a QTableView over the layer's ListModel. It selects
// whole rows (click, Ctrl-click, Shift-click unless single selection), never sorts, and
// reports a left click, released where it was pressed or elsewhere, as NM_CLICK with the
// row under the press (-1 below the last row). Keyboard selection and header clicks report
// nothing.

#include <functional>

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

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ListModel* model_;
    DWORD extendedStyle_ = 0;
    bool leftPressed_ = false;
    QPoint pressPoint_;
};

} // namespace platform
