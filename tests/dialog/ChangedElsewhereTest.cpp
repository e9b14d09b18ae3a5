// Another program saves private_ssh.xml while the dialog is open: the next command writes
// nothing over it, reads it again, says so in one box and keeps the fields; pressed again, it
// saves on top of what the other program stored. A file that only got new permissions or times
// still holds the same accounts and is saved over at once.

#include <filesystem>

#include <sys/stat.h>

#include "CaseName.h"
#include "DialogFixture.h"
#include "MarrowfeldDlg.h"
#include "SSHHostStore.h"
#include "TypedCommand.h"

namespace {

const char kReloaded[] =
    "帐号文件 private_ssh.xml 已被其他程序修改，列表已重新读取。\n这次更改没有保存，请确认列表后再试一次。";

enum class Elsewhere { OtherStoreSaves, RewrittenInPlace, Removed, Created, PermissionsOnly };

struct ElsewhereCase {
    const char* name;
    Command command;
    Elsewhere what;
};

void PrintTo(const ElsewhereCase& c, std::ostream* os) { *os << c.name; }

class ChangedElsewhere : public DialogTest, public ::testing::WithParamInterface<ElsewhereCase> {};

TEST_P(ChangedElsewhere, NothingIsWrittenOverTheListIsReadAgainAndTheCommandCanBeRepeated)
{
    const ElsewhereCase& c = GetParam();
    const std::vector<SSHHostInfo> initial = c.what == Elsewhere::Created ? std::vector<SSHHostInfo>{} : Hosts(3);
    std::vector<SSHHostInfo> other = initial; // what the file holds after the change elsewhere
    switch (c.what) {
    case Elsewhere::OtherStoreSaves:
    case Elsewhere::Created:
        other.emplace_back("9.9.9.9", 99, "other", "other password");
        break;
    case Elsewhere::RewrittenInPlace: // a password of the same length: the size stays
        other[1] = SSHHostInfo(other[1].hostname(), other[1].port(), other[1].username(), "PW1");
        break;
    case Elsewhere::Removed:
        other.clear();
        break;
    case Elsewhere::PermissionsOnly:
        break;
    }
    const bool conflict = c.what != Elsewhere::PermissionsOnly;
    const std::vector<SSHHostInfo> expected = ListAfter(c.command, other);
    const std::vector<std::string> fields = FieldsAfter(c.command, initial);

    if (!initial.empty())
        WriteStore(initial);
    if (conflict)
        boxes_.Answer(QMessageBox::Ok);
    StoreDialog dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        switch (c.what) {
        case Elsewhere::OtherStoreSaves:
        case Elsewhere::Created: {
            SSHHostStore store;
            store.LoadHosts();
            store.host_list_ = other;
            ASSERT_TRUE(store.SaveHosts());
            break;
        }
        case Elsewhere::RewrittenInPlace: // at once: the file's times need not show it, its bytes do
            WriteBytes(dir_.File("private_ssh.xml"), WriteHostArchive(other));
            break;
        case Elsewhere::Removed:
            std::filesystem::remove(dir_.File("private_ssh.xml"));
            break;
        case Elsewhere::PermissionsOnly:
            ASSERT_EQ(::chmod(dir_.File("private_ssh.xml").c_str(), 0640), 0);
            break;
        }
        writes_->Take();
        const std::string elsewhere = StoreExists() ? StoreBytes() : std::string();
        PrepareCommand(w, c.command)->click();
        if (conflict) {
            EXPECT_EQ(boxes_.Shown(), std::vector<Box>{DialogWarning(kReloaded)});
            EXPECT_EQ(writes_->Take(), 0) << "nothing is written over the other program's file";
            EXPECT_EQ(StoreExists() ? StoreBytes() : std::string(), elsewhere);
            EXPECT_EQ(dlg.store_->host_list_, other);
            EXPECT_EQ(Rows(w.list), RowsOf(other));
            EXPECT_TRUE(SelectedRows(w.list).empty());
            EXPECT_EQ(w.Fields(), fields);
            EXPECT_TRUE(w.dialog->isVisible());
            // Again, on the list read now. A click on a row copies it into the fields, so
            // Modify's new values are typed again after it.
            PrepareCommand(w, c.command)->click();
        }
        EXPECT_EQ(boxes_.Shown().size(), conflict ? 1u : 0u);
        EXPECT_EQ(Rows(w.list), RowsOf(expected));
        EXPECT_EQ(w.Fields(), fields);
    });
    EXPECT_EQ(writes_->Take(), 1);
    EXPECT_EQ(StoreBytes(), WriteHostArchive(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedElsewhere,
    ::testing::Values(ElsewhereCase{"OtherStoreSavesAdd", Command::Add, Elsewhere::OtherStoreSaves},
                      ElsewhereCase{"OtherStoreSavesDelete", Command::Delete, Elsewhere::OtherStoreSaves},
                      ElsewhereCase{"OtherStoreSavesModify", Command::Modify, Elsewhere::OtherStoreSaves},
                      ElsewhereCase{"RewrittenInPlaceAdd", Command::Add, Elsewhere::RewrittenInPlace},
                      ElsewhereCase{"RemovedAdd", Command::Add, Elsewhere::Removed},
                      ElsewhereCase{"CreatedAdd", Command::Add, Elsewhere::Created},
                      ElsewhereCase{"PermissionsOnlyAdd", Command::Add, Elsewhere::PermissionsOnly},
                      ElsewhereCase{"PermissionsOnlyModify", Command::Modify, Elsewhere::PermissionsOnly}),
    CaseName());

// A file damaged elsewhere cannot be read again: the user is told, the list stays, and the
// file is never written over, however often the command is pressed; once it is mended the
// list is read again and the command saves.
class DamagedElsewhere : public DialogTest {};

TEST_F(DamagedElsewhere, ADamagedFileIsReportedAndNeverWrittenOver)
{
    const std::vector<SSHHostInfo> initial = Hosts(2);
    WriteStore(initial);
    boxes_.Answer(QMessageBox::Ok);
    boxes_.Answer(QMessageBox::Ok);
    boxes_.Answer(QMessageBox::Ok);
    StoreDialog dlg(dir_.path());
    const std::string damaged = "not an archive\n";
    std::vector<SSHHostInfo> mended = initial;
    mended.emplace_back("9.9.9.9", 99, "other", "other password");
    const std::string prefix = "帐号文件 private_ssh.xml 已被其他程序修改，但无法重新读取：";
    const std::string tail = "\n这次更改没有保存，该文件也没有被覆盖。修复该文件后可以再试一次。";
    RunDialog(dlg, [&](DialogWidgets& w) {
        WriteBytes(dir_.File("private_ssh.xml"), damaged);
        writes_->Take();
        w.SetFields("1.2.3.4", "2200", "u", "p");
        for (int press = 0; press < 2; ++press) {
            w.add->click();
            const std::vector<Box> shown = boxes_.Shown();
            ASSERT_EQ(shown.size(), static_cast<std::size_t>(press + 1));
            const std::string& text = shown[press].text;
            EXPECT_EQ(text.substr(0, prefix.size()), prefix);
            EXPECT_GT(text.size(), prefix.size() + tail.size()) << "the reason is missing: " << text;
            EXPECT_EQ(text.substr(text.size() - std::min(text.size(), tail.size())), tail);
            EXPECT_EQ(shown[press], DialogError(text)) << "an error box of the dialog";
            EXPECT_EQ(StoreBytes(), damaged);
            EXPECT_EQ(dlg.store_->host_list_, initial);
            EXPECT_EQ(Rows(w.list), RowsOf(initial));
            EXPECT_EQ(w.Fields(), (std::vector<std::string>{"1.2.3.4", "2200", "u", "p"}));
            EXPECT_TRUE(w.dialog->isVisible());
        }
        WriteBytes(dir_.File("private_ssh.xml"), WriteHostArchive(mended));
        writes_->Take();
        w.add->click();
        ASSERT_EQ(boxes_.Shown().size(), 3u);
        EXPECT_EQ(boxes_.Shown()[2], DialogWarning(kReloaded));
        EXPECT_EQ(Rows(w.list), RowsOf(mended));
        w.add->click();
        EXPECT_EQ(boxes_.Shown().size(), 3u);
    });
    mended.emplace_back("1.2.3.4", 2200, "u", "p");
    EXPECT_EQ(writes_->Take(), 1);
    EXPECT_EQ(StoreBytes(), WriteHostArchive(mended));
}

} // namespace
