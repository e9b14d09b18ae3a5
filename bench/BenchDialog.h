#pragma once

// The account dialog for the dialog benchmarks: shown offscreen on the store of a directory,
// running a body once it is shown (inside its modal loop), and driven as Qt delivers a user's
// clicks and keys. Its settings (size, sort) are the benchmark's own, and every run starts
// without any.

#include <functional>
#include <string>

#include <QString>

#include "MarrowfeldDlg.h"
#include "SSHHostInfo.h"

// A QApplication on the offscreen platform, made once.
void StartQt();

class BenchDlg : public CMarrowfeldDlg {
public:
    using CMarrowfeldDlg::CMarrowfeldDlg;

    // warnings: the "警告" boxes the body is expected to bring, answered with OK; any other
    // box fails the run.
    static void Run(const std::string& directory, const std::function<void(BenchDlg&)>& body, int* warnings = nullptr);

    void SetFields(const SSHHostInfo& host);
    void ClickAdd();
    // The row shown at viewRow selected, then 删除 clicked.
    void DeleteRow(int viewRow);
    // What Ctrl+Z runs (the dialog's Undo), and the events it brings handled.
    void PressUndo();
    std::size_t Rows() const;
    // A left click on a row, and the window painted afterwards.
    void ClickRow(int row);
    // A left click on a column's header, and the events it brings handled.
    void ClickHeader(int column);
    // A key typed into the find field (which Ctrl+F opens first), and the events it brings
    // handled; text: what the key types.
    void TypeIntoFind(int key, const QString& text);
};

// private_ssh.xml of n records (MakeHosts) in the working directory.
void WriteStore(int n);
