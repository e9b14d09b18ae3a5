#pragma once

// One running copy of the program per user and logon session.
//
// The session is the one the system tracks for the process (LogonSession.h: logind's session,
// else the audit session, else the user), always together with the real user id. The guard is
// an exclusive flock on "<name>@<uid>@<session>" in the user's runtime directory
// ($XDG_RUNTIME_DIR, else /run/user/<uid>; only a 0700 directory of the user counts), which the
// system removes at logout. Without such a directory it is a Unix socket bound to that same
// name in the abstract namespace, whose holder counts only when it runs as this user. Either
// way the kernel lets go of it when the process ends, however it ends.
//
// A test gives an instance a guard of its own by giving it a runtime directory of its own:
// XDG_RUNTIME_DIR naming a fresh directory with mode 0700 that the test's user owns.

#include <string>

class InstanceGuard {
public:
    enum class State {
        Acquired,       // this process is the one; the guard holds while the object lives
        AlreadyRunning, // another process of this user and session holds it
        Unavailable,    // no guard can be had (no usable place, the name bound by another user)
    };

    // Takes the guard called name: a plain file name without '/', shorter than 128 bytes
    // (std::invalid_argument otherwise).
    static InstanceGuard Acquire(const std::string& name);

    InstanceGuard(InstanceGuard&& other) noexcept;
    InstanceGuard& operator=(InstanceGuard&&) = delete;
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;
    ~InstanceGuard(); // lets go of an acquired guard

    // Where the instance that holds the guard listens for the later launches of its session,
    // beside the guard: a socket file in the same runtime directory, or, where the guard is an
    // abstract name, an abstract socket name (given without its leading NUL byte) that carries
    // the user id as the guard's does. Known when acquired or already running; otherwise, or
    // when it would not fit a socket address, name is empty and why says why.
    struct Rendezvous {
        std::string name;
        bool abstract = false;
        std::string why;
    };

    State state() const { return state_; }
    // AlreadyRunning: who holds it; Unavailable: what stands in the way. Empty when acquired.
    const std::string& why() const { return why_; }
    const Rendezvous& rendezvous() const { return rendezvous_; }

private:
    InstanceGuard(State state, int fd, std::string why, Rendezvous rendezvous);

    State state_;
    int fd_; // keeps an acquired guard; -1 otherwise
    std::string why_;
    Rendezvous rendezvous_;
};
