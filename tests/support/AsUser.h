#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

// Other local users and small file systems, for the tests of file handling in every test folder.

constexpr uid_t kNobody = 65534;    // the user a dropped test child runs as
constexpr uid_t kOtherUser = 65533; // a second local user, who only owns files

// Makes this process (a child made for the purpose) uid, with that number as its only group,
// real, effective and saved alike. False, with errno set, when it cannot.
bool BecomeUser(uid_t uid);

// Runs body in a forked child as uid (BecomeUser) and returns its exit status, 128 + signal when
// killed. The child is killed by SIGALRM after seconds, so that a call that blocks ends the test
// instead of hanging it.
int RunAs(uid_t uid, const std::function<int()>& body, unsigned seconds = 60);

// Runs each body at once in a child of its own as uid, as RunAs does, and returns their exit
// statuses in the same order. The children are forked from the calling thread only: a fork
// while another thread of the test holds a lock (the sanitizers' allocator's) leaves the
// child waiting for it for ever.
std::vector<int> RunTogetherAs(uid_t uid, const std::vector<std::function<int()>>& bodies, unsigned seconds = 60);

// Runs the current test again, alone, as uid, in a copy of this test program (the build
// directory may lie where uid may not enter), and fails the test when that run fails. For tests
// of a process that cannot fork safely (one that runs Qt), where root would pass the permission
// checks the test is about.
void RerunCurrentTestAs(uid_t uid, unsigned seconds = 120);

// From now on this process is refused unnamed files (O_TMPFILE) as a file system without them
// refuses them, with EOPNOTSUPP: a seccomp filter on openat. Throws std::system_error.
void RefuseUnnamedFiles();

// Gives path (a link itself, not its target) to uid; throws std::system_error.
void Own(const std::string& path, uid_t uid);

// A small tmpfs, open to everyone: mounted on a new directory under the system's temporary
// directory (unmounted and removed again at the end), or over an existing directory (unmounted
// at the end). Throws std::system_error.
class TmpfsMount {
public:
    explicit TmpfsMount(const std::string& size);
    TmpfsMount(const std::string& size, const std::string& over);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    const std::string& path() const { return path_; }
    // Gives it a new size, keeping what it holds.
    void Resize(const std::string& size);

private:
    std::string path_;
    bool made_ = false; // the directory is the mount's own
};

// Fills the file system holding dir until it takes no more byte; returns the filler's name.
std::string FillUp(const std::string& dir);
