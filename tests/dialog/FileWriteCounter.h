#pragma once

#include <string>

// Counts the saves of private_ssh.xml in a directory. A save writes a new file and renames
// it over the old one, or links it under that name where there was none, so each save is one
// IN_MOVED_TO or IN_CREATE event of that name. The other events
// are watched too: the kernel merges equal events that follow each other unread.
class FileWriteCounter {
public:
    explicit FileWriteCounter(const std::string& directory);
    ~FileWriteCounter();
    FileWriteCounter(const FileWriteCounter&) = delete;
    FileWriteCounter& operator=(const FileWriteCounter&) = delete;
    int Take(); // saves since the last call

private:
    int fd_;
};
