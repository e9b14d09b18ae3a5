// Start-up through the application object: the single-instance guard, the working directory
// from the arguments, the first load and display, and the "Error" box for what escapes from
// the dialog.

#include <filesystem>
#include <memory>
#include <stdexcept>

#include <sys/stat.h>

#include <QApplication>
#include <QHeaderView>

#include "AsUser.h"
#include "ByteText.h"
#include "CaseName.h"
#include "DialogFixture.h"
#include "DirectoryArgument.h"
#include "InstanceGuard.h"
#include "LogonSession.h"
#include "MarrowfeldApp.h"
#include "OwnRuntimeDir.h"
#include "SSHHostStore.h"
#include "WorkingDirectory.h"

namespace {

// Counts windows that become visible, to tell that a dialog never showed.
class ShowCounter : public QObject {
public:
    ShowCounter() { qApp->installEventFilter(this); }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
            ++shown;
        return false;
    }
};

class StartupTest : public DialogTest {
protected:
    // A runtime directory of the test's own, so that a guard that one test keeps leaves the
    // next test alone.
    void SetUp() override
    {
        DialogTest::SetUp();
        runtime_ = std::make_unique<OwnRuntimeDir>();
    }
    // The program started on the scratch directory, as the browser starts it.
    CMarrowfeldApp App() const { return CMarrowfeldApp(dir_.path()); }

    std::unique_ptr<OwnRuntimeDir> runtime_;
};

// What LoadHosts throws on the current private_ssh.xml of dir.
std::string LoadError(const std::string& dir)
{
    const WorkingDirectory in(dir);
    try {
        SSHHostStore store;
        store.LoadHosts();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

TEST_F(StartupTest, EmptyDirectoryShowsEmptyListWithHeadersAndPort22)
{
    CMarrowfeldApp app = App();
    const bool ran = RunWithDialog([&] { app.InitInstance(); }, [&](DialogWidgets& w) {
        EXPECT_EQ(BytesFromQString(w.dialog->windowTitle()), "SSH帐号管理");
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir_.path()));
        EXPECT_TRUE(Rows(w.list).empty());
        ASSERT_EQ(w.list->model()->columnCount(), 4);
        const char* headers[] = {"服务器", "端口", "用户名", "密码"};
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(BytesFromQString(w.list->model()->headerData(c, Qt::Horizontal).toString()), headers[c]);
        EXPECT_EQ(w.Fields(), (std::vector<std::string>{"", "22", "", ""}));
        EXPECT_TRUE(w.list->hasFocus()) << "the first tab stop, the list, has the focus";
        EXPECT_FALSE(w.dialog->windowIcon().isNull());
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_FALSE(StoreExists()) << "closing writes nothing";
}

TEST_F(StartupTest, ThreeRecordsShowInStoreOrderWithNegativePort)
{
    const std::vector<SSHHostInfo> hosts = {
        {"192.168.1.1", 22, "root", "secret"}, {"example.org", -5, "张三", "密码"}, {"10.0.0.1", 65536, "a", "b"}};
    WriteStore(hosts);
    const std::string before = StoreBytes();
    CMarrowfeldApp app = App();
    RunWithDialog([&] { app.InitInstance(); }, [&](DialogWidgets& w) {
        EXPECT_EQ(Rows(w.list), (std::vector<Row>{RowOf(hosts[0]), RowOf(hosts[1]), RowOf(hosts[2])}));
        EXPECT_EQ(Rows(w.list)[1][1], "-5");
        EXPECT_TRUE(SelectedRows(w.list).empty());
    });
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(StoreBytes(), before);
    EXPECT_EQ(writes_->Take(), 0);
}

TEST_F(StartupTest, DamagedFileGivesOneErrorBoxAndNoDialog)
{
    WriteBytes(dir_.File("private_ssh.xml"), "this is no archive\n");
    const std::string expected = LoadError(dir_.path());
    ASSERT_FALSE(expected.empty());
    boxes_.Answer(QMessageBox::Ok);
    ShowCounter shows;
    App().InitInstance();
    EXPECT_EQ(boxes_.Shown(), std::vector<Box>{ApplicationError(expected)});
    EXPECT_EQ(shows.shown, 0) << "the dialog never showed";
    EXPECT_EQ(ReadBytes(dir_.File("private_ssh.xml")), "this is no archive\n");
}

// A file that is there but could not be read loaded as an empty list without a word, and the
// first Add replaced it: its accounts were lost. Now the start says why, the dialog shows the
// empty list, and an Add leaves the file as it is.
struct UnreadableCase {
    const char* name;
    void (*make)(const std::string& file); // puts the unreadable file in place
    const char* reason;                     // the words of the boxes
    bool asOrdinaryUser;                    // root would read it all the same
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableAtStart : public StartupTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableAtStart, IsNamedAndNeverReplaced)
{
    const UnreadableCase& c = GetParam();
    if (c.asOrdinaryUser && ::geteuid() == 0) {
        RerunCurrentTestAs(kNobody);
        return;
    }
    const std::string file = dir_.File("private_ssh.xml");
    c.make(file);
    writes_->Take(); // making it is no save
    struct stat before {};
    ASSERT_EQ(::lstat(file.c_str(), &before), 0);
    boxes_.Answer(QMessageBox::Ok);
    boxes_.Answer(QMessageBox::Ok);
    CMarrowfeldApp app = App();
    EXPECT_TRUE(RunWithDialog([&] { app.InitInstance(); }, [&](DialogWidgets& w) {
        EXPECT_EQ(boxes_.Shown(), std::vector<Box>{UnreadableAtStartError(c.reason)});
        EXPECT_TRUE(Rows(w.list).empty());
        w.SetFields("1.2.3.4", "22", "u", "p");
        w.add->click();
        EXPECT_EQ(boxes_.Shown(), (std::vector<Box>{UnreadableAtStartError(c.reason), UnreadableNotSavedError(c.reason)}));
        EXPECT_TRUE(Rows(w.list).empty());
    }));
    ASSERT_EQ(boxes_.windowShownAtCall.size(), 2u);
    EXPECT_FALSE(boxes_.windowShownAtCall[0]) << "said before the dialog shows";
    struct stat after {};
    ASSERT_EQ(::lstat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(writes_->Take(), 0);
}

void WriteOnlyFile(const std::string& file)
{
    WriteBytes(file, WriteHostArchive(Hosts(3)));
    ASSERT_EQ(::chmod(file.c_str(), 0200), 0);
}

void Pipe(const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableAtStart,
    ::testing::Values(UnreadableCase{"WriteOnly", WriteOnlyFile, "没有读取该文件的权限", true},
                      UnreadableCase{"Pipe", Pipe, "同名的不是普通文件（而是目录、管道或设备）", false}),
    CaseName());

TEST_F(StartupTest, SecondInstanceGetsTheBoxAndNoDialog)
{
    // Another instance of the same session holds the guard.
    const InstanceGuard other = InstanceGuard::Acquire(kInstanceGuardName);
    ASSERT_EQ(other.state(), InstanceGuard::State::Acquired);
    boxes_.Answer(QMessageBox::Ok);
    ShowCounter shows;
    App().InitInstance();
    EXPECT_EQ(boxes_.Shown(), std::vector<Box>{ApplicationError("已经有一个实例在运行")});
    EXPECT_EQ(shows.shown, 0);
}

TEST_F(StartupTest, InstanceWithAGuardOfItsOwnRuns)
{
    const InstanceGuard other = InstanceGuard::Acquire(kInstanceGuardName);
    ASSERT_EQ(other.state(), InstanceGuard::State::Acquired);
    runtime_.reset(); // it puts back the XDG_RUNTIME_DIR it found
    runtime_ = std::make_unique<OwnRuntimeDir>();
    CMarrowfeldApp app = App();
    EXPECT_TRUE(RunWithDialog([&] { app.InitInstance(); }, [](DialogWidgets&) {}));
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(StartupTest, TheGuardIsGivenUpWhenTheDialogEnds)
{
    CMarrowfeldApp app = App();
    EXPECT_TRUE(RunWithDialog([&] { app.InitInstance(); }, [](DialogWidgets&) {
        EXPECT_EQ(InstanceGuard::Acquire(kInstanceGuardName).state(), InstanceGuard::State::AlreadyRunning);
    }));
    EXPECT_EQ(InstanceGuard::Acquire(kInstanceGuardName).state(), InstanceGuard::State::Acquired);
}

TEST_F(StartupTest, SessionVariableDoesNotMakeAnotherSession)
{
    // A launcher may start the program with or without XDG_SESSION_ID; the session is the same.
    const InstanceGuard other = InstanceGuard::Acquire(kInstanceGuardName);
    ASSERT_EQ(other.state(), InstanceGuard::State::Acquired);
    ASSERT_EQ(::setenv("XDG_SESSION_ID", "startup-test-other", 1), 0);
    boxes_.Answer(QMessageBox::Ok);
    ShowCounter shows;
    App().InitInstance();
    ASSERT_EQ(::unsetenv("XDG_SESSION_ID"), 0);
    EXPECT_EQ(boxes_.Shown(), std::vector<Box>{ApplicationError("已经有一个实例在运行")});
    EXPECT_EQ(shows.shown, 0);
}

// A guard that cannot be had is no running instance: the dialog runs, and standard error says
// why there is no guard. Here a directory stands where the lock file would be.
TEST_F(StartupTest, AGuardThatCannotBeHadKeepsNoOneFromTheDialog)
{
    const std::string lockFile = runtime_->path() + "/" + kInstanceGuardName + "@" + LogonSessionKey();
    ASSERT_EQ(::mkdir(lockFile.c_str(), 0700), 0);
    CMarrowfeldApp app = App();
    testing::internal::CaptureStderr();
    const bool ran = RunWithDialog([&] { app.InitInstance(); }, [](DialogWidgets&) {});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_NE(said.find("marrowfeld: running without a single-instance guard: opening the lock file"),
              std::string::npos)
        << said;
}

// Arguments that do not name exactly one directory: the warning comes first, owned by the
// dialog, before the dialog shows; then the dialog lists the inherited directory's file.
struct BadArguments {
    const char* name;
    std::vector<std::string> extra; // after the program; "DIR" stands for the scratch directory
};

void PrintTo(const BadArguments& c, std::ostream* os) { *os << c.name; }

class WorkingDirectoryWarning : public StartupTest, public ::testing::WithParamInterface<BadArguments> {};

TEST_P(WorkingDirectoryWarning, ComesBeforeTheDialogWhichUsesTheInheritedDirectory)
{
    const std::vector<SSHHostInfo> hosts = Hosts(2);
    WriteStore(hosts);
    std::vector<std::string> arguments = {"marrowfeld"};
    for (const std::string& a : GetParam().extra)
        arguments.push_back(a == "DIR" ? dir_.path() : a);
    std::vector<const char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    std::filesystem::current_path(dir_.path()); // inherited; the fixture goes back afterwards
    boxes_.Answer(QMessageBox::Ok);
    CMarrowfeldApp app(DirectoryArgument(static_cast<int>(arguments.size()), argv.data()));
    const bool ran = RunWithDialog([&] { app.InitInstance(); }, [&](DialogWidgets& w) {
        EXPECT_EQ(Rows(w.list), (std::vector<Row>{RowOf(hosts[0]), RowOf(hosts[1])}));
        ASSERT_EQ(boxes_.calls.size(), 1u);
        EXPECT_EQ(boxes_.calls[0].owner, w.dialog);
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(boxes_.Shown(), std::vector<Box>{NotStartedFromTheBrowserWarning()});
    ASSERT_EQ(boxes_.windowShownAtCall.size(), 1u);
    EXPECT_FALSE(boxes_.windowShownAtCall[0]) << "the warning comes before the dialog shows";
}

INSTANTIATE_TEST_SUITE_P(Arguments, WorkingDirectoryWarning,
                         ::testing::Values(BadArguments{"None", {}}, BadArguments{"Two", {"DIR", "more"}},
                                           BadArguments{"Missing", {"/nonexistent/marrowfeld-directory"}},
                                           BadArguments{"File", {"/etc/hostname"}},
                                           BadArguments{"Empty", {""}}),
                         CaseName());

// The one argument becomes the working directory byte for byte, whatever it holds: a quote, a
// blank, a leading dash, bytes that are not UTF-8.
TEST_F(StartupTest, TheOneArgumentIsTheDirectoryAsGiven)
{
    for (const std::string name : {"a \"quoted\" dir", "-style", "\xd5\xc5\xff"}) {
        SCOPED_TRACE(name);
        const std::string directory = dir_.File(name);
        ASSERT_TRUE(std::filesystem::create_directory(directory));
        const char* argv[] = {"marrowfeld", directory.c_str(), nullptr};
        CMarrowfeldApp app(DirectoryArgument(2, argv));
        EXPECT_TRUE(RunWithDialog([&] { app.InitInstance(); }, [&](DialogWidgets&) {
            EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(directory));
        }));
    }
    EXPECT_TRUE(boxes_.Shown().empty());
}

// An exception that leaves a slot ends the modal run and reaches the application's box. The
// hook is the dialog's own box about an empty field, whose answer throws.
TEST_F(StartupTest, ExceptionInAHandlerEndsTheDialogAndReachesTheErrorBox)
{
    std::vector<Box> shown;
    auto previous = SetMessageBoxHandler([&shown](const MessageBoxRequest& request) {
        shown.push_back(BoxOf(request));
        if (shown.back().caption == "错误")
            throw std::runtime_error("thrown from the box");
        return QMessageBox::Ok;
    });
    bool stillUp = true;
    CMarrowfeldApp app = App();
    RunWithDialog([&] { app.InitInstance(); }, [&](DialogWidgets& w) {
        w.SetFields("", "22", "u", "p");
        w.add->click();
        stillUp = w.dialog->isVisible();
        EXPECT_EQ(shown.size(), 1u) << "reported once, by the application, after the dialog";
    });
    SetMessageBoxHandler(std::move(previous));
    EXPECT_FALSE(stillUp) << "the exception ended the modal run";
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].owned);
    EXPECT_EQ(shown[1], ApplicationError("thrown from the box"));
}

TEST_F(StartupTest, UnknownExceptionIsReportedAsSuch)
{
    // The working-directory warning is the hook: its box throws an int, no std::exception.
    std::vector<Box> shown;
    auto previous = SetMessageBoxHandler([&shown](const MessageBoxRequest& request) {
        shown.push_back(BoxOf(request));
        if (shown.back().caption == "警告")
            throw 42;
        return QMessageBox::Ok;
    });
    ShowCounter shows;
    CMarrowfeldApp(std::nullopt).InitInstance();
    SetMessageBoxHandler(std::move(previous));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], ApplicationError("Unknown exception"));
    EXPECT_EQ(shows.shown, 0);
}

} // namespace
