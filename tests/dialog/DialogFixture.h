#pragma once

// What the dialog tests share: a scratch directory that holds private_ssh.xml, message boxes
// answered through the program's seam, a count of the file's writes, a modal run of the dialog
// whose body runs inside Qt's modal loop on the real widgets, and settings of each test's own,
// so that no test's dialog opens at the size or in the sort another one left.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDialog>

#include "DialogWidgets.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "FileWriteCounter.h"
#include "HostArchive.h"
#include "ListRows.h"
#include "MarrowfeldDlg.h"
#include "MessageBoxScript.h"
#include "ModalRun.h"
#include "SSHHostInfo.h"
#include "ScratchDir.h"
#include "WorkingDirectory.h"

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes hosts to private_ssh.xml in the scratch directory (before the writes are counted).
    void WriteStore(const std::vector<SSHHostInfo>& hosts);
    std::string StoreBytes() const { return ReadBytes(dir_.File("private_ssh.xml")); }
    bool StoreExists() const;
    // Runs dialog modally; body gets its widgets inside the modal loop; afterwards Esc ends
    // the run if the dialog is still up. Returns exec()'s result.
    int RunDialog(QDialog& dialog, const std::function<void(DialogWidgets&)>& body);

    ScratchDir dir_{ScratchDir::Enter::No}; // the dialogs of the tests are given it as their directory
    ScratchDir settings_{ScratchDir::Enter::No}; // where the dialog keeps its size and sort
    MessageBoxScript boxes_;
    std::unique_ptr<FileWriteCounter> writes_; // from the end of SetUp / WriteStore

private:
    WorkingDirectory cwd_; // the dialog moves into dir_; back before dir_ goes
};

// The dialog with its store in reach, for the tests that look at the store's list or set it.
class StoreDialog : public CMarrowfeldDlg {
public:
    using CMarrowfeldDlg::CMarrowfeldDlg;
    using CMarrowfeldDlg::store_;
};

// The host records of the tests.
std::vector<SSHHostInfo> Hosts(int count); // host0 .. host{count-1}
