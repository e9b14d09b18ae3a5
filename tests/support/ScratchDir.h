#pragma once

#include <optional>
#include <string>
#include <vector>

#include "WorkingDirectory.h"

// A new directory under the system's temporary directory, removed with everything in it.
// It is open to everyone, so that a test child that dropped its privileges can work in it.
// With Enter::Yes it is also the working directory while the object lives, so that the
// store's relative "private_ssh.xml" lands there.
class ScratchDir {
public:
    enum class Enter { No, Yes };
    explicit ScratchDir(Enter enter = Enter::Yes);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::vector<std::string> Entries() const; // names in the directory, sorted

private:
    std::string path_;
    std::optional<WorkingDirectory> entered_;
};
