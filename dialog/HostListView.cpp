#include "HostListView.h"

#include <algorithm>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include "HostListModel.h"

HostListView::HostListView(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false); // Tab goes to the next control, as in a dialog
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setShowGrid(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideRight);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);

    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(true); // sorting, never selecting a column
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorClearable(true); // the third click: the model's own order
    setSortingEnabled(true);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setMinimumSectionSize(0); // a column may be as narrow as it is given
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header, &QHeaderView::sectionResized, this, [this] {
        if (!scaling_)
            KeepColumnWidths();
    });
}

void HostListView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    anchor_ = -1;
    // Emptying the list forgets where a Shift selection starts.
    if (model != nullptr)
        connect(model, &QAbstractItemModel::modelReset, this, [this] { anchor_ = -1; });
}

int HostListView::ClientWidth() const
{
    int width = contentsRect().width();
    if (verticalScrollBar()->isVisibleTo(this))
        width -= verticalScrollBar()->width();
    return width;
}

void HostListView::KeepColumnWidths()
{
    keptWidths_.clear();
    for (int column = 0; column < horizontalHeader()->count(); ++column)
        keptWidths_.push_back(columnWidth(column));
    keptForWidth_ = ClientWidth();
}

void HostListView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (!isVisible() || keptForWidth_ <= 0 || static_cast<int>(keptWidths_.size()) != horizontalHeader()->count()) {
        KeepColumnWidths();
        return;
    }
    const long long width = ClientWidth();
    scaling_ = true;
    for (std::size_t column = 0; column < keptWidths_.size(); ++column)
        setColumnWidth(static_cast<int>(column), static_cast<int>(keptWidths_[column] * width / keptForWidth_));
    scaling_ = false;
}

std::vector<int> HostListView::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void HostListView::ForgetSelection()
{
    selectionModel()->clear();
    anchor_ = -1;
}

void HostListView::ShowOnly(int row)
{
    PickRow(row, currentIndex().isValid() ? currentIndex().column() : 0, Pick::Only);
}

int HostListView::FocusRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && current.row() < model()->rowCount() ? current.row() : -1;
}

void HostListView::SelectRows(int first, int last, QItemSelectionModel::SelectionFlags flags)
{
    if (first > last)
        std::swap(first, last);
    selectionModel()->select(QItemSelection(model()->index(first, 0), model()->index(last, 0)),
                             flags | QItemSelectionModel::Rows);
}

void HostListView::PickRow(int row, int column, Pick pick)
{
    if (row < 0 || row >= model()->rowCount() || model()->columnCount() == 0)
        return;
    if (anchor_ < 0 || anchor_ >= model()->rowCount())
        anchor_ = FocusRow() >= 0 ? FocusRow() : row;
    switch (pick) {
    case Pick::Only:
        SelectRows(row, row, QItemSelectionModel::ClearAndSelect);
        anchor_ = row;
        break;
    case Pick::Toggle:
        SelectRows(row, row, QItemSelectionModel::Toggle);
        anchor_ = row;
        break;
    case Pick::Range:
        SelectRows(anchor_, row, QItemSelectionModel::ClearAndSelect);
        break;
    case Pick::AddRange:
        SelectRows(anchor_, row, QItemSelectionModel::Select);
        break;
    case Pick::FocusOnly:
        break;
    }
    if (column < 0 || column >= model()->columnCount())
        column = 0;
    const QModelIndex index = model()->index(row, column);
    // A report list scrolls up or down to the row it moves to, never sideways.
    const int across = horizontalScrollBar()->value();
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
    horizontalScrollBar()->setValue(across);
}

int HostListView::KeyTarget(int key) const
{
    const int rows = model()->rowCount();
    const int focus = FocusRow();
    if (rows == 0)
        return -1;
    // Rows wholly inside the viewport: a page key goes to the edge of the page first.
    int top = rowAt(0);
    if (top >= 0 && rowViewportPosition(top) < 0 && top + 1 < rows)
        ++top;
    int bottom = rowAt(viewport()->height() - 1);
    if (bottom < 0)
        bottom = rows - 1;
    else if (bottom > top && rowViewportPosition(bottom) + rowHeight(bottom) > viewport()->height())
        --bottom;
    const int step = std::max(1, bottom - std::max(top, 0));
    switch (key) {
    case Qt::Key_Up:
        return focus < 0 ? 0 : std::max(focus - 1, 0);
    case Qt::Key_Down:
        return focus < 0 ? 0 : std::min(focus + 1, rows - 1);
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return rows - 1;
    case Qt::Key_PageUp:
        if (focus < 0)
            return 0;
        return focus > top && top >= 0 ? top : std::max(focus - step, 0);
    case Qt::Key_PageDown:
        if (focus < 0)
            return bottom;
        return focus < bottom ? bottom : std::min(focus + step, rows - 1);
    default:
        return -1;
    }
}

void HostListView::keyPressEvent(QKeyEvent* event)
{
    // The fields follow a row picked by keyboard, so that Modify and Delete never act on one
    // row while the fields hold another. A key that leaves the selection as it was keeps what
    // the user typed into the fields.
    const std::vector<int> before = SelectedRows();
    HandleKey(event);
    const std::vector<int> after = SelectedRows();
    if (after.size() == 1 && after != before)
        emit rowPicked(after.front());
}

void HostListView::HandleKey(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        CopyCurrentCell();
        event->accept();
        return;
    }
    if (!event->text().isEmpty() && event->key() != Qt::Key_Space) {
        QTableView::keyPressEvent(event); // letters come back through keyboardSearch
        return;
    }
    typed_.clear(); // any other key ends a type-ahead search
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const int column = currentIndex().isValid() ? currentIndex().column() : std::max(columnAt(0), 0);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (modifiers & Qt::AltModifier)
            break;
        PickRow(KeyTarget(event->key()), column, shift ? Pick::Range : ctrl ? Pick::FocusOnly : Pick::Only);
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // A report list has nothing to the left or right of a row: the keys scroll.
        if (modifiers & Qt::AltModifier)
            break;
        horizontalScrollBar()->triggerAction(event->key() == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                                                          : QAbstractSlider::SliderSingleStepAdd);
        event->accept();
        return;
    case Qt::Key_Space:
        if (modifiers & Qt::AltModifier)
            break;
        PickRow(FocusRow(), column, ctrl ? Pick::Toggle : shift ? Pick::Range : Pick::Only);
        event->accept();
        return;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

// The whole value, not the cut one the list shows of a very long cell.
void HostListView::CopyCurrentCell()
{
    const QModelIndex cell = currentIndex();
    if (!cell.isValid())
        return;
    emit cellCopied(cell.data(Qt::EditRole).toString(), cell.data(HostListModel::kSecretRole).toBool());
}

void HostListView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("复制"), this, &HostListView::CopyCurrentCell);
    copy->setShortcut(QKeySequence::Copy); // shown beside it; Ctrl+C itself is keyPressEvent's
    copy->setEnabled(currentIndex().isValid());
    if (!actions().isEmpty()) {
        menu.addSeparator();
        menu.addActions(actions());
    }
    menu.exec(event->globalPos());
}

// Letters typed in quick succession form one search; a pause, another key or a click ends
// it. A letter typed again and again steps through the rows that start with it; a longer
// search stays on the focused row while that row still matches. The search starts below the
// focused row and wraps around.
void HostListView::keyboardSearch(const QString& text)
{
    const int rows = model()->rowCount();
    if (text.isEmpty() || rows == 0 || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); }))
        return;
    if (!sinceTyped_.isValid() || sinceTyped_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    sinceTyped_.start();
    typed_ += text;
    const bool oneLetter = std::all_of(typed_.begin(), typed_.end(),
                                       [this](QChar c) { return c.toCaseFolded() == typed_.front().toCaseFolded(); });
    const QString prefix = oneLetter ? typed_.left(1) : typed_;
    const int focus = FocusRow();
    const int start = oneLetter ? focus + 1 : std::max(focus, 0);
    for (int i = 0; i < rows; ++i) {
        const int row = (start + i) % rows;
        if (model()->index(row, 0).data().toString().startsWith(prefix, Qt::CaseInsensitive)) {
            const QModelIndex current = currentIndex();
            PickRow(row, current.isValid() ? current.column() : 0, Pick::Only);
            return;
        }
    }
}

void HostListView::SelectByPress(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point.y());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (row < 0) {
        // A press below the rows clears the selection, unless it is to extend it.
        if (!shift && !ctrl)
            selectionModel()->clearSelection();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // The right button keeps a selection it falls into, and focuses the cell that the
        // context menu's 复制 then copies.
        if (!selectionModel()->isRowSelected(row, {}))
            PickRow(row, columnAt(point.x()), Pick::Only);
        else
            PickRow(row, columnAt(point.x()), Pick::FocusOnly);
        return;
    }
    PickRow(row, columnAt(point.x()),
            shift && ctrl ? Pick::AddRange : shift ? Pick::Range : ctrl ? Pick::Toggle : Pick::Only);
}

void HostListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    typed_.clear();
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = true;
        pressPoint_ = event->position().toPoint();
    }
    SelectByPress(event);
    event->accept();
}

void HostListView::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging over rows selects none of them: the press has made the selection.
    if (event->buttons() & (Qt::LeftButton | Qt::RightButton)) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void HostListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QTableView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->button() != Qt::LeftButton || !leftPressed_)
        return;
    leftPressed_ = false;
    emit rowClicked(rowAt(pressPoint_.y()));
}

void HostListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The release of a double click ends the double click: it reports no second click. Its
    // second press changes the selection only where it hits another row than the first.
    if (event->button() != Qt::LeftButton) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    const bool sameRow = rowAt(event->position().toPoint().y()) == rowAt(pressPoint_.y());
    leftPressed_ = false;
    if (!sameRow)
        SelectByPress(event);
    event->accept();
}

