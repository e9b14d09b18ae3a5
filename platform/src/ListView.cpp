#include "ListView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "ListCtrl.h"
#include "WinStyles.h"

namespace platform {

namespace {

// Without LVS_EX_FULLROWSELECT a list view draws only column 0 of a selected row as selected.
class FirstColumnSelectionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    const ListView* view = nullptr;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() != 0 && !(view->ExtendedStyle() & LVS_EX_FULLROWSELECT))
            option->state &= ~QStyle::State_Selected;
    }
};

} // namespace

ListView::ListView(DWORD style, QWidget* parent) : QTableView(parent), model_(new ListModel(this))
{
    setModel(model_);
    auto* delegate = new FirstColumnSelectionDelegate(this);
    delegate->view = this;
    setItemDelegate(delegate);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                             : QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setTabKeyNavigation(false); // Tab goes to the next control, as in a dialog
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setShowGrid(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideRight);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);

    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(false); // no sorting, no column selection
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setMinimumSectionSize(0); // a column may be as narrow as it is given
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    if (style & WS_BORDER) {
        setFrameShape(QFrame::Box);
        setFrameShadow(QFrame::Plain);
        setLineWidth(1);
    }
    if (!(style & LVS_SHOWSELALWAYS)) {
        // The selection is not drawn while the list lacks the focus.
        QPalette p = palette();
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Inactive, QPalette::Base));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Inactive, QPalette::Text));
        setPalette(p);
    }
}

void ListView::SetExtendedStyle(DWORD style)
{
    extendedStyle_ = style;
    setShowGrid((style & LVS_EX_GRIDLINES) != 0);
    viewport()->update();
}

void ListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = true;
        pressPoint_ = event->position().toPoint();
    }
    QTableView::mousePressEvent(event);
}

void ListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !leftPressed_)
        return;
    leftPressed_ = false;
    model_->Flush();
    if (onClick)
        onClick(rowAt(pressPoint_.y()), columnAt(pressPoint_.x()), pressPoint_);
}

void ListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a double click is a double click (NM_DBLCLK), not another NM_CLICK.
    QTableView::mouseDoubleClickEvent(event);
    leftPressed_ = false;
}

} // namespace platform
