// Undo and redo of the commands: each is an ordinary change of the file, one save, by the
// records' places in the file whatever the list shows; an undone Delete puts the account back
// where it was in the file, an undone Modify the old account at its old place; a redo writes
// what the command wrote. A change that cannot be saved leaves the history as it was; the file
// read again ends it. In an edit field Ctrl+Z undoes the typing, not a command.

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTest>

#include "CaseName.h"
#include "DialogFixture.h"
#include "MarrowfeldDlg.h"
#include "SSHHostStore.h"
#include "TypedCommand.h"

namespace {

const std::string kReloaded =
    "帐号文件 private_ssh.xml 已被其他程序修改，列表已重新读取。\n这次更改没有保存，请确认列表后再试一次。";

std::string Status(DialogWidgets& w)
{
    return w.dialog->findChild<QLabel*>("IDC_STATUS_TEXT")->text().toStdString();
}

// The keys as a person presses them, on the list, which has the focus after a click on a row.
void Undo(DialogWidgets& w) { QTest::keyClick(w.list, Qt::Key_Z, Qt::ControlModifier); }
void Redo(DialogWidgets& w) { QTest::keyClick(w.list, Qt::Key_Y, Qt::ControlModifier); }
void RedoShiftZ(DialogWidgets& w) { QTest::keyClick(w.list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

// The list's context menu action by its name ("撤销" or "重做", then what it undoes).
QAction* MenuAction(DialogWidgets& w, const QString& name)
{
    for (QAction* action : w.list->actions())
        if (action->text().startsWith(name))
            return action;
    return nullptr;
}

struct UndoCase {
    const char* name;
    Command command;
    const char* what;                  // as the status line names it
    std::vector<int> selectedAfterUndo; // the account put back, selected
};

void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

class UndoRedo : public DialogTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoRedo, WritesTheFileAsItWasAndAsTheCommandWroteIt)
{
    const UndoCase& c = GetParam();
    const std::vector<SSHHostInfo> initial = Hosts(4);
    WriteStore(initial);
    const std::string before = StoreBytes();
    const std::string what = c.what;
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        EXPECT_EQ(Status(w), "");
        EXPECT_FALSE(MenuAction(w, "撤销")->isEnabled());
        PrepareCommand(w, c.command)->click();
        ASSERT_EQ(writes_->Take(), 1);
        const std::string after = StoreBytes();
        ASSERT_EQ(after, WriteHostArchive(ListAfter(c.command, initial)));
        EXPECT_EQ(Status(w), "已" + what + "（Ctrl+Z 撤销）");
        EXPECT_EQ(MenuAction(w, "撤销")->text().toStdString(), "撤销 " + what);

        Undo(w);
        EXPECT_EQ(writes_->Take(), 1);
        EXPECT_TRUE(StoreBytes() == before) << "the file as it was";
        EXPECT_EQ(Rows(w.list), RowsOf(initial));
        EXPECT_EQ(SelectedRows(w.list), c.selectedAfterUndo);
        EXPECT_EQ(Status(w), "已撤销：" + what + "（Ctrl+Y 重做）");
        EXPECT_FALSE(MenuAction(w, "撤销")->isEnabled());
        Undo(w);
        EXPECT_EQ(writes_->Take(), 0) << "nothing more to undo";

        (c.command == Command::Delete ? RedoShiftZ : Redo)(w);
        EXPECT_EQ(writes_->Take(), 1);
        EXPECT_TRUE(StoreBytes() == after) << "the file as the command wrote it";
        EXPECT_EQ(Rows(w.list), RowsOf(ListAfter(c.command, initial)));
        EXPECT_EQ(Status(w), "已重做：" + what + "（Ctrl+Z 撤销）");
        Redo(w);
        EXPECT_EQ(writes_->Take(), 0) << "nothing more to redo";

        // From the list's context menu, as from the keys.
        MenuAction(w, "撤销")->trigger();
        EXPECT_EQ(writes_->Take(), 1);
        EXPECT_TRUE(StoreBytes() == before);
    });
    EXPECT_TRUE(boxes_.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, UndoRedo,
                         ::testing::Values(UndoCase{"Add", Command::Add, "添加 1 个帐号", {}},
                                           UndoCase{"Delete", Command::Delete, "删除 1 个帐号", {1}},
                                           UndoCase{"Modify", Command::Modify, "修改 1 个帐号", {1}}),
                         CaseName());

class UndoTest : public DialogTest {};

// Several levels, in a list sorted by server the other way round and then narrowed by a find:
// each undo puts back the file as it was before its command, by the accounts' places in the
// file, not by the rows shown.
TEST_F(UndoTest, ManyLevelsInASortedAndFoundListGoByThePlacesInTheFile)
{
    const std::vector<SSHHostInfo> initial = {{"10.0.0.3", 22, "root", "a"}, {"10.0.0.1", 2222, "deploy", "b"},
                                              {"10.0.0.2", 8080, "admin", "c"}, {"10.0.0.4", 23, "deploy", "d"}};
    WriteStore(initial);
    std::vector<std::string> files = {StoreBytes()};
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        QHeaderView* header = w.list->horizontalHeader();
        const QPoint server(header->sectionViewportPosition(0) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, server);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, server);
        ASSERT_EQ(Rows(w.list), RowsOf({initial[3], initial[0], initial[2], initial[1]}));

        ClickRow(w.list, 1); // 10.0.0.3, the first in the file
        w.remove->click();
        files.push_back(StoreBytes());
        ClickRow(w.list, 1); // 10.0.0.2, now the second in the file
        w.port->setText("8081");
        w.modify->click();
        files.push_back(StoreBytes());
        QTest::keyClick(w.list, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "deploy");
        ClickRow(w.list, 0); // 10.0.0.4
        w.remove->click();
        files.push_back(StoreBytes());
        ASSERT_EQ(files[3], WriteHostArchive({initial[1], {"10.0.0.2", 8081, "admin", "c"}}));
        EXPECT_EQ(writes_->Take(), 3);

        for (int level = 3; level > 0; --level) {
            Undo(w);
            EXPECT_TRUE(StoreBytes() == files[level - 1]) << "undo " << 4 - level;
        }
        EXPECT_EQ(writes_->Take(), 3);
        // The accounts put back do not hold "deploy": shown all the same while the find is on, in
        // their places in the sort, the last one put back selected.
        EXPECT_EQ(Rows(w.list), RowsOf({initial[3], initial[0], initial[2], initial[1]}));
        EXPECT_EQ(SelectedRows(w.list), std::vector<int>{1});
        for (int level = 1; level <= 3; ++level) {
            Redo(w);
            EXPECT_TRUE(StoreBytes() == files[level]) << "redo " << level;
        }
        EXPECT_EQ(writes_->Take(), 3);
    });
    EXPECT_TRUE(boxes_.Shown().empty());
}

// An undo and a redo that cannot be saved (every write of the process cut short) say why in the
// one box, change neither the file nor the list, and can be pressed again once the cause is
// gone; a command that cannot be saved does not enter the history.
TEST_F(UndoTest, AChangeThatIsNotSavedLeavesTheHistoryAsItWas)
{
    const std::vector<SSHHostInfo> initial = Hosts(3);
    WriteStore(initial);
    const std::string before = StoreBytes();
    const std::vector<SSHHostInfo> deleted = ListAfter(Command::Delete, initial);
    const Box failed = DialogError("无法保存帐号文件 private_ssh.xml：文件超出了允许的大小。\n"
                                   "这次更改没有保存，列表仍是文件中的内容。排除原因后可以再试一次。");
    for (int i = 0; i < 3; ++i)
        boxes_.Answer(QMessageBox::Ok);
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        PrepareCommand(w, Command::Delete)->click();
        const std::string afterDelete = StoreBytes();
        writes_->Take();
        const auto failing = [&](const char* what, const std::function<void()>& press,
                                 const std::vector<SSHHostInfo>& shown, const std::string& file) {
            SCOPED_TRACE(what);
            const std::size_t boxes = boxes_.Shown().size();
            const std::string status = Status(w);
            {
                FileSizeLimit limit;
                press();
            }
            ASSERT_EQ(boxes_.Shown().size(), boxes + 1);
            EXPECT_EQ(boxes_.Shown().back(), failed);
            EXPECT_EQ(writes_->Take(), 0);
            EXPECT_TRUE(StoreBytes() == file);
            EXPECT_EQ(Rows(w.list), RowsOf(shown));
            EXPECT_EQ(Status(w), status) << "the last change is still the one named";
        };
        failing("undo", [&] { Undo(w); }, deleted, afterDelete);
        Undo(w);
        EXPECT_EQ(writes_->Take(), 1) << "the same undo, once it can be saved";
        EXPECT_TRUE(StoreBytes() == before);

        failing("redo", [&] { Redo(w); }, initial, before);
        Redo(w);
        EXPECT_EQ(writes_->Take(), 1);
        EXPECT_TRUE(StoreBytes() == afterDelete);

        // A Modify that is not saved: the Delete is still the change to undo.
        failing("a command", [&] { PrepareCommand(w, Command::Modify)->click(); }, deleted, afterDelete);
        Undo(w);
        EXPECT_EQ(writes_->Take(), 1);
        EXPECT_TRUE(StoreBytes() == before) << "the Delete undone";
    });
}

// Another program saved the file: an undo writes nothing over it, the list is read again, and
// the history ends there, with the line below the buttons.
TEST_F(UndoTest, TheFileReadAgainEndsTheHistory)
{
    WriteStore(Hosts(3));
    std::vector<SSHHostInfo> other = Hosts(2);
    other.emplace_back("9.9.9.9", 99, "other", "other password");
    boxes_.Answer(QMessageBox::Ok);
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        PrepareCommand(w, Command::Delete)->click();
        WriteBytes(dir_.File("private_ssh.xml"), WriteHostArchive(other));
        writes_->Take();
        Undo(w);
        EXPECT_EQ(boxes_.Shown(), std::vector<Box>{DialogWarning(kReloaded)});
        EXPECT_EQ(writes_->Take(), 0);
        EXPECT_EQ(Rows(w.list), RowsOf(other));
        EXPECT_EQ(Status(w), "");
        EXPECT_FALSE(MenuAction(w, "撤销")->isEnabled());
        EXPECT_FALSE(MenuAction(w, "重做")->isEnabled());
        Undo(w);
        Redo(w);
        EXPECT_EQ(writes_->Take(), 0);
        EXPECT_EQ(boxes_.Shown().size(), 1u);
    });
    EXPECT_TRUE(StoreBytes() == WriteHostArchive(other));
}

// In an edit field Ctrl+Z and Ctrl+Shift+Z are the field's own: they undo and redo the typing,
// and the account change stays; on the list they are the dialog's.
TEST_F(UndoTest, InAFieldTheKeysUndoTheTyping)
{
    WriteStore(Hosts(3));
    CMarrowfeldDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        PrepareCommand(w, Command::Delete)->click();
        const std::string deleted = StoreBytes();
        writes_->Take();
        w.user->setFocus();
        w.user->selectAll();
        QTest::keyClicks(w.user, "typed");
        QTest::keyClick(w.user, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(w.Fields()[2], "user1") << "the typing undone";
        QTest::keyClick(w.user, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(w.Fields()[2], "typed") << "and made again";
        EXPECT_EQ(writes_->Take(), 0);
        EXPECT_TRUE(StoreBytes() == deleted);
        Undo(w);
        EXPECT_EQ(writes_->Take(), 1);
        EXPECT_EQ(Rows(w.list), RowsOf(Hosts(3)));
        EXPECT_EQ(w.Fields()[2], "typed") << "an undo leaves the fields alone";
    });
}

} // namespace
