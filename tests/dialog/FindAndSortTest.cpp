// Finding (Ctrl+F) and sorting (header clicks) as the user meets them in the dialog: the
// commands act on the account selected in a found or sorted list and on no other, by its place
// in the file; an account added while a find is on shows; the find field's keys; the third
// header click brings back the file's order; neither finding nor sorting writes the file.

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTest>

#include "CaseName.h"
#include "DialogFixture.h"
#include "MarrowfeldDlg.h"

namespace {

// Numeric servers: no prompt about domain names on Modify.
const SSHHostInfo kA("10.0.0.3", 22, "root", "a");
const SSHHostInfo kB("10.0.0.1", 2222, "deploy", "b");
const SSHHostInfo kC("10.0.0.2", 8080, "admin", "c");
const SSHHostInfo kD("10.0.0.4", 23, "deploy", "d");

QLineEdit* FindField(DialogWidgets& w) { return w.dialog->findChild<QLineEdit*>("FindField"); }

// Ctrl+F, then the text typed into the find field.
void Find(DialogWidgets& w, const char* text)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    QLineEdit* field = FindField(w);
    ASSERT_NE(field, nullptr) << "Ctrl+F showed no find field";
    ASSERT_TRUE(field->isVisible());
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(field, QString::fromUtf8(text));
}

void ClickHeader(DialogWidgets& w, int column)
{
    QHeaderView* header = w.list->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

std::string CountText(DialogWidgets& w)
{
    auto* count = w.dialog->findChild<QLabel*>("FindCount");
    return count ? count->text().toStdString() : "<no count>";
}

struct CommandCase {
    const char* name;
    std::function<void(DialogWidgets&)> view; // finds or sorts
    std::vector<Row> shown;                   // the rows then
    std::vector<int> clicked;                 // rows of the list: a click, then Ctrl-clicks
    std::function<void(DialogWidgets&)> command;
    std::vector<SSHHostInfo> file; // afterwards
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class CommandOnTheView : public DialogTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandOnTheView, ChangesTheAccountSelectedAndNoOther)
{
    const CommandCase& c = GetParam();
    WriteStore({kA, kB, kC, kD});
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        c.view(w);
        ASSERT_EQ(Rows(w.list), c.shown);
        for (std::size_t i = 0; i < c.clicked.size(); ++i)
            ClickRow(w.list, c.clicked[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        c.command(w);
    });
    EXPECT_EQ(writes_->Take(), 1);
    EXPECT_EQ(StoreBytes(), WriteHostArchive(c.file));
    EXPECT_TRUE(boxes_.Shown().empty());
}

void Delete(DialogWidgets& w) { w.remove->click(); }

INSTANTIATE_TEST_SUITE_P(
    Views, CommandOnTheView,
    ::testing::Values(
        CommandCase{"DeleteFound", [](DialogWidgets& w) { Find(w, "DEPLOY"); }, RowsOf({kB, kD}), {1}, Delete,
                    {kA, kB, kC}},
        CommandCase{"ModifyFound", [](DialogWidgets& w) { Find(w, "deploy"); }, RowsOf({kB, kD}), {0},
                    [](DialogWidgets& w) {
                        w.port->setText("2022");
                        w.modify->click();
                    },
                    {kA, kC, kD, {"10.0.0.1", 2022, "deploy", "b"}}},
        CommandCase{"DeleteSortedByServer", [](DialogWidgets& w) { ClickHeader(w, 0); }, RowsOf({kB, kC, kA, kD}), {0},
                    Delete, {kA, kC, kD}},
        CommandCase{"ModifySortedByPortDescending",
                    [](DialogWidgets& w) {
                        ClickHeader(w, 1);
                        ClickHeader(w, 1);
                    },
                    RowsOf({kC, kB, kD, kA}), {2},
                    [](DialogWidgets& w) {
                        w.user->setText("ops");
                        w.modify->click();
                    },
                    {kA, kB, kC, {"10.0.0.4", 23, "ops", "d"}}},
        // Of two selected rows Delete takes the topmost one shown, here not the first in the file.
        CommandCase{"DeleteTheTopmostOfTwo",
                    [](DialogWidgets& w) {
                        ClickHeader(w, 0);
                        ClickHeader(w, 0);
                    },
                    RowsOf({kD, kA, kC, kB}), {2, 0}, Delete, {kA, kB, kC}},
        CommandCase{"DeleteSortedAndFound",
                    [](DialogWidgets& w) {
                        ClickHeader(w, 1);
                        Find(w, "deploy");
                    },
                    RowsOf({kD, kB}), {0}, Delete, {kA, kB, kC}}),
    CaseName());

class FindAndSortTest : public DialogTest {};

// Added while a find is on: shown though it does not match, at the end of the file, until the
// text changes. The count follows.
TEST_F(FindAndSortTest, AnAccountAddedWhileFindingShows)
{
    WriteStore({kA, kB, kC, kD});
    const SSHHostInfo added("10.9.9.9", 22, "nobody", "pw");
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        Find(w, "deplo");
        ASSERT_NE(FindField(w), nullptr);
        EXPECT_EQ(CountText(w), "显示 2 / 4");
        w.SetFields(added.hostname(), "22", added.username(), added.password());
        w.add->click();
        EXPECT_EQ(Rows(w.list), RowsOf({kB, kD, added}));
        EXPECT_EQ(CountText(w), "显示 3 / 5");
        QTest::keyClick(FindField(w), Qt::Key_Y);
        EXPECT_EQ(Rows(w.list), RowsOf({kB, kD}));
        EXPECT_EQ(CountText(w), "显示 2 / 5");
        ClickRow(w.list, 0);
        w.remove->click();
        EXPECT_EQ(Rows(w.list), RowsOf({kD}));
        EXPECT_EQ(CountText(w), "显示 1 / 4");
    });
    EXPECT_EQ(writes_->Take(), 2);
    EXPECT_EQ(StoreBytes(), WriteHostArchive({kA, kC, kD, added}));
}

// Up and Down in the find field move the list's selection, which fills the fields; Enter only
// gives the focus to the list; Esc there empties and hides the field and gives the focus to the
// list, and only the next Esc ends the dialog.
TEST_F(FindAndSortTest, TheFindFieldsKeys)
{
    WriteStore({kA, kB, kC, kD});
    CMarrowfeldDlg dlg(dir_.path());
    const int result = RunDialog(dlg, [&](DialogWidgets& w) {
        Find(w, "10.0.0");
        QLineEdit* field = FindField(w);
        ASSERT_NE(field, nullptr);
        QTest::keyClick(field, Qt::Key_Down);
        EXPECT_EQ(SelectedRows(w.list), std::vector<int>{0});
        EXPECT_EQ(w.Fields(), RowOf(kA));
        QTest::keyClick(field, Qt::Key_Down);
        QTest::keyClick(field, Qt::Key_Down);
        QTest::keyClick(field, Qt::Key_Up);
        EXPECT_EQ(SelectedRows(w.list), std::vector<int>{1});
        EXPECT_EQ(w.Fields(), RowOf(kB));
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->text(), QStringLiteral("10.0.0"));

        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(w.dialog->isVisible());
        EXPECT_TRUE(w.list->hasFocus());

        QTest::keyClick(w.list, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(field->hasFocus());
        QTest::keyClicks(field, "deploy"); // replaces the selected text
        EXPECT_EQ(Rows(w.list), RowsOf({kB, kD}));
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_TRUE(w.dialog->isVisible());
        EXPECT_FALSE(field->isVisible());
        EXPECT_TRUE(field->text().isEmpty());
        EXPECT_TRUE(w.list->hasFocus());
        EXPECT_EQ(Rows(w.list), RowsOf({kA, kB, kC, kD}));
        QTest::keyClick(w.list, Qt::Key_Escape);
        EXPECT_FALSE(w.dialog->isVisible());
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(writes_->Take(), 0);
}

// The first click on a header sorts by its column, the second the other way round, the third
// brings back the file's order; the header shows the sort while there is one. The file is
// never written.
TEST_F(FindAndSortTest, TheThirdHeaderClickBringsBackTheFilesOrder)
{
    WriteStore({kA, kB, kC, kD});
    const std::string before = StoreBytes();
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        QHeaderView* header = w.list->horizontalHeader();
        ClickRow(w.list, 2);
        ClickHeader(w, 1);
        EXPECT_EQ(Rows(w.list), RowsOf({kA, kD, kB, kC}));
        EXPECT_EQ(header->sortIndicatorSection(), 1);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
        EXPECT_EQ(SelectedRows(w.list), std::vector<int>{3}) << "the selection stays with its account";
        ClickHeader(w, 1);
        EXPECT_EQ(Rows(w.list), RowsOf({kC, kB, kD, kA}));
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
        ClickHeader(w, 1);
        EXPECT_EQ(Rows(w.list), RowsOf({kA, kB, kC, kD}));
        EXPECT_EQ(header->sortIndicatorSection(), -1);
        EXPECT_EQ(w.Fields(), RowOf(kC));
    });
    EXPECT_EQ(writes_->Take(), 0);
    EXPECT_EQ(StoreBytes(), before);
}

} // namespace
