#pragma once

#include <signal.h>
#include <sys/resource.h>

// Makes every write of this process fail past a few bytes (EFBIG, SIGXFSZ ignored) while it
// lives: a save then fails part-way and throws. The old limit and signal action come back.
class FileSizeLimit {
public:
    FileSizeLimit();
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit previous_;
    struct sigaction previous_action_;
};
