// Saves that fail: a read-only file (the change shows, nothing is said) and a save that
// throws (the command ends before the refresh).

#include <filesystem>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DialogFixture.h"
#include "MarrowfeldDlg.h"
#include "SSHHostStore.h"

namespace {

class TestDlg : public CMarrowfeldDlg {
public:
    using CMarrowfeldDlg::m_store;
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

class SaveFailureTest : public DialogTest {};

TEST_F(SaveFailureTest, ReadOnlyFileAddStillShowsTheRowAndSaysNothing)
{
    if (::geteuid() == 0) {
        RunAsNobody("SaveFailureTest.ReadOnlyFileAddStillShowsTheRowAndSaysNothing");
        return;
    }
    const std::vector<SSHHostInfo> initial = Hosts(2);
    WriteStore(initial);
    ASSERT_EQ(::chmod(dir_.File("private_ssh.xml").c_str(), 0444), 0);
    const std::string before = StoreBytes();
    CMarrowfeldDlg dlg;
    RunDialog(dlg, [&](DialogWidgets& w) {
        w.SetFields("1.2.3.4", "22", "u", "p");
        w.add->click();
        std::vector<Row> expected = {RowOf(initial[0]), RowOf(initial[1]), {"1.2.3.4", "22", "u", "p"}};
        EXPECT_EQ(Rows(w.list), expected);
        EXPECT_TRUE(w.dialog->isVisible());
    });
    EXPECT_TRUE(boxes_.calls.empty());
    EXPECT_EQ(writes_->Take(), 0);
    EXPECT_EQ(StoreBytes(), before);
    EXPECT_EQ(std::filesystem::status(dir_.File("private_ssh.xml")).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

// A file size limit far below the archive's size: writing fails part-way and the save throws.
TEST_F(SaveFailureTest, SaveThatThrowsEndsTheCommandBeforeTheRefresh)
{
    WriteStore(Hosts(2));
    TestDlg dlg;
    RunDialog(dlg, [&](DialogWidgets& w) {
        ClickRow(w.list, 0);
        const FileSizeLimit limit;
        w.SetFields("1.2.3.4", "22", "u", "p");
        EXPECT_ANY_THROW(dlg.OnBnClickedAdd());
        EXPECT_EQ(dlg.m_store->host_list_.size(), 3u) << "the list was replaced before the save";
        EXPECT_EQ(Rows(w.list), (std::vector<Row>{RowOf(Hosts(2)[0]), RowOf(Hosts(2)[1])})) << "no refresh";
        EXPECT_EQ(SelectedRows(w.list), std::vector<int>{0});
        EXPECT_ANY_THROW(dlg.OnBnClickedDelete());
        EXPECT_EQ(dlg.m_store->host_list_.size(), 2u);
        EXPECT_EQ(Rows(w.list).size(), 2u);
    });
    EXPECT_TRUE(boxes_.calls.empty());
    EXPECT_EQ(writes_->Take(), 0);
}

} // namespace
