/*
 * Starts a child that takes something as another user, then waits on a pipe for the child's
 * one-byte answer before returning; after answering, the child pauses until it is killed. End
 * kills and reaps the child once and keeps its status, so later calls and the destructor return
 * the same value.
 */
#include "Holder.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AsUser.h"

Holder::Holder(uid_t uid, const std::function<bool()>& take, unsigned seconds)
{
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (pid_ == 0) {
        ::alarm(seconds);
        // The answer is 'y' only when both the drop and take succeed.
        const char held = BecomeUser(uid) && take() ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1 || held != 'y')
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char held = 'n';
    // read returns 0 when the child ended without writing, because the parent already closed its
    // own write end, so that case throws as well.
    const ssize_t n = ::read(ready[0], &held, 1);
    ::close(ready[0]);
    if (n != 1 || held != 'y') {
        End();
        throw std::runtime_error("the holder could not take what it should hold");
    }
}

int Holder::End()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) != pid_)
            if (errno != EINTR)
                throw std::system_error(errno, std::generic_category(), "waitpid");
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = -1;
    }
    return status_;
}

Holder::~Holder()
{
    try {
        End();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the holder did not end: %s\n", e.what());
    }
}
