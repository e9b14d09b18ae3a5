/*
 * Turns account records and a QTableView into comparable rows of text, reads the selection, and
 * clicks through the list's viewport. Rows reads each cell's edit-role text as bytes so it matches
 * RowOf, which writes the port in decimal.
 */
#include "ListRows.h"

#include <algorithm>

#include <QTest>

#include <gtest/gtest.h>

#include "ByteText.h"

Row RowOf(const SSHHostInfo& host)
{
    return {host.hostname(), std::to_string(host.port()), host.username(), host.password()};
}

std::vector<Row> RowsOf(const std::vector<SSHHostInfo>& hosts)
{
    std::vector<Row> rows;
    for (const SSHHostInfo& host : hosts)
        rows.push_back(RowOf(host));
    return rows;
}

std::vector<Row> Rows(QTableView* list)
{
    std::vector<Row> rows;
    const QAbstractItemModel* model = list->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        Row row;
        for (int c = 0; c < model->columnCount(); ++c)
            row.push_back(BytesFromQString(model->index(r, c).data(Qt::EditRole).toString()));
        rows.push_back(row);
    }
    return rows;
}

std::vector<int> SelectedRows(QTableView* list)
{
    std::vector<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model gives rows in no promised order; sorting makes the result comparable
    // with an ascending expected vector.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ClickRow(QTableView* list, int row, Qt::KeyboardModifiers modifiers, int column)
{
    const QRect rect = list->visualRect(list->model()->index(row, column));
    // A failed ASSERT here returns from ClickRow only, so no click is sent.
    ASSERT_TRUE(rect.isValid()) << "row " << row << " is not on screen";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

void ClickBelowRows(QTableView* list)
{
    const int rows = list->model()->rowCount();
    // With no rows the click lands 5 pixels below the viewport's top; otherwise 5 below the last
    // row, e.g. bottom 89 gives y 94.
    const int y = rows == 0 ? 5 : list->visualRect(list->model()->index(rows - 1, 0)).bottom() + 5;
    ASSERT_LT(y, list->viewport()->height()) << "no room below the last row";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
}
