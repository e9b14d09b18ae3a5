#pragma once

// The account dialog: a list of the stored SSH accounts, four fields and the commands Add,
// Delete and Modify. It owns the store of the run, loads it once while it initialises and
// saves it after every change, unless another program saved the file meanwhile: then it
// reads the file again instead.
//
// The list shows the store's records through a proxy that finds (Ctrl+F) and sorts (a header
// click) without changing their order in the store: the commands act on the records the user
// sees selected, by their indexes in the store (SelectedHosts). The window can be made larger
// than its template; its size and the sort are kept for the next run.
//
// Each saved command goes into the window's history: Ctrl+Z undoes it and Ctrl+Shift+Z or Ctrl+Y
// redoes it (in an edit field those keys are the field's own), also from the list's context
// menu; the line below the buttons says what was done last. An undo or a redo is an ordinary
// change of the list, saved like a command. The history ends when the list is read again from
// the file. Enter presses a focused button and does nothing anywhere else: only Esc and the
// window's close button end the dialog. Passwords copied from the list or from the password
// field go to the clipboard as secrets (CellClipboard), and leave it when the dialog ends.
//
// exec() initialises the dialog (OnInitDialog) and then runs it modally. An exception from the
// initialisation leaves exec() before anything is shown. One that leaves a slot must not cross
// Qt's event loop: it is caught where the slot runs, ends the modal run, and exec() throws it
// again.

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QMessageBox>

#include "CellClipboard.h"
#include "HostListChange.h"
#include "SSHHostInfo.h"

class FindBar;
class HostListCommand;
class QLabel;
class QUndoStack;
class HostListModel;
class HostListProxy;
class HostListView;
class QLineEdit;
class QPushButton;
class SSHHostStore;

class CMarrowfeldDlg : public QDialog {
    Q_OBJECT

public:
    // directory: the one the browser named, which becomes the working directory, where the
    // store's file is; none when the program was not given exactly one.
    explicit CMarrowfeldDlg(std::optional<std::string> directory);
    ~CMarrowfeldDlg() override;

    int exec() override;

    // Empties the list and fills it again from the store, every record in a row, the rows in the
    // order of the records or of the sort. No row is selected afterwards; the fields keep their
    // texts.
    void RefreshHostList();

    // Whether the four fields may be stored: none empty, and a server that is not digits
    // and dots confirmed by the user.
    bool ValidateFields();
    // Appends a record made from the fields, saves, shows it.
    void AddHostFromFields();
    // Removes the record of the topmost selected row, saves, shows it; nothing without a selection.
    void DeleteSelectedHost();
    // The one road of every change of the list, a command's, an undo's and a redo's: has the
    // store make the change and save it, and shows it in the list row by row; the record it puts
    // in is then selected alone and scrolled into view (shown while a find is on, whether it
    // matches or not), and with none nothing is selected. Returns whether it was saved.
    // Otherwise the user is told why in one box and the store and the list stay as the file
    // holds them, with the selection, so that the command can be repeated; a file saved
    // elsewhere meanwhile is read again instead, which ends the history.
    bool ChangeHostList(HostListChange change);
    // The records of the selected rows, by their indexes in the store's list, from the topmost
    // row down.
    std::vector<std::size_t> SelectedHosts() const;

public slots:
    // A click on the list, on row (-1: below the rows): copies into the fields the one row left
    // selected, else the clicked row (none: empty texts).
    void OnNMClickHostList(int row);
    // A row picked in the list (by a click, or by a key that left it alone selected), by its
    // place in the list: copies its four texts (none: empty texts) into the four fields. A row
    // with a value too long for a field is not copied: the fields are emptied and the user is
    // told why.
    void CopyRowToFields(int row);
    // The commands (MarrowfeldDlgCommands.cpp), each made through ChangeHostList (MarrowfeldDlgChange.cpp).
    void OnBnClickedAdd();
    void OnBnClickedDelete();
    void OnBnClickedModify();
    // Ctrl+F: shows the find field above the list and puts the focus there.
    void OpenFind();
    // Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y (MarrowfeldDlgHistory.cpp): the last change undone, the
    // last undone one made again, each once it is saved; the history is left as it was when it
    // is not.
    void Undo();
    void Redo();

protected:
    // Icon, working directory, columns, the port "22", the store's first load and the list.
    void OnInitDialog();
    // Enter presses the focused push button, and does nothing anywhere else, so that nothing
    // typed is lost to it; Esc ends the dialog.
    void keyPressEvent(QKeyEvent* event) override;
    // Keeps the window's size and the sort for the next run, then ends the modal run.
    void done(int result) override;

    std::unique_ptr<SSHHostStore> store_; // never null while the dialog exists

private:
    // Runs a slot of the dialog; an exception that leaves it ends the modal run.
    void RunSlot(const std::function<void()>& slot);
    // One of the dialog's boxes with a single OK button; text in the records' bytes.
    void ShowOwnBox(const char* caption, QMessageBox::Icon icon, const std::string& text);
    SSHHostInfo HostFromFields() const;

    // Shows the rows that contain text.
    void Find(const QString& text);
    void ShowFindCount();
    // The list after a saved change: the record at removed gone, the one at inserted put in and
    // selected.
    void ShowChange(std::optional<std::size_t> removed, std::optional<std::size_t> inserted);
    // A command made, its change saved first and then kept in the history.
    void Do(std::unique_ptr<HostListCommand> command);
    void MakeHistoryActions();
    void ShowStatus(const QString& text);

    std::optional<std::string> directory_;
    HostListModel* hostModel_;
    HostListProxy* proxy_;
    HostListView* hostList_;
    FindBar* findBar_ = nullptr; // made on the first Ctrl+F
    QLineEdit* serverEdit_;
    QLineEdit* portEdit_;
    QLineEdit* userEdit_;
    QLineEdit* passwordEdit_;
    QLabel* status_;
    QUndoStack* history_;
    CellClipboard clipboard_;
    std::exception_ptr slotException_;
    int keptSortColumn_ = -1; // the sort of the last run, which OnInitDialog sorts by
    Qt::SortOrder keptSortOrder_ = Qt::AscendingOrder;
};
