#pragma once

// One command of the account dialog as its history (QUndoStack) keeps it: the change of the
// store's list that makes it and the change that undoes it, both by the records' indexes in the
// store's list, with the records they put back. An undone Delete puts the account back at its
// index; an undone Modify puts the old account back at its index and takes the new one, appended,
// away; an undone Add takes the appended account away.
//
// The command's own undo() and redo() change nothing: the dialog has the store save a change
// first and moves the stack only once the save has landed, because QUndoStack moves whatever the
// command did, and a change that is not saved must leave the history as it was.

#include <cstddef>
#include <memory>
#include <vector>

#include <QUndoCommand>

#include "HostListChange.h"
#include "SSHHostInfo.h"

class HostListCommand : public QUndoCommand {
public:
    // list: the store's list the command is made on. An index past its end throws
    // std::out_of_range.
    static std::unique_ptr<HostListCommand> Add(const std::vector<SSHHostInfo>& list, SSHHostInfo added);
    static std::unique_ptr<HostListCommand> Delete(const std::vector<SSHHostInfo>& list, std::size_t index);
    static std::unique_ptr<HostListCommand> Modify(const std::vector<SSHHostInfo>& list, std::size_t index,
                                                   SSHHostInfo modified);

    // Copies, to be given to the store, which takes the record a change inserts.
    HostListChange Change() const { return change_; }
    HostListChange UndoChange() const { return undoChange_; }

    void undo() override {}
    void redo() override {}

private:
    HostListCommand(const char* what, HostListChange change, HostListChange undoChange);

    HostListChange change_;
    HostListChange undoChange_;
};
