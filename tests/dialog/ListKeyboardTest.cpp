// The list driven as a report list: by keyboard (moving, extending, toggling, type-ahead),
// and by a press that is dragged to another row before its release. A key that leaves one
// row selected copies it into the fields, as a click copies the row it selects; several rows
// or none leave the fields as they are. The selection stays drawn while a field has the focus.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "CaseName.h"
#include "DialogFixture.h"
#include "MarrowfeldDlg.h"

namespace {

// One key, or (when text is set) letters typed in quick succession.
struct Key {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    const char* text = nullptr;
};

Key Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return {key, modifiers, nullptr}; }
Key Type(const char* text) { return {Qt::Key_unknown, Qt::NoModifier, text}; }

struct KeyCase {
    const char* name;
    std::vector<Key> keys;
    std::vector<int> selected;
    int focused;
    int copied; // the row the fields show at the end; -1: the fields as they were
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

std::vector<SSHHostInfo> NamedHosts()
{
    std::vector<SSHHostInfo> hosts;
    for (const char* name : {"alpha", "beta", "bravo", "Charlie", "delta", "db1", "db2", "echo"})
        hosts.emplace_back(name, 22, "user", "pw");
    return hosts;
}

class ListMouseAndPages : public DialogTest {};

class ListKeys : public DialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ListKeys, SelectAndCopyTheOneSelectedRow)
{
    const KeyCase& c = GetParam();
    const std::vector<SSHHostInfo> hosts = NamedHosts();
    WriteStore(hosts);
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        w.SetFields("typed", "2200", "typed", "typed");
        const std::vector<std::string> fields = c.copied < 0 ? w.Fields() : RowOf(hosts[c.copied]);
        w.list->setFocus();
        for (const Key& k : c.keys) {
            if (k.text)
                QTest::keyClicks(w.list, k.text);
            else
                QTest::keyClick(w.list, k.key, k.modifiers);
        }
        EXPECT_EQ(SelectedRows(w.list), c.selected);
        EXPECT_EQ(w.list->currentIndex().row(), c.focused);
        EXPECT_EQ(w.Fields(), fields);
    });
    EXPECT_EQ(writes_->Take(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ListKeys,
    ::testing::Values(
        KeyCase{"HomeSelectsTheFirstRow", {Press(Qt::Key_Home)}, {0}, 0, 0},
        KeyCase{"EndSelectsTheLastRow", {Press(Qt::Key_End)}, {7}, 7, 7},
        KeyCase{"HomeAfterEnd", {Press(Qt::Key_End), Press(Qt::Key_Home)}, {0}, 0, 0},
        KeyCase{"ArrowsMoveAndSelect", {Press(Qt::Key_Home), Press(Qt::Key_Down), Press(Qt::Key_Down), Press(Qt::Key_Up)}, {1}, 1, 1},
        KeyCase{"ArrowsStopAtTheEnds", {Press(Qt::Key_End), Press(Qt::Key_Down), Press(Qt::Key_Home), Press(Qt::Key_Up)}, {0}, 0, 0},
        KeyCase{"PageDownSelectsAndCopies", {Press(Qt::Key_Home), Press(Qt::Key_PageDown)}, {7}, 7, 7},
        KeyCase{"LeftAndRightKeepTheSelection", {Press(Qt::Key_End), Press(Qt::Key_Left), Press(Qt::Key_Right)}, {7}, 7, 7},
        // Several rows selected: the fields keep the row last selected alone.
        KeyCase{"ShiftExtendsFromTheAnchor", {Press(Qt::Key_Home), Press(Qt::Key_Down), Press(Qt::Key_Down, Qt::ShiftModifier), Press(Qt::Key_Down, Qt::ShiftModifier)}, {1, 2, 3}, 3, 1},
        KeyCase{"ShiftBackOverTheAnchor", {Press(Qt::Key_Home), Press(Qt::Key_Down), Press(Qt::Key_Down), Press(Qt::Key_Home, Qt::ShiftModifier)}, {0, 1, 2}, 0, 2},
        KeyCase{"ShiftEndSelectsToTheLastRow", {Press(Qt::Key_Home), Press(Qt::Key_Down), Press(Qt::Key_End, Qt::ShiftModifier)}, {1, 2, 3, 4, 5, 6, 7}, 7, 1},
        KeyCase{"ShiftBackToTheAnchorCopiesIt", {Press(Qt::Key_Home), Press(Qt::Key_Down), Press(Qt::Key_Down, Qt::ShiftModifier), Press(Qt::Key_Up, Qt::ShiftModifier)}, {1}, 1, 1},
        KeyCase{"CtrlMovesTheFocusOnly", {Press(Qt::Key_Home), Press(Qt::Key_Down, Qt::ControlModifier), Press(Qt::Key_Down, Qt::ControlModifier)}, {0}, 2, 0},
        KeyCase{"CtrlKeysAloneSelectAndCopyNothing", {Press(Qt::Key_Down, Qt::ControlModifier), Press(Qt::Key_Down, Qt::ControlModifier)}, {}, 2, -1},
        KeyCase{"SelectAllCopiesNothing", {Press(Qt::Key_A, Qt::ControlModifier)}, {0, 1, 2, 3, 4, 5, 6, 7}, 0, -1},
        // Toggled down to one row again: that row.
        KeyCase{"CtrlSpaceTogglesTheFocusedRow", {Press(Qt::Key_Home), Press(Qt::Key_Down, Qt::ControlModifier), Press(Qt::Key_Down, Qt::ControlModifier), Press(Qt::Key_Space, Qt::ControlModifier), Press(Qt::Key_Space, Qt::ControlModifier), Press(Qt::Key_Space, Qt::ControlModifier)}, {0, 2}, 2, 0},
        KeyCase{"CtrlSpaceTogglesAwayAllButOne", {Press(Qt::Key_Home), Press(Qt::Key_Down, Qt::ShiftModifier), Press(Qt::Key_Space, Qt::ControlModifier)}, {0}, 1, 0},
        KeyCase{"SpaceSelectsTheFocusedRowAlone", {Press(Qt::Key_Home), Press(Qt::Key_End, Qt::ControlModifier), Press(Qt::Key_Space)}, {7}, 7, 7},
        KeyCase{"TypeAheadFindsTheFirstLetters", {Press(Qt::Key_Home), Type("db2")}, {6}, 6, 6},
        KeyCase{"TypeAheadIgnoresCase", {Press(Qt::Key_End), Type("CH")}, {3}, 3, 3},
        KeyCase{"TypeAheadWrapsAround", {Press(Qt::Key_End), Type("a")}, {0}, 0, 0},
        KeyCase{"OneLetterAgainStepsToTheNextMatch", {Press(Qt::Key_Home), Type("ddd")}, {6}, 6, 6},
        KeyCase{"AnotherKeyStartsANewSearch", {Press(Qt::Key_Home), Type("d"), Press(Qt::Key_Home), Type("b")}, {1}, 1, 1},
        KeyCase{"TypeAheadWithoutAMatchChangesNothing", {Press(Qt::Key_Home), Press(Qt::Key_Down), Type("zz")}, {1}, 1, 1}),
    CaseName());

// A click fills the fields with row 0 and Down selects row 1: Modify replaced row 1 with a copy
// of row 0 carrying the new password, and row 1's account was lost.
TEST_F(ListMouseAndPages, ModifyAfterDownReplacesTheRowDownSelected)
{
    const std::vector<SSHHostInfo> hosts = Hosts(3);
    WriteStore(hosts);
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        ClickRow(w.list, 0);
        QTest::keyClick(w.list, Qt::Key_Down);
        EXPECT_EQ(w.Fields(), RowOf(hosts[1]));
        w.password->setText("new password");
        w.modify->click();
        const SSHHostInfo modified(hosts[1].hostname(), hosts[1].port(), hosts[1].username(), "new password");
        EXPECT_EQ(Rows(w.list), (std::vector<Row>{RowOf(hosts[0]), RowOf(hosts[2]), RowOf(modified)}));
    });
    EXPECT_EQ(writes_->Take(), 1);
}

// Keys that leave the selection as it was do not take back what the user typed.
TEST_F(ListMouseAndPages, KeysThatKeepTheSelectionKeepTheEditedFields)
{
    const std::vector<SSHHostInfo> hosts = Hosts(3);
    WriteStore(hosts);
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        ClickRow(w.list, 2);
        w.port->setText("2222");
        w.list->setFocus();
        for (Qt::Key key : {Qt::Key_End, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Space, Qt::Key_Left})
            QTest::keyClick(w.list, key);
        EXPECT_EQ(SelectedRows(w.list), std::vector<int>{2});
        EXPECT_EQ(w.Fields(), (std::vector<std::string>{hosts[2].hostname(), "2222", "user2", "pw2"}));
    });
}

// Delete and Modify act on the selected row: it stays in sight, in the inactive selection's
// colour of the palette the desktop gives, while the user types into a field.
TEST_F(ListMouseAndPages, SelectionStaysDrawnWhileAFieldHasTheFocus)
{
    WriteStore(Hosts(3));
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        ClickRow(w.list, 1);
        w.server->setFocus();
        ASSERT_FALSE(w.list->hasFocus());
        const QColor inactive = QApplication::palette(w.list).color(QPalette::Inactive, QPalette::Highlight);
        EXPECT_EQ(w.list->palette().color(QPalette::Inactive, QPalette::Highlight), inactive);
        const QImage picture = w.list->viewport()->grab().toImage();
        // Right in the last cell, clear of its text and of the grid lines.
        const QRect cell = w.list->visualRect(w.list->model()->index(1, 3));
        const QPoint inside(cell.right() - 4, cell.center().y());
        ASSERT_NE(inactive, w.list->palette().color(QPalette::Inactive, QPalette::Base));
        EXPECT_EQ(picture.pixelColor(inside), inactive) << "row 1 is not drawn selected";
        const QRect other = w.list->visualRect(w.list->model()->index(0, 3));
        EXPECT_EQ(picture.pixelColor(QPoint(other.right() - 4, other.center().y())),
                  w.list->palette().color(QPalette::Inactive, QPalette::Base));
    });
}

// 40 rows are more than the list shows at once: Page Down goes to the last row wholly in
// view, then a page further; Page Up comes back the same way.
TEST_F(ListMouseAndPages, PageKeysMoveByWhatTheListShows)
{
    WriteStore(Hosts(40));
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        QTableView* list = w.list;
        const auto wholly_visible = [list](int row) {
            const QRect r = list->visualRect(list->model()->index(row, 0));
            return r.top() >= 0 && r.bottom() < list->viewport()->height();
        };
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_PageDown);
        const std::vector<int> first = SelectedRows(list);
        ASSERT_EQ(first.size(), 1u);
        const int page = first[0];
        ASSERT_GT(page, 1);
        ASSERT_LT(page, 39);
        EXPECT_TRUE(wholly_visible(page));
        EXPECT_FALSE(wholly_visible(page + 1));
        QTest::keyClick(list, Qt::Key_PageDown);
        EXPECT_EQ(SelectedRows(list), std::vector<int>{2 * page});
        EXPECT_TRUE(wholly_visible(2 * page));
        QTest::keyClick(list, Qt::Key_PageUp);
        const std::vector<int> up = SelectedRows(list);
        ASSERT_EQ(up.size(), 1u);
        EXPECT_TRUE(wholly_visible(up[0]));
        EXPECT_FALSE(wholly_visible(up[0] - 1));
        QTest::keyClick(list, Qt::Key_End);
        EXPECT_TRUE(wholly_visible(39));
        EXPECT_EQ(SelectedRows(list), std::vector<int>{39});
    });
}

// A press on one row dragged to another selected both, while the fields showed the first
// and Modify, finding two rows selected, did nothing.
TEST_F(ListMouseAndPages, PressDraggedToAnotherRowSelectsThePressedRowOnly)
{
    const std::vector<SSHHostInfo> hosts = Hosts(4);
    WriteStore(hosts);
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        QWidget* viewport = w.list->viewport();
        const QPoint from = w.list->visualRect(w.list->model()->index(1, 0)).center();
        const QPoint over = w.list->visualRect(w.list->model()->index(2, 1)).center();
        const QPoint to = w.list->visualRect(w.list->model()->index(3, 2)).center();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(viewport, over);
        QTest::mouseMove(viewport, to);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
        EXPECT_EQ(SelectedRows(w.list), std::vector<int>{1});
        EXPECT_EQ(w.Fields(), RowOf(hosts[1]));
        w.port->setText("2222");
        w.modify->click();
        const SSHHostInfo modified(hosts[1].hostname(), 2222, hosts[1].username(), hosts[1].password());
        EXPECT_EQ(Rows(w.list), (std::vector<Row>{RowOf(hosts[0]), RowOf(hosts[2]), RowOf(hosts[3]), RowOf(modified)}));
    });
    EXPECT_EQ(writes_->Take(), 1); // Modify saves once
}

// The second press of a double click toggled a Ctrl-clicked row back out of the selection.
TEST_F(ListMouseAndPages, CtrlDoubleClickTogglesItsRowOnce)
{
    const std::vector<SSHHostInfo> hosts = Hosts(3);
    WriteStore(hosts);
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        ClickRow(w.list, 0);
        // As the window system delivers it: a click, then the second press as a double
        // click, then its release.
        QWidget* viewport = w.list->viewport();
        const QPoint at = w.list->visualRect(w.list->model()->index(2, 0)).center();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, at);
        QMouseEvent second(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                           Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(viewport, &second);
        w.server->setText("unchanged");
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ControlModifier, at);
        EXPECT_EQ(SelectedRows(w.list), (std::vector<int>{0, 2}));
        EXPECT_EQ(w.Fields(), (std::vector<std::string>{"unchanged", "24", "user2", "pw2"}))
            << "the release of the double click copied the row again";
    });
}

} // namespace
