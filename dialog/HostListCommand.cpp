/*
 * Builds the account dialog's three commands from the store's list as it stands before the change,
 * each holding the change that makes it and the one that undoes it, and names each for the history
 * as its verb followed by " 1 个帐号".
 */
#include "HostListCommand.h"

#include <utility>

HostListCommand::HostListCommand(const char* what, HostListChange change, HostListChange undoChange)
    : change_(std::move(change)), undoChange_(std::move(undoChange))
{
    setText(QString::fromUtf8(what) + QStringLiteral(" 1 个帐号"));
}

std::unique_ptr<HostListCommand> HostListCommand::Add(const std::vector<SSHHostInfo>& list, SSHHostInfo added)
{
    // The new record goes after the last one: for a list of 5, the change inserts at 5 and the
    // undo removes index 5.
    const std::size_t at = list.size();
    return std::unique_ptr<HostListCommand>(
        new HostListCommand("添加", HostListChange::Insert(at, std::move(added)), HostListChange::Remove(at)));
}

std::unique_ptr<HostListCommand> HostListCommand::Delete(const std::vector<SSHHostInfo>& list, std::size_t index)
{
    // list.at copies the record the undo puts back, and throws std::out_of_range before any
    // command is made when index is past the end.
    return std::unique_ptr<HostListCommand>(
        new HostListCommand("删除", HostListChange::Remove(index), HostListChange::Insert(index, list.at(index))));
}

// The modified account is appended, after the removal: the last of a list as long as before.
std::unique_ptr<HostListCommand> HostListCommand::Modify(const std::vector<SSHHostInfo>& list, std::size_t index,
                                                         SSHHostInfo modified)
{
    // With 5 records and index 2, the change removes 2 and puts the new record at 4; the undo
    // removes 4 and puts the old record back at 2.
    const std::size_t last = list.size() - 1;
    return std::unique_ptr<HostListCommand>(
        new HostListCommand("修改", HostListChange::RemoveAndInsert(index, last, std::move(modified)),
                            HostListChange::RemoveAndInsert(last, index, list.at(index))));
}
