/*
 * Drives the dialog through one command and predicts its result: PrepareCommand selects row 1 and
 * types kTyped as needed, while ListAfter and FieldsAfter derive the expected saved list and field
 * texts from the same choices.
 */
#include "TypedCommand.h"

#include "ListRows.h"

namespace {

// The port text "2200" has to stay equal to the 2200 written in ListAfter.
const std::vector<std::string> kTyped = {"1.2.3.4", "2200", "u", "p"};

} // namespace

QPushButton* PrepareCommand(DialogWidgets& w, Command command)
{
    if (command != Command::Add)
        ClickRow(w.list, 1);
    if (command != Command::Delete)
        w.SetFields(kTyped[0], kTyped[1], kTyped[2], kTyped[3]);
    return command == Command::Add ? w.add : command == Command::Delete ? w.remove : w.modify;
}

std::vector<SSHHostInfo> ListAfter(Command command, std::vector<SSHHostInfo> list)
{
    // Needs at least two records; Modify removes the record at index 1 and then appends the typed
    // one at the end.
    if (command != Command::Add)
        list.erase(list.begin() + 1);
    if (command != Command::Delete)
        list.emplace_back(kTyped[0], 2200, kTyped[2], kTyped[3]);
    return list;
}

std::vector<std::string> FieldsAfter(Command command, const std::vector<SSHHostInfo>& initial)
{
    return command == Command::Delete ? RowOf(initial[1]) : kTyped;
}
