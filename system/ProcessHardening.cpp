#include "ProcessHardening.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/prctl.h>
#include <sys/resource.h>

bool KeepMemoryPrivate()
{
    // The process holds every password in clear once the list is loaded: a crash must not
    // write them into a core file (by default into the accounts directory), and a process of
    // the same user must not attach to the program and read them. Not dumpable covers both;
    // the core size limit also covers a system that dumps every process regardless.
    bool ok = true;
    if (::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
        std::fprintf(stderr, "marrowfeld: cannot keep other processes out of this one's memory: %s\n",
                     std::strerror(errno));
        ok = false;
    }
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_CORE, &none) != 0) {
        std::fprintf(stderr, "marrowfeld: cannot turn core files off: %s\n", std::strerror(errno));
        ok = false;
    }
    return ok;
}
