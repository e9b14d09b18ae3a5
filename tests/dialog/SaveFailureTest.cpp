// Saves that fail, each for a real cause: the user is told why in one box, the store and the
// list stay as the file holds them (with the selection), the fields keep what was typed, the
// dialog stays open, and once the cause is mended the same command saves.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "AsUser.h"
#include "Holder.h"
#include "SaveLock.h"
#include "CaseName.h"
#include "DialogFixture.h"
#include "MarrowfeldDlg.h"
#include "SSHHostStore.h"
#include "TypedCommand.h"

namespace {

// Builds the text of the single error box: a fixed sentence naming private_ssh.xml, the case's
// reason, then fixed closing sentences.
std::string FailureText(const std::string& reason)
{
    return "无法保存帐号文件 private_ssh.xml：" + reason +
           "。\n这次更改没有保存，列表仍是文件中的内容。排除原因后可以再试一次。";
}

// Each fault is set up before the dialog opens, or, for FileSizeLimit and DirectoryMoved, only
// around the first click, and is mended before the second click.
enum class Fault { ReadOnlyFile, FileSizeLimit, FullDisk, LinkLoop, LinkOfAnotherUser, DirectoryMoved, AnotherCopySaving };

struct FailureCase {
    const char* name;
    Command command;
    Fault fault;
    const char* reason; // the words after the colon
};

// Makes gtest print a case by its name instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class SaveFailure : public DialogTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SaveFailure, SaysWhyKeepsListFileAndFieldsAndSavesOnceMended)
{
    const FailureCase& c = GetParam();
    // Root ignores the read-only mode, so the test reruns itself as kNobody and this run ends
    // here.
    if (c.fault == Fault::ReadOnlyFile && ::geteuid() == 0) {
        RerunCurrentTestAs(kNobody); // root writes to read-only files all the same
        return;
    }
    std::unique_ptr<TmpfsMount> disk;
    std::optional<Holder> anotherCopy;
    std::vector<SSHHostInfo> initial = Hosts(3);
    switch (c.fault) {
    case Fault::ReadOnlyFile:
        WriteStore(initial);
        ASSERT_EQ(::chmod(dir_.File("private_ssh.xml").c_str(), 0444), 0);
        break;
    case Fault::FileSizeLimit:
        WriteStore(initial);
        break;
    case Fault::FullDisk:
        // Two files of 36 KB do not fit: the new one cannot be written beside the old.
        disk = std::make_unique<TmpfsMount>("64k", dir_.path());
        // The write counter is made anew after the mount, so it watches the tmpfs now on the
        // directory.
        writes_ = std::make_unique<FileWriteCounter>(dir_.path());
        for (SSHHostInfo& host : initial)
            host = SSHHostInfo(host.hostname(), host.port(), host.username(), std::string(12000, 'x'));
        WriteStore(initial);
        break;
    case Fault::LinkLoop:
        initial.clear();
        // A link naming itself cannot be opened, so the store is unreadable at start and the list
        // begins empty.
        std::filesystem::create_symlink("private_ssh.xml", dir_.File("private_ssh.xml"));
        writes_->Take(); // making the link is no save
        break;
    case Fault::LinkOfAnotherUser:
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can give a link to another user";
        initial.clear();
        std::filesystem::create_symlink("elsewhere.xml", dir_.File("private_ssh.xml"));
        // lchown changes the owner of the link itself, whose target does not exist.
        ASSERT_EQ(::lchown(dir_.File("private_ssh.xml").c_str(), 65534, 65534), 0) << std::strerror(errno);
        writes_->Take();
        break;
    case Fault::DirectoryMoved: // once the dialog works in it
        WriteStore(initial);
        break;
    case Fault::AnotherCopySaving: {
        WriteStore(initial);
        struct stat directory;
        ASSERT_EQ(::stat(dir_.path().c_str(), &directory), 0);
        // The lock is taken on the directory identified by its stat result and, being static,
        // outlives the lambda's return; resetting anotherCopy before the second click lets the
        // save go ahead.
        anotherCopy.emplace(::geteuid(), [directory] {
            static SaveLock lock; // its save on its way until it ends
            return !lock.Acquire(directory);
        });
        break;
    }
    }
    // With either link the store was unreadable at start, so the list starts empty and there are
    // no file bytes to compare.
    const bool link = c.fault == Fault::LinkLoop || c.fault == Fault::LinkOfAnotherUser;
    const std::string before = link ? std::string() : StoreBytes();
    // expected is the list after the command succeeds; it is checked only after the cause is
    // mended.
    const std::vector<SSHHostInfo> expected = ListAfter(c.command, initial);
    std::vector<Row> initialRows;
    for (const SSHHostInfo& host : initial)
        initialRows.push_back(RowOf(host));
    // Delete and Modify act on the second row, which stays selected after the failure; Add leaves
    // nothing selected.
    const std::vector<int> selection = c.command == Command::Add ? std::vector<int>{} : std::vector<int>{1};
    const std::vector<std::string> fields = FieldsAfter(c.command, initial);

    // A link case shows the unreadable-at-start box first and then the not-saved box; every other
    // case shows only the failure box. One Ok is queued per box.
    std::vector<Box> shown;
    if (link) {
        boxes_.Answer(QMessageBox::Ok);
        shown.push_back(UnreadableAtStartError(c.reason));
    }
    shown.push_back(link ? UnreadableNotSavedError(c.reason) : DialogError(FailureText(c.reason)));
    boxes_.Answer(QMessageBox::Ok);
    StoreDialog dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        QPushButton* button = PrepareCommand(w, c.command);
        {
            // The limit exists only in this block, so it covers the first click alone and is gone
            // before the retry.
            std::unique_ptr<FileSizeLimit> limit;
            if (c.fault == Fault::FileSizeLimit)
                limit = std::make_unique<FileSizeLimit>();
            // The directory is away only while the click runs and is moved back right after it.
            if (c.fault == Fault::DirectoryMoved)
                std::filesystem::rename(dir_.path(), dir_.path() + "-moved");
            button->click();
            if (c.fault == Fault::DirectoryMoved)
                std::filesystem::rename(dir_.path() + "-moved", dir_.path());
        }
        // After the failed save the store, list, selection, fields and open dialog are all as
        // before, and nothing was written.
        EXPECT_EQ(boxes_.Shown(), shown);
        EXPECT_EQ(dlg.store_->host_list_, initial);
        EXPECT_EQ(Rows(w.list), initialRows);
        EXPECT_EQ(SelectedRows(w.list), selection) << "the command can be pressed again as it was";
        EXPECT_EQ(w.Fields(), fields);
        EXPECT_TRUE(w.dialog->isVisible());
        // Take returns the writes since the previous Take, so the single write expected at the end
        // is the retry's.
        EXPECT_EQ(writes_->Take(), 0);
        if (link) {
            EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("private_ssh.xml")));
            // elsewhere.xml appearing would mean the save followed the other user's link.
            EXPECT_FALSE(std::filesystem::exists(dir_.File("elsewhere.xml"))) << "written through the link";
        }
        else
            EXPECT_EQ(StoreBytes(), before);

        // Each cause is mended before the same button is clicked again.
        switch (c.fault) {
        case Fault::ReadOnlyFile:
            ASSERT_EQ(::chmod(dir_.File("private_ssh.xml").c_str(), 0644), 0);
            break;
        case Fault::FileSizeLimit:
            break; // lifted above
        case Fault::FullDisk:
            // 1 MB leaves room for the new file beside the old one.
            disk->Resize("1m");
            break;
        case Fault::LinkLoop:
        case Fault::LinkOfAnotherUser:
            // With the link gone, the retry writes an ordinary file.
            std::filesystem::remove(dir_.File("private_ssh.xml"));
            break;
        case Fault::DirectoryMoved:
            break; // back in place above
        case Fault::AnotherCopySaving:
            anotherCopy.reset();
            break;
        }
        // Fields and selection are unchanged, so this click repeats the same command.
        button->click();
        std::vector<Row> expectedRows;
        for (const SSHHostInfo& host : expected)
            expectedRows.push_back(RowOf(host));
        EXPECT_EQ(Rows(w.list), expectedRows);
        // The list shown is unchanged, so the mended save added no box.
        EXPECT_EQ(boxes_.Shown(), shown) << "no box once the cause is mended";
    });
    // Exactly one write, and the file holds the archive of the expected list byte for byte.
    EXPECT_EQ(writes_->Take(), 1);
    EXPECT_EQ(StoreBytes(), WriteHostArchive(expected));
}

const char kNoPermission[] = "没有写入该文件或其所在目录的权限";

// Ten cases cover all seven faults; read-only runs with all three commands and the size limit with
// Add and Modify.
INSTANTIATE_TEST_SUITE_P(
    Faults, SaveFailure,
    ::testing::Values(FailureCase{"ReadOnlyFileAdd", Command::Add, Fault::ReadOnlyFile, kNoPermission},
                      FailureCase{"ReadOnlyFileDelete", Command::Delete, Fault::ReadOnlyFile, kNoPermission},
                      FailureCase{"ReadOnlyFileModify", Command::Modify, Fault::ReadOnlyFile, kNoPermission},
                      FailureCase{"FileSizeLimitAdd", Command::Add, Fault::FileSizeLimit, "文件超出了允许的大小"},
                      FailureCase{"FileSizeLimitModify", Command::Modify, Fault::FileSizeLimit, "文件超出了允许的大小"},
                      FailureCase{"FullDiskAdd", Command::Add, Fault::FullDisk, "磁盘空间不足"},
                      FailureCase{"LinkLoopAdd", Command::Add, Fault::LinkLoop,
                                  "它是一个循环的符号链接，不能跟随"},
                      FailureCase{"LinkOfAnotherUserAdd", Command::Add, Fault::LinkOfAnotherUser,
                                  "它是属于其他用户的符号链接，程序不会跟随它"},
                      // Saves went into the moved directory and were reported saved.
                      FailureCase{"DirectoryMovedAdd", Command::Add, Fault::DirectoryMoved,
                                  "程序启动时指定的目录已被移动、改名或删除，程序不会保存到其他位置"},
                      FailureCase{"AnotherCopySavingModify", Command::Modify, Fault::AnotherCopySaving,
                                  "本程序的另一个副本正在保存它，等待片刻后仍未完成"}),
    CaseName());

} // namespace
