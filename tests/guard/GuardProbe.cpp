// A stand-in for the program's start, for the guard tests: takes the program's single-instance
// guard as the program does and prints what it got, then keeps it until its standard input
// closes. Modes (the first argument):
//   guard    "acquired", "already running: <who holds it>" or "unavailable: <why>"
//   key      the logon session key of this process
//   harden   turns core files and tracing off as the program does, then prints
//            "dumpable <0|1> core <soft limit>"

#include <cstdio>
#include <cstring>
#include <string>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "InstanceGuard.h"
#include "LogonSession.h"
#include "MarrowfeldApp.h"
#include "ProcessHardening.h"

namespace {

void WaitForEndOfInput()
{
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "guard";
    if (mode == "key") {
        std::printf("%s\n", LogonSessionKey().c_str());
        return 0;
    }
    if (mode == "harden") {
        const bool ok = KeepMemoryPrivate();
        rlimit core{};
        if (!ok || ::getrlimit(RLIMIT_CORE, &core) != 0)
            return 1;
        std::printf("dumpable %d core %llu\n", ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0),
                    static_cast<unsigned long long>(core.rlim_cur));
        std::fflush(stdout);
        WaitForEndOfInput();
        return 0;
    }
    if (mode != "guard") {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    const InstanceGuard guard = InstanceGuard::Acquire(kInstanceGuardName);
    switch (guard.state()) {
    case InstanceGuard::State::Acquired:
        std::printf("acquired\n");
        break;
    case InstanceGuard::State::AlreadyRunning:
        std::printf("already running: %s\n", guard.why().c_str());
        break;
    case InstanceGuard::State::Unavailable:
        std::printf("unavailable: %s\n", guard.why().c_str());
        break;
    }
    std::fflush(stdout);
    WaitForEndOfInput();
    return 0;
}
