#include "BenchDialog.h"

#include <cstdlib>
#include <exception>
#include <stdexcept>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchData.h"
#include "MessageBox.h"
#include "SSHHostStore.h"

namespace {

// Sends a left click at the point of widget, as Qt delivers one.
void Click(QWidget* widget, QPointF at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

QString SettingsFile()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("trelvanish_marrowfeld"),
                     QCoreApplication::applicationName())
        .fileName();
}

} // namespace

void StartQt()
{
    static int argc = 1;
    static char name[] = "dialog_bench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) {
        if (::setenv("QT_QPA_PLATFORM", "offscreen", 1) != 0)
            throw std::runtime_error("cannot set QT_QPA_PLATFORM");
        // Qt's list of input devices, made before the application so that it outlives it: the
        // mouse of the clicks below is the application's child and leaves that list when the
        // application, a static too, is destroyed at the end.
        (void)QInputDevice::devices();
        static QApplication app(argc, argv);
        // The dialog keeps its size and sort here, not in the settings of whoever runs this.
        static const QTemporaryDir settings;
        if (!settings.isValid())
            throw std::runtime_error("no directory for the dialog's settings: " + settings.errorString().toStdString());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    }
}

void BenchDlg::Run(const std::string& directory, const std::function<void(BenchDlg&)>& body, int* warnings)
{
    StartQt();
    // Every run at the first size and in the file's order.
    if (QFile::exists(SettingsFile()) && !QFile::remove(SettingsFile()))
        throw std::runtime_error("cannot remove the dialog's settings " + SettingsFile().toStdString());
    // A message box would wait for a click that never comes: fail instead.
    std::string box;
    const MessageBoxHandler previous = SetMessageBoxHandler([&box, warnings](const MessageBoxRequest& request) {
        if (warnings != nullptr && request.caption == QStringLiteral("警告"))
            ++*warnings;
        else
            box = request.text.toStdString();
        return QMessageBox::Ok;
    });
    BenchDlg dialog(directory);
    std::exception_ptr error;
    // Runs once exec() has initialised the dialog and started its modal loop.
    QTimer::singleShot(0, &dialog, [&] {
        try {
            body(dialog);
        } catch (...) {
            error = std::current_exception();
        }
        dialog.done(QDialog::Accepted);
    });
    dialog.exec();
    SetMessageBoxHandler(previous);
    if (error)
        std::rethrow_exception(error);
    if (!box.empty())
        throw std::runtime_error("the dialog showed a message box: " + box);
}

void BenchDlg::SetFields(const SSHHostInfo& host)
{
    const auto field = [this](const char* name) { return findChild<QLineEdit*>(name); };
    field("IDC_SERVER_EDIT")->setText(QString::fromStdString(host.hostname()));
    field("IDC_PORT_EDIT")->setText(QString::number(host.port()));
    field("IDC_USER_EDIT")->setText(QString::fromStdString(host.username()));
    field("IDC_PASSWORD_EDIT")->setText(QString::fromStdString(host.password()));
}

void BenchDlg::ClickAdd() { findChild<QPushButton*>("IDC_ADD_BUTTON")->click(); }

void BenchDlg::DeleteRow(int viewRow)
{
    findChild<QTableView*>("IDC_HOST_LIST")->selectRow(viewRow);
    findChild<QPushButton*>("IDC_DELETE_BUTTON")->click();
}

void BenchDlg::PressUndo()
{
    Undo();
    QApplication::processEvents();
}

std::size_t BenchDlg::Rows() const { return store_->host_list_.size(); }

void BenchDlg::ClickRow(int row)
{
    auto* list = findChild<QTableView*>("IDC_HOST_LIST");
    Click(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
    QApplication::processEvents();
    repaint();
}

void BenchDlg::ClickHeader(int column)
{
    QHeaderView* header = findChild<QTableView*>("IDC_HOST_LIST")->horizontalHeader();
    Click(header->viewport(), QPointF(header->sectionViewportPosition(column) + 5, header->height() / 2));
    QApplication::processEvents();
}

void BenchDlg::TypeIntoFind(int key, const QString& text)
{
    auto* field = findChild<QLineEdit*>("FindField");
    if (field == nullptr || !field->isVisible()) {
        OpenFind();
        field = findChild<QLineEdit*>("FindField");
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
    QApplication::processEvents();
}

void WriteStore(int n)
{
    SSHHostStore store;
    store.host_list_ = MakeHosts(n);
    if (!store.SaveHosts())
        throw std::runtime_error("cannot write the store");
}
