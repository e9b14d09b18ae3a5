#pragma once

// What the dialog tests share: a scratch directory that holds private_ssh.xml, message boxes
// answered through the layer's seam, a count of the file's writes, and a modal run of the
// dialog whose body runs inside Qt's modal loop on the real widgets.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "FileBytes.h"
#include "HostArchive.h"
#include "MessageBoxSeam.h"
#include "SSHHostInfo.h"
#include "ScratchDir.h"
#include "WinApp.h"

class CDialog;

// Takes every message box: records it and returns the answer queued for it. A box with no
// answer queued fails the test and gets OK (No for a Yes/No box).
class MessageBoxScript {
public:
    MessageBoxScript();
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    void Answer(int button) { answers_.push_back(button); }
    std::vector<platform::MessageBoxCall> calls;
    std::vector<bool> windowShownAtCall; // whether any top-level window was visible when the box came

private:
    std::deque<int> answers_;
    platform::MessageBoxHandler previous_;
};

// Counts the saves of private_ssh.xml in a directory. A save writes a new file and renames
// it over the old one, or links it under that name where there was none, so each save is one
// IN_MOVED_TO or IN_CREATE event of that name. The other events
// are watched too: the kernel merges equal events that follow each other unread.
class FileWriteCounter {
public:
    explicit FileWriteCounter(const std::string& directory);
    ~FileWriteCounter();
    FileWriteCounter(const FileWriteCounter&) = delete;
    FileWriteCounter& operator=(const FileWriteCounter&) = delete;
    int Take(); // saves since the last call

private:
    int fd_;
};

// Makes every write of this process fail past a few bytes (EFBIG, SIGXFSZ ignored) while it
// lives: a save then fails part-way and throws. The old limit and signal action come back.
class FileSizeLimit {
public:
    FileSizeLimit();
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit previous_;
    struct sigaction previous_action_;
};

// The account dialog's widgets, found by their template names.
struct DialogWidgets {
    QDialog* dialog = nullptr;
    QTableView* list = nullptr;
    QLineEdit* server = nullptr;
    QLineEdit* port = nullptr;
    QLineEdit* user = nullptr;
    QLineEdit* password = nullptr;
    QPushButton* add = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* modify = nullptr;

    static DialogWidgets Find(QDialog* dialog);
    std::vector<std::string> Fields() const; // server, port, user, password as bytes
    void SetFields(const std::string& server, const std::string& port, const std::string& user,
                   const std::string& password);
};

using Row = std::vector<std::string>;

Row RowOf(const SSHHostInfo& host);                       // the four texts a record shows
std::vector<Row> Rows(QTableView* list);                  // the list's whole texts as bytes
std::vector<int> SelectedRows(QTableView* list);          // ascending
void ClickRow(QTableView* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int column = 0);
void ClickBelowRows(QTableView* list);
// Calls run(); when it runs a modal dialog, body gets the dialog's widgets inside the modal
// loop, and Esc ends the run afterwards if the dialog is still up. Whether body ran.
bool RunWithDialog(const std::function<void()>& run, const std::function<void(DialogWidgets&)>& body);
// The top-level widgets that still exist.
std::vector<std::string> TopLevelWidgetNames();

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes hosts to private_ssh.xml in the scratch directory (before the writes are counted).
    void WriteStore(const std::vector<SSHHostInfo>& hosts);
    std::string StoreBytes() const { return ReadBytes(dir_.File("private_ssh.xml")); }
    bool StoreExists() const;
    // Runs dialog modally; body gets its widgets inside the modal loop; afterwards Esc ends
    // the run if the dialog is still up. Returns DoModal's result.
    INT_PTR RunDialog(CDialog& dialog, const std::function<void(DialogWidgets&)>& body);

    ScratchDir dir_{ScratchDir::Enter::No};
    CWinApp app_;
    MessageBoxScript boxes_;
    std::unique_ptr<FileWriteCounter> writes_; // from the end of SetUp / WriteStore

private:
    std::string oldCwd_;
};

// The host records of the tests.
std::vector<SSHHostInfo> Hosts(int count); // host0 .. host{count-1}
