#pragma once

#include <functional>
#include <string>

#include <sys/types.h>

// Other local users and small file systems, for the tests of file handling in every test folder.

constexpr uid_t kNobody = 65534;    // the user a dropped test child runs as
constexpr uid_t kOtherUser = 65533; // a second local user, who only owns files

// Runs body in a forked child as uid (with that number as its only group) and returns its exit
// status, 128 + signal when killed. The child is killed by SIGALRM after seconds, so that a
// call that blocks ends the test instead of hanging it.
int RunAs(uid_t uid, const std::function<int()>& body, unsigned seconds = 60);

// From now on this process is refused unnamed files (O_TMPFILE) as a file system without them
// refuses them, with EOPNOTSUPP: a seccomp filter on openat. Throws std::system_error.
void RefuseUnnamedFiles();

// Gives path (a link itself, not its target) to uid; throws std::system_error.
void Own(const std::string& path, uid_t uid);

// A tmpfs of the given size mounted on a new directory under the system's temporary directory,
// open to everyone; unmounted and removed again at the end.
class TmpfsMount {
public:
    explicit TmpfsMount(const std::string& size);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Fills the file system holding dir until it takes no more byte; returns the filler's name.
std::string FillUp(const std::string& dir);
