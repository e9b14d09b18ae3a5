// Start-up through the application object: the single-instance guard, the working directory
// from the command line, the first load and display, and the "Error" box for what escapes
// from the dialog.

#include <filesystem>
#include <memory>
#include <stdexcept>

#include <QApplication>
#include <QHeaderView>

#include "CaseName.h"
#include "CommandLine.h"
#include "MarrowfeldApp.h"
#include "MessageBox.h"
#include "Mutex.h"
#include "OwnRuntimeDir.h"
#include "SSHHostStore.h"
#include "WorkingDirectory.h"
#include "DialogFixture.h"
#include "qt/Text.h"
#include "qt/WidgetHandle.h"

namespace {

using platform::qt::ToBytes;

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
    void SetUp() override
    {
        DialogTest::SetUp();
        NewGuard();
    }
    // A runtime directory of the test's own, so that the guard that one test's instance keeps
    // until the process ends leaves the next test alone.
    void NewGuard()
    {
        runtime_.reset(); // it puts back the XDG_RUNTIME_DIR it found
        runtime_ = std::make_unique<OwnRuntimeDir>();
    }
    std::unique_ptr<OwnRuntimeDir> runtime_;
    // The app object replaces the fixture's plain CWinApp as AfxGetApp() while it exists.
    std::unique_ptr<CMarrowfeldApp> app = std::make_unique<CMarrowfeldApp>();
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
    ASSERT_EQ(AfxGetApp(), app.get());
    BOOL result = TRUE;
    const bool ran = RunWithDialog([&] { result = app->InitInstance(); }, [&](DialogWidgets& w) {
        EXPECT_EQ(ToBytes(w.dialog->windowTitle()), "SSH帐号管理");
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir_.path()));
        EXPECT_TRUE(Rows(w.list).empty());
        ASSERT_EQ(w.list->model()->columnCount(), 4);
        const char* headers[] = {"服务器", "端口", "用户名", "密码"};
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(ToBytes(w.list->model()->headerData(c, Qt::Horizontal).toString()), headers[c]);
        EXPECT_EQ(w.Fields(), (std::vector<std::string>{"", "22", "", ""}));
        EXPECT_TRUE(w.list->hasFocus()) << "the first tab stop, the list, has the focus";
        EXPECT_FALSE(w.dialog->windowIcon().isNull());
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(result, FALSE);
    EXPECT_TRUE(boxes_.calls.empty());
    EXPECT_FALSE(StoreExists()) << "closing writes nothing";
    EXPECT_EQ(app->m_pMainWnd, nullptr) << "the dialog is gone";
}

TEST_F(StartupTest, ThreeRecordsShowInStoreOrderWithNegativePort)
{
    const std::vector<SSHHostInfo> hosts = {
        {"192.168.1.1", 22, "root", "secret"}, {"example.org", -5, "张三", "密码"}, {"10.0.0.1", 65536, "a", "b"}};
    WriteStore(hosts);
    const std::string before = StoreBytes();
    RunWithDialog([&] { app->InitInstance(); }, [&](DialogWidgets& w) {
        EXPECT_EQ(Rows(w.list), (std::vector<Row>{RowOf(hosts[0]), RowOf(hosts[1]), RowOf(hosts[2])}));
        EXPECT_EQ(Rows(w.list)[1][1], "-5");
        EXPECT_TRUE(SelectedRows(w.list).empty());
    });
    EXPECT_TRUE(boxes_.calls.empty());
    EXPECT_EQ(StoreBytes(), before);
    EXPECT_EQ(writes_->Take(), 0);
}

TEST_F(StartupTest, DamagedFileGivesOneErrorBoxAndNoDialog)
{
    WriteBytes(dir_.File("private_ssh.xml"), "this is no archive\n");
    const std::string expected = LoadError(dir_.path());
    ASSERT_FALSE(expected.empty());
    boxes_.Answer(IDOK);
    ShowCounter shows;
    EXPECT_EQ(app->InitInstance(), FALSE);
    ASSERT_EQ(boxes_.calls.size(), 1u);
    EXPECT_EQ(boxes_.calls[0].owner, nullptr);
    EXPECT_EQ(boxes_.calls[0].text, expected);
    EXPECT_EQ(boxes_.calls[0].caption, "Error");
    EXPECT_EQ(boxes_.calls[0].type, MB_OK);
    EXPECT_EQ(shows.shown, 0) << "the dialog never showed";
    EXPECT_EQ(ReadBytes(dir_.File("private_ssh.xml")), "this is no archive\n");
}

TEST_F(StartupTest, SecondInstanceGetsTheBoxAndNoDialog)
{
    // Another instance of the same session holds the guard.
    HANDLE other = CreateMutexA(nullptr, TRUE, "trelvanish_marrowfeld_mutex");
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    boxes_.Answer(IDOK);
    ShowCounter shows;
    EXPECT_EQ(app->InitInstance(), FALSE);
    ASSERT_EQ(boxes_.calls.size(), 1u);
    EXPECT_EQ(boxes_.calls[0].owner, nullptr);
    EXPECT_EQ(boxes_.calls[0].text, "已经有一个实例在运行");
    EXPECT_EQ(boxes_.calls[0].caption, "Error");
    EXPECT_EQ(boxes_.calls[0].type, MB_OK);
    EXPECT_EQ(shows.shown, 0);
    EXPECT_EQ(app->m_pszRegistryKey, std::string("trelvanish_marrowfeld")) << "the key is named before the guard";
}

TEST_F(StartupTest, InstanceWithAGuardOfItsOwnRuns)
{
    HANDLE other = CreateMutexA(nullptr, TRUE, "trelvanish_marrowfeld_mutex");
    ASSERT_NE(other, nullptr);
    NewGuard();
    EXPECT_TRUE(RunWithDialog([&] { app->InitInstance(); }, [](DialogWidgets&) {}));
    EXPECT_TRUE(boxes_.calls.empty());
}

TEST_F(StartupTest, SessionVariableDoesNotMakeAnotherSession)
{
    // A launcher may start the program with or without XDG_SESSION_ID; the session is the same.
    HANDLE other = CreateMutexA(nullptr, TRUE, "trelvanish_marrowfeld_mutex");
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(::setenv("XDG_SESSION_ID", "startup-test-other", 1), 0);
    boxes_.Answer(IDOK);
    ShowCounter shows;
    EXPECT_EQ(app->InitInstance(), FALSE);
    ASSERT_EQ(::unsetenv("XDG_SESSION_ID"), 0);
    ASSERT_EQ(boxes_.calls.size(), 1u);
    EXPECT_EQ(boxes_.calls[0].text, "已经有一个实例在运行");
    EXPECT_EQ(shows.shown, 0);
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
    platform::SetProcessArguments(arguments);
    std::filesystem::current_path(dir_.path()); // inherited; the fixture goes back afterwards
    boxes_.Answer(IDOK);
    const bool ran = RunWithDialog([&] { app->InitInstance(); }, [&](DialogWidgets& w) {
        EXPECT_EQ(Rows(w.list), (std::vector<Row>{RowOf(hosts[0]), RowOf(hosts[1])}));
        ASSERT_EQ(boxes_.calls.size(), 1u);
        EXPECT_EQ(boxes_.calls[0].owner, platform::qt::HandleFromWidget(w.dialog));
    });
    EXPECT_TRUE(ran);
    ASSERT_EQ(boxes_.calls.size(), 1u);
    EXPECT_NE(boxes_.calls[0].owner, nullptr);
    EXPECT_EQ(boxes_.calls[0].text, "无法设置正确的工作目录!请在浏览器配置菜单中启动该程序");
    EXPECT_EQ(boxes_.calls[0].caption, "警告");
    EXPECT_EQ(boxes_.calls[0].type, 0x30u);
    EXPECT_FALSE(boxes_.windowShownAtCall[0]) << "the warning comes before the dialog shows";
}

INSTANTIATE_TEST_SUITE_P(Arguments, WorkingDirectoryWarning,
                         ::testing::Values(BadArguments{"None", {}}, BadArguments{"Two", {"DIR", "more"}},
                                           BadArguments{"Missing", {"/nonexistent/marrowfeld-directory"}},
                                           BadArguments{"File", {"/etc/hostname"}},
                                           BadArguments{"Empty", {""}}),
                         CaseName());

// An exception that leaves a handler ends the modal run and reaches the application's box.
// The hook is the dialog's own box about a save that failed (a link to itself cannot be
// written), whose answer throws.
TEST_F(StartupTest, ExceptionInAHandlerEndsTheDialogAndReachesTheErrorBox)
{
    std::filesystem::create_symlink("private_ssh.xml", dir_.File("private_ssh.xml"));
    std::vector<platform::MessageBoxCall> calls;
    auto previous = platform::SetMessageBoxHandler([&calls](const platform::MessageBoxCall& call) -> int {
        calls.push_back(call);
        if (call.caption == "错误")
            throw std::runtime_error("thrown from the box");
        return IDOK;
    });
    bool stillUp = true;
    RunWithDialog([&] { app->InitInstance(); }, [&](DialogWidgets& w) {
        w.SetFields("1.2.3.4", "22", "u", "p");
        w.add->click();
        stillUp = w.dialog->isVisible();
        EXPECT_EQ(calls.size(), 1u) << "reported once, by the application, after the dialog";
    });
    platform::SetMessageBoxHandler(std::move(previous));
    EXPECT_FALSE(stillUp) << "the exception ended the modal run";
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].owner, nullptr);
    EXPECT_EQ(calls[1].owner, nullptr);
    EXPECT_EQ(calls[1].caption, "Error");
    EXPECT_EQ(calls[1].text, "thrown from the box");
    EXPECT_EQ(calls[1].type, MB_OK);
}

TEST_F(StartupTest, UnknownExceptionIsReportedAsSuch)
{
    // The working-directory warning is the hook: its box throws an int, no std::exception.
    platform::SetProcessArguments({"marrowfeld"});
    std::vector<platform::MessageBoxCall> calls;
    auto previous = platform::SetMessageBoxHandler([&calls](const platform::MessageBoxCall& call) -> int {
        calls.push_back(call);
        if (call.caption == "警告")
            throw 42;
        return IDOK;
    });
    ShowCounter shows;
    EXPECT_EQ(app->InitInstance(), FALSE);
    platform::SetMessageBoxHandler(std::move(previous));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].text, "Unknown exception");
    EXPECT_EQ(calls[1].caption, "Error");
    EXPECT_EQ(calls[1].owner, nullptr);
    EXPECT_EQ(shows.shown, 0);
}

} // namespace
