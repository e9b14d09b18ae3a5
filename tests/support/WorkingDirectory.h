#pragma once

#include <string>

// Keeps the working directory for a scope: the destructor goes back to the directory that was
// current at construction, whatever the scope changed it to. A failure to go back fails the
// running test, since every later test would run in the wrong place.
class WorkingDirectory {
public:
    WorkingDirectory();                                 // stays where it is for now
    explicit WorkingDirectory(const std::string& path); // and enters path
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::string previous_;
};
