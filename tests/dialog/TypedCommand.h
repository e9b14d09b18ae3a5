#pragma once

// Add, Delete or Modify as the save-failure and changed-elsewhere tables press them: Delete and
// Modify act on row 1, Add and Modify store the typed record 1.2.3.4, 2200, u, p.

#include <string>
#include <vector>

#include <QPushButton>

#include "DialogWidgets.h"
#include "SSHHostInfo.h"

enum class Command { Add, Delete, Modify };

// Selects row 1 and types the record where the command needs them; returns its button.
QPushButton* PrepareCommand(DialogWidgets& w, Command command);
// The list the command leaves when it saves.
std::vector<SSHHostInfo> ListAfter(Command command, std::vector<SSHHostInfo> list);
// The fields afterwards: the typed texts, or after Delete the texts of row 1 of initial.
std::vector<std::string> FieldsAfter(Command command, const std::vector<SSHHostInfo>& initial);
