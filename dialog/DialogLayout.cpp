#include "DialogLayout.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <QGridLayout>

namespace {

// The outer grid's rows and columns. The row above the list is empty until PutAboveList.
constexpr int kAboveListRow = 0;
constexpr int kFirstListRow = 1;
constexpr int kGroupColumn = 1; // between two that take the room a wider window has

const BuiltControl& OnlyOfKind(const BuiltDialog& built, ControlTemplate::Kind kind)
{
    const auto is = [kind](const BuiltControl& c) { return c.item->kind == kind; };
    const auto found = std::find_if(built.controls.begin(), built.controls.end(), is);
    if (found == built.controls.end() || std::count_if(built.controls.begin(), built.controls.end(), is) != 1)
        throw std::logic_error("the dialog's template is not one list above one group box");
    return *found;
}

// Sorted and without repeats.
std::vector<int> Distinct(std::vector<int> edges)
{
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

int IndexOf(const std::vector<int>& edges, int edge)
{
    return static_cast<int>(std::lower_bound(edges.begin(), edges.end(), edge) - edges.begin());
}

// The controls inside the group box on a grid whose lines are their edges: each column and row
// is as many pixels as lie between two neighbouring edges, and each control spans the cells
// between its own edges at its own fixed size, so that it lands exactly where the template puts
// it (each edge was rounded on its own) and grows with nothing.
QGridLayout* GridOfEdges(const std::vector<const BuiltControl*>& controls, const QRect& area)
{
    std::vector<int> xs = {area.left(), area.left() + area.width()};
    std::vector<int> ys = {area.top(), area.top() + area.height()};
    for (const BuiltControl* c : controls) {
        xs.insert(xs.end(), {c->rect.left(), c->rect.left() + c->rect.width()});
        ys.insert(ys.end(), {c->rect.top(), c->rect.top() + c->rect.height()});
    }
    xs = Distinct(std::move(xs));
    ys = Distinct(std::move(ys));
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
        grid->setColumnMinimumWidth(static_cast<int>(i), xs[i + 1] - xs[i]);
    for (std::size_t i = 0; i + 1 < ys.size(); ++i)
        grid->setRowMinimumHeight(static_cast<int>(i), ys[i + 1] - ys[i]);
    for (const BuiltControl* c : controls) {
        const QRect& r = c->rect;
        const int column = IndexOf(xs, r.left());
        const int row = IndexOf(ys, r.top());
        c->widget->setFixedSize(r.size());
        grid->addWidget(c->widget, row, column, IndexOf(ys, r.top() + r.height()) - row,
                        IndexOf(xs, r.left() + r.width()) - column);
    }
    return grid;
}

} // namespace

void LayOutDialog(QDialog& dialog, const BuiltDialog& built)
{
    const BuiltControl& list = OnlyOfKind(built, ControlTemplate::Kind::List);
    const BuiltControl& group = OnlyOfKind(built, ControlTemplate::Kind::GroupBox);
    const QRect l = list.rect;
    const QRect g = group.rect;
    if (g.left() != l.left() || g.width() != l.width() || g.top() <= l.top())
        throw std::logic_error("the dialog's template is not one list above one group box as wide");
    std::vector<const BuiltControl*> inside;
    for (const BuiltControl& c : built.controls) {
        if (&c == &list || &c == &group)
            continue;
        if (!g.contains(c.rect))
            throw std::logic_error(std::string("the control ") + c.item->objectName + " is outside the group box");
        inside.push_back(&c);
    }

    // Rows: the one above the list, then one at each edge of the list and the group box (the
    // template's group box overlaps the list's bottom, which the two spans over one row keep);
    // the first of them takes every pixel the window grows by.
    const std::vector<int> ys =
        Distinct({l.top(), l.top() + l.height(), g.top(), g.top() + g.height()});
    const auto rowOf = [&ys](int edge) { return kFirstListRow + IndexOf(ys, edge); };
    auto* grid = new QGridLayout(&dialog);
    grid->setContentsMargins(l.left(), l.top(), built.size.width() - (l.left() + l.width()),
                             built.size.height() - (g.top() + g.height()));
    grid->setSpacing(0);
    // The first row gets what the others leave: at the template's size its own height, less
    // whatever is put above the list.
    for (std::size_t i = 1; i + 1 < ys.size(); ++i)
        grid->setRowMinimumHeight(kFirstListRow + static_cast<int>(i), ys[i + 1] - ys[i]);
    grid->setRowStretch(kFirstListRow, 1);
    grid->setColumnStretch(kGroupColumn - 1, 1);
    grid->setColumnMinimumWidth(kGroupColumn, g.width());
    grid->setColumnStretch(kGroupColumn + 1, 1);

    grid->addWidget(list.widget, rowOf(l.top()), 0, rowOf(l.top() + l.height()) - rowOf(l.top()), 3);
    group.widget->setFixedSize(g.size());
    const int groupRow = rowOf(g.top());
    const int groupRows = rowOf(g.top() + g.height()) - groupRow;
    grid->addWidget(group.widget, groupRow, kGroupColumn, groupRows, 1);
    // The group's controls are the dialog's children, not the group box's, as in the template:
    // their grid lies over the group box in the same cell.
    grid->addLayout(GridOfEdges(inside, g), groupRow, kGroupColumn, groupRows, 1);

    // A title with a close and a maximise button, and a sizing border.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    dialog.setMinimumSize(built.size);
    dialog.resize(built.size); // centred on the screen when shown
    grid->activate();          // the controls have their places before the window is shown
}

void ResizeLaidOut(QDialog& dialog, QSize size)
{
    dialog.resize(size);
    dialog.layout()->invalidate();
    dialog.layout()->activate();
}

void PutAboveList(QDialog& dialog, QWidget* widget)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (grid == nullptr)
        throw std::logic_error("the dialog is not laid out");
    grid->addWidget(widget, kAboveListRow, 0, 1, 3);
}
