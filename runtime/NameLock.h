#pragma once

// The two ways of keeping a name to one process of a user. Neither leaves anything that
// outlives the logon session: the kernel lets go of both when the process ends or closes fd.

#include <string>

struct NameLock {
    enum class State {
        Held,          // this process holds the name now; fd keeps it
        HeldElsewhere, // a process of this same user holds it; why says which
        Silent,        // a socket name bound by a process that does not answer: one about to
                       // listen, or one that never will, whoever's it is
        Unusable,      // no lock can be had here; why says what stands in the way
    };
    State state = State::Unusable;
    int fd = -1;
    std::string why;
};

// An exclusive flock on the file name (created 0600) in the directory dirFd, which only the
// user can enter; the file stays, the lock goes with the descriptor.
NameLock LockFileIn(int dirFd, const std::string& name);

// A Unix socket bound to the abstract address name (which must carry the user id). Such a
// name has no owner, so another user may bind it first: a holder counts as this user's only
// when the kernel's credentials of its socket (SO_PEERCRED) say so.
NameLock BindAbstractName(const std::string& name);
