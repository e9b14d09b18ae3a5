#pragma once

#include <string>

// Removes the staged files (StagedFile.h) that a save killed between their link and their
// rename left in directory: only regular files of this user, named exactly as this program
// names them, that no running save holds. A directory that may not be
// listed, or takes no change, keeps them. Throws std::system_error.
void RemoveStaleStagedFiles(int directory, const std::string& target);

// The same for the directory that holds the file at path, found under the link rule; nothing
// is removed when the path cannot be followed.
void RemoveStaleStagedFilesOf(const std::string& path);
