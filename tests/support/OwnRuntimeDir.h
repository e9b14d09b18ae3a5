#pragma once

#include <string>

// A runtime directory of the test's own (mode 0700, under the system's temporary directory),
// named by XDG_RUNTIME_DIR while the object lives: the program's single-instance guard lives
// there, so that instances given different directories never meet. Removed with its files.
class OwnRuntimeDir {
public:
    OwnRuntimeDir();
    ~OwnRuntimeDir();
    OwnRuntimeDir(const OwnRuntimeDir&) = delete;
    OwnRuntimeDir& operator=(const OwnRuntimeDir&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
    bool hadPrevious_ = false;
};
