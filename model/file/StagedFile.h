#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "UniqueFd.h"

// The name a staged file has while it is linked in: ".<target>.marrowfeld-" and eight letters
// or digits.
std::string StagedName(const std::string& target);
bool IsStagedName(const std::string& name, const std::string& target);

// The new file that is made beside the target, written and synced, and then takes its place.
// Where the file system allows it the file has no name until it is complete, so a crash leaves
// nothing behind; else it is named as StagedName says. Either way it is locked (flock) while it
// has a name, so that the stale ones of a crashed run can be told from the one another run is
// writing.
class StagedFile {
public:
    // Makes it in directory (mode 0600, whatever the umask). Returns the reason when the
    // directory takes no new file; throws std::system_error on any other failure.
    std::error_code Create(int directory, const std::string& target);

    int fd() const { return file_.get(); }

    // Gives the written and synced file the target's name, replacing whatever has it now.
    // Throws std::system_error; the file then has no name.
    void PutInPlace();

    // Removes the file's name, if it has one; throws std::system_error when that fails.
    void Abandon();
    // Abandons the file and throws failure (with a note when its name could not be removed).
    [[noreturn]] void Discard(const std::system_error& failure);
    // Closes the file once it is in place under the target's name.
    void CloseLanded();

    StagedFile() = default;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile(); // removes its name when it was not put in place

private:
    void LinkAsNewName();

    int directory_ = -1;
    std::string target_;
    UniqueFd file_;
    std::string name_; // empty while the file has no name of its own
    bool landed_ = false;
};
