// Saves that fail, each for a real cause: the user is told why in one box, the store and the
// list stay as the file holds them (with the selection), the fields keep what was typed, the
// dialog stays open, and once the cause is mended the same command saves.

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CaseName.h"
#include "DialogFixture.h"
#include "MarrowfeldDlg.h"
#include "SSHHostStore.h"
#include "TypedCommand.h"

namespace {

class TestDlg : public CMarrowfeldDlg {
public:
    using CMarrowfeldDlg::CMarrowfeldDlg;
    using CMarrowfeldDlg::store_;
};

// Root writes to read-only files all the same, so as root the test runs again in a child
// that has dropped to nobody. The binary is copied where nobody can run it, because the
// build directory may sit below a directory that only root may enter.
void RunAsNobody(const std::string& testName)
{
    ScratchDir exeDir(ScratchDir::Enter::No);
    ASSERT_EQ(::chmod(exeDir.path().c_str(), 0755), 0);
    const std::string exe = exeDir.File("dialog_tests");
    std::filesystem::copy_file("/proc/self/exe", exe);
    ASSERT_EQ(::chmod(exe.c_str(), 0755), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string filter = "--gtest_filter=" + testName;
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(125);
        ::setenv("HOME", "/tmp", 1);
        ::unsetenv("XDG_RUNTIME_DIR");
        ::execl(exe.c_str(), exe.c_str(), filter.c_str(), static_cast<char*>(nullptr));
        ::_exit(126);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged run died";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged run of " << testName << " failed (output above)";
}

std::string CurrentTestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

std::string FailureText(const std::string& reason)
{
    return "无法保存帐号文件 private_ssh.xml：" + reason +
           "。\n这次更改没有保存，列表仍是文件中的内容。排除原因后可以再试一次。";
}

// A link that leads to nothing readable: the file may hold accounts, and is never replaced.
std::string UnreadableText(const std::string& reason)
{
    return "无法保存帐号文件 private_ssh.xml：该文件存在，但是无法读取（" + reason +
           "）。\n为了不覆盖其中的帐号，这次更改没有保存。排除原因后可以再试一次。";
}

// A small file system mounted over a directory while it lives (root only).
class SmallDisk {
public:
    explicit SmallDisk(const std::string& path) : path_(path)
    {
        mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k,mode=0777") == 0;
        EXPECT_TRUE(mounted_) << "mount tmpfs on " << path << ": " << std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (mounted_) {
            EXPECT_EQ(::umount2(path_.c_str(), MNT_DETACH), 0) << std::strerror(errno);
        }
    }
    void Grow() { EXPECT_EQ(::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT, "size=1m"), 0) << std::strerror(errno); }
    bool mounted() const { return mounted_; }

private:
    std::string path_;
    bool mounted_ = false;
};

enum class Fault { ReadOnlyFile, FileSizeLimit, FullDisk, LinkLoop, LinkOfAnotherUser };

struct FailureCase {
    const char* name;
    Command command;
    Fault fault;
    const char* reason; // the words after the colon
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class SaveFailure : public DialogTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SaveFailure, SaysWhyKeepsListFileAndFieldsAndSavesOnceMended)
{
    const FailureCase& c = GetParam();
    if (c.fault == Fault::ReadOnlyFile && ::geteuid() == 0) {
        RunAsNobody(CurrentTestName());
        return;
    }
    std::unique_ptr<SmallDisk> disk;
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
        disk = std::make_unique<SmallDisk>(dir_.path());
        ASSERT_TRUE(disk->mounted());
        writes_ = std::make_unique<FileWriteCounter>(dir_.path());
        for (SSHHostInfo& host : initial)
            host = SSHHostInfo(host.hostname(), host.port(), host.username(), std::string(12000, 'x'));
        WriteStore(initial);
        break;
    case Fault::LinkLoop:
        initial.clear();
        std::filesystem::create_symlink("private_ssh.xml", dir_.File("private_ssh.xml"));
        writes_->Take(); // making the link is no save
        break;
    case Fault::LinkOfAnotherUser:
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can give a link to another user";
        initial.clear();
        std::filesystem::create_symlink("elsewhere.xml", dir_.File("private_ssh.xml"));
        ASSERT_EQ(::lchown(dir_.File("private_ssh.xml").c_str(), 65534, 65534), 0) << std::strerror(errno);
        writes_->Take();
        break;
    }
    const bool link = c.fault == Fault::LinkLoop || c.fault == Fault::LinkOfAnotherUser;
    const std::string before = link ? std::string() : StoreBytes();
    const std::vector<SSHHostInfo> expected = ListAfter(c.command, initial);
    std::vector<Row> initialRows;
    for (const SSHHostInfo& host : initial)
        initialRows.push_back(RowOf(host));
    const std::vector<int> selection = c.command == Command::Add ? std::vector<int>{} : std::vector<int>{1};
    const std::vector<std::string> fields = FieldsAfter(c.command, initial);

    boxes_.Answer(QMessageBox::Ok);
    TestDlg dlg(dir_.path());
    RunDialog(dlg, [&](DialogWidgets& w) {
        QPushButton* button = PrepareCommand(w, c.command);
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (c.fault == Fault::FileSizeLimit)
                limit = std::make_unique<FileSizeLimit>();
            button->click();
        }
        EXPECT_EQ(boxes_.Shown(), std::vector<Box>{DialogError(link ? UnreadableText(c.reason) : FailureText(c.reason))});
        EXPECT_EQ(dlg.store_->host_list_, initial);
        EXPECT_EQ(Rows(w.list), initialRows);
        EXPECT_EQ(SelectedRows(w.list), selection) << "the command can be pressed again as it was";
        EXPECT_EQ(w.Fields(), fields);
        EXPECT_TRUE(w.dialog->isVisible());
        EXPECT_EQ(writes_->Take(), 0);
        if (link) {
            EXPECT_TRUE(std::filesystem::is_symlink(dir_.File("private_ssh.xml")));
            EXPECT_FALSE(std::filesystem::exists(dir_.File("elsewhere.xml"))) << "written through the link";
        }
        else
            EXPECT_EQ(StoreBytes(), before);

        switch (c.fault) {
        case Fault::ReadOnlyFile:
            ASSERT_EQ(::chmod(dir_.File("private_ssh.xml").c_str(), 0644), 0);
            break;
        case Fault::FileSizeLimit:
            break; // lifted above
        case Fault::FullDisk:
            disk->Grow();
            break;
        case Fault::LinkLoop:
        case Fault::LinkOfAnotherUser:
            std::filesystem::remove(dir_.File("private_ssh.xml"));
            break;
        }
        button->click();
        std::vector<Row> expectedRows;
        for (const SSHHostInfo& host : expected)
            expectedRows.push_back(RowOf(host));
        EXPECT_EQ(Rows(w.list), expectedRows);
        EXPECT_EQ(boxes_.Shown().size(), 1u) << "no box once the cause is mended";
    });
    EXPECT_EQ(writes_->Take(), 1);
    EXPECT_EQ(StoreBytes(), WriteHostArchive(expected));
}

const char kNoPermission[] = "没有写入该文件或其所在目录的权限";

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
                                  "它是属于其他用户的符号链接，程序不会跟随它"}),
    CaseName());

} // namespace
