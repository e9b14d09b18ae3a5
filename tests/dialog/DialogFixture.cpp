#include "DialogFixture.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

#include "CommandLine.h"
#include "Dialog.h"
#include "qt/Text.h"

using platform::qt::ToBytes;
using platform::qt::ToQString;

MessageBoxScript::MessageBoxScript()
{
    previous_ = platform::SetMessageBoxHandler([this](const platform::MessageBoxCall& call) {
        calls.push_back(call);
        bool shown = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            shown = shown || w->isVisible();
        windowShownAtCall.push_back(shown);
        if (answers_.empty()) {
            ADD_FAILURE() << "message box without an answer: \"" << call.text << "\" titled \"" << call.caption << '"';
            return (call.type & 0xF) == 0x4 ? 7 : 1;
        }
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    });
}

MessageBoxScript::~MessageBoxScript()
{
    platform::SetMessageBoxHandler(std::move(previous_));
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " answer(s) were not asked for";
}

FileWriteCounter::FileWriteCounter(const std::string& directory) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (fd_ < 0 || ::inotify_add_watch(fd_, directory.c_str(), IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO) < 0)
        throw std::runtime_error("inotify: " + std::string(std::strerror(errno)));
}

FileWriteCounter::~FileWriteCounter() { ::close(fd_); }

int FileWriteCounter::Take()
{
    int count = 0;
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t offset = 0; offset < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if ((event->mask & (IN_MOVED_TO | IN_CREATE)) && event->len > 0 &&
                std::strcmp(event->name, "private_ssh.xml") == 0)
                ++count;
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return count;
}

FileSizeLimit::FileSizeLimit()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    if (::getrlimit(RLIMIT_FSIZE, &previous_) != 0 || ::sigaction(SIGXFSZ, &ignore, &previous_action_) != 0)
        throw std::runtime_error("file size limit: " + std::string(std::strerror(errno)));
    struct rlimit small = previous_;
    small.rlim_cur = 100;
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
        throw std::runtime_error("file size limit: " + std::string(std::strerror(errno)));
}

FileSizeLimit::~FileSizeLimit()
{
    if (::setrlimit(RLIMIT_FSIZE, &previous_) != 0 || ::sigaction(SIGXFSZ, &previous_action_, nullptr) != 0)
        ADD_FAILURE() << "file size limit not restored: " << std::strerror(errno);
}

DialogWidgets DialogWidgets::Find(QDialog* dialog)
{
    DialogWidgets w;
    w.dialog = dialog;
    if (!dialog)
        return w;
    w.list = dialog->findChild<QTableView*>("IDC_HOST_LIST");
    w.server = dialog->findChild<QLineEdit*>("IDC_SERVER_EDIT");
    w.port = dialog->findChild<QLineEdit*>("IDC_PORT_EDIT");
    w.user = dialog->findChild<QLineEdit*>("IDC_USER_EDIT");
    w.password = dialog->findChild<QLineEdit*>("IDC_PASSWORD_EDIT");
    w.add = dialog->findChild<QPushButton*>("IDC_ADD_BUTTON");
    w.remove = dialog->findChild<QPushButton*>("IDC_DELETE_BUTTON");
    w.modify = dialog->findChild<QPushButton*>("IDC_MODIFY_BUTTON");
    return w;
}

std::vector<std::string> DialogWidgets::Fields() const
{
    return {ToBytes(server->text()), ToBytes(port->text()), ToBytes(user->text()), ToBytes(password->text())};
}

void DialogWidgets::SetFields(const std::string& s, const std::string& p, const std::string& u, const std::string& pw)
{
    server->setText(ToQString(s));
    port->setText(ToQString(p));
    user->setText(ToQString(u));
    password->setText(ToQString(pw));
}

Row RowOf(const SSHHostInfo& host)
{
    return {host.hostname(), std::to_string(host.port()), host.username(), host.password()};
}

std::vector<Row> Rows(QTableView* list)
{
    std::vector<Row> rows;
    const QAbstractItemModel* model = list->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        Row row;
        for (int c = 0; c < model->columnCount(); ++c)
            row.push_back(ToBytes(model->index(r, c).data(Qt::EditRole).toString()));
        rows.push_back(row);
    }
    return rows;
}

std::vector<int> SelectedRows(QTableView* list)
{
    std::vector<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ClickRow(QTableView* list, int row, Qt::KeyboardModifiers modifiers, int column)
{
    const QRect rect = list->visualRect(list->model()->index(row, column));
    ASSERT_TRUE(rect.isValid()) << "row " << row << " is not on screen";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

void ClickBelowRows(QTableView* list)
{
    const int rows = list->model()->rowCount();
    const int y = rows == 0 ? 5 : list->visualRect(list->model()->index(rows - 1, 0)).bottom() + 5;
    ASSERT_LT(y, list->viewport()->height()) << "no room below the last row";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
}

std::vector<std::string> TopLevelWidgetNames()
{
    std::vector<std::string> names;
    for (QWidget* w : QApplication::topLevelWidgets())
        names.push_back(std::string(w->metaObject()->className()) + " \"" + ToBytes(w->windowTitle()) + '"');
    return names;
}

std::vector<SSHHostInfo> Hosts(int count)
{
    std::vector<SSHHostInfo> hosts;
    for (int i = 0; i < count; ++i)
        hosts.emplace_back("10.0.0." + std::to_string(i), 22 + i, "user" + std::to_string(i), "pw" + std::to_string(i));
    return hosts;
}

void DialogTest::SetUp()
{
    oldCwd_ = std::filesystem::current_path();
    platform::SetProcessArguments({"marrowfeld", dir_.path()});
    writes_ = std::make_unique<FileWriteCounter>(dir_.path());
}

void DialogTest::TearDown()
{
    std::filesystem::current_path(oldCwd_);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(TopLevelWidgetNames().empty()) << "a window was left behind: " << TopLevelWidgetNames().front();
}

void DialogTest::WriteStore(const std::vector<SSHHostInfo>& hosts)
{
    WriteBytes(dir_.File("private_ssh.xml"), WriteHostArchive(hosts));
    writes_->Take();
}

bool DialogTest::StoreExists() const { return std::filesystem::exists(dir_.File("private_ssh.xml")); }

bool RunWithDialog(const std::function<void()>& run, const std::function<void(DialogWidgets&)>& body)
{
    bool ran = false;
    QTimer timer; // on the stack: gone with this call even when run() throws before its loop
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ran = true;
        QPointer<QDialog> window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!window) {
            ADD_FAILURE() << "no modal dialog is running";
            return;
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        DialogWidgets widgets = DialogWidgets::Find(window);
        EXPECT_TRUE(widgets.list && widgets.server && widgets.port && widgets.user && widgets.password &&
                    widgets.add && widgets.remove && widgets.modify);
        if (widgets.list && widgets.add)
            body(widgets);
        if (window && window->isVisible())
            QTest::keyClick(window, Qt::Key_Escape);
    });
    timer.start(0);
    run();
    return ran;
}

INT_PTR DialogTest::RunDialog(CDialog& dialog, const std::function<void(DialogWidgets&)>& body)
{
    INT_PTR result = 0;
    EXPECT_TRUE(RunWithDialog([&] { result = dialog.DoModal(); }, body)) << "the dialog did not run";
    return result;
}
