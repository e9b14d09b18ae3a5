// The window's size: the template's at first and at the least; a larger window gives all its
// room to the list while the group with the fields and buttons keeps its size and stays
// together.

#include <map>

#include <QApplication>
#include <QGroupBox>

#include "DialogFixture.h"
#include "MarrowfeldDlg.h"

namespace {

class WindowSizeTest : public DialogTest {};

// Every control but the list, with its geometry relative to the group box.
std::map<QString, QRect> GroupGeometry(QDialog* dialog)
{
    const QPoint group = dialog->findChild<QGroupBox*>("IDC_STATIC_GROUP")->pos();
    std::map<QString, QRect> geometry;
    for (QWidget* child : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->objectName().startsWith("IDC_") && child->objectName() != "IDC_HOST_LIST")
            geometry[child->objectName()] = child->geometry().translated(-group);
    return geometry;
}

TEST_F(WindowSizeTest, AWiderAndTallerWindowGivesItsRoomToTheList)
{
    WriteStore(Hosts(40));
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        const QSize first = w.dialog->size();
        const QRect list = w.list->geometry();
        const std::map<QString, QRect> group = GroupGeometry(w.dialog);
        const int rowsSeen = w.list->rowAt(w.list->viewport()->height() - 1);
        const auto columns = [&w] {
            std::vector<int> widths;
            for (int c = 0; c < 4; ++c)
                widths.push_back(w.list->columnWidth(c));
            return widths;
        };
        const std::vector<int> firstColumns = columns();
        w.dialog->resize(first + QSize(300, 200));
        QApplication::processEvents();
        EXPECT_EQ(w.list->geometry(), list.adjusted(0, 0, 300, 200));
        EXPECT_EQ(GroupGeometry(w.dialog), group) << "the group's controls keep their size and places";
        EXPECT_GT(w.list->rowAt(w.list->viewport()->height() - 1), rowsSeen) << "more rows shown";
        const std::vector<int> wider = columns();
        EXPECT_GT(wider[0], firstColumns[0]) << "the columns keep their shares of the list's width";
        // Across the list, but for a pixel or two that each column's width loses to truncation.
        EXPECT_LE(w.list->viewport()->width() - (wider[0] + wider[1] + wider[2] + wider[3]), 8);
        w.dialog->resize(first - QSize(50, 50));
        QApplication::processEvents();
        EXPECT_EQ(w.dialog->size(), first) << "never smaller than the template";
        EXPECT_EQ(columns(), firstColumns) << "the columns as they were at this size";
    });
}

} // namespace
