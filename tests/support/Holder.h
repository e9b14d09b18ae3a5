#pragma once

#include <functional>

#include <sys/types.h>

// Another process that takes something and holds on to it while the object lives: another
// user's lock on a directory, another program's lease on a file, another instance's save lock.
// take runs in a forked child as uid (BecomeUser, AsUser.h) and returns whether it holds what it
// took; the constructor returns once it does, and throws when it could not. The child is killed
// by SIGALRM after seconds at the latest.
class Holder {
public:
    Holder(uid_t uid, const std::function<bool()>& take, unsigned seconds = 60);
    ~Holder();
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    // Lets go: ends the child and returns how it ended, 128 + SIGKILL when it was still holding
    // on (128 + another signal when one ended it before, such as a lease's break).
    int End();

private:
    pid_t pid_ = -1;
    int status_ = -1;
};
