// Starts a program and measures it from outside, so that the program needs no code of its
// own for being measured: the time from exec to the first mapping of one of its top-level
// windows on the X display, and its peak resident memory (VmHWM) a moment after that.
// Prints "<milliseconds> <peak kB>" and ends the program with SIGTERM.
//
// usage: wait_mapped TIMEOUT_SECONDS SETTLE_MILLISECONDS PROGRAM [ARGUMENTS...]
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The process id that Qt (like most toolkits) puts on its top-level windows.
long WindowPid(Display* display, Window window)
{
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    // Asks for at most one 32-bit CARDINAL. A window without the property, or with another type or
    // size, leaves pid at -1. Xlib returns format-32 data as longs, hence the read through
    // unsigned long.
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && items == 1)
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr)
        XFree(data);
    return pid;
}

long PeakKilobytes(pid_t pid)
{
    // VmHWM is the process's peak resident set in kB. If no such line is found, as when the
    // process has ended, the result is -1.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Sends SIGTERM and reaps the child. ESRCH is not reported, since the process may already be gone.
// Returns 1 only when waitpid fails; the program's own exit status is ignored.
int Stop(pid_t pid)
{
    if (::kill(pid, SIGTERM) != 0 && errno != ESRCH)
        std::perror("kill");
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("waitpid");
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s TIMEOUT_SECONDS SETTLE_MILLISECONDS PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const auto timeout = std::chrono::seconds(std::atoi(argv[1]));
    const auto settle = std::chrono::milliseconds(std::atoi(argv[2]));

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the X display\n", argv[0]);
        return 1;
    }
    // The root's substructure events are selected before the fork, so no MapNotify of the child's
    // first top-level window can come too early. XSync makes sure the server has the selection
    // before the clock starts.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    // The clock starts before fork, so the figure includes fork and exec.
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        return 1;
    }
    // The child closes its copy of the X connection's descriptor before exec, so the program does
    // not inherit it.
    if (pid == 0) {
        ::close(ConnectionNumber(display));
        ::execvp(argv[3], argv + 3);
        std::perror(argv[3]);
        ::_exit(127);
    }

    const auto deadline = start + timeout;
    while (Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // Override-redirect windows such as menus and tooltips are skipped. Only a normal
            // top-level window whose _NET_WM_PID is this child counts.
            if (event.type != MapNotify || event.xmap.override_redirect)
                continue;
            if (WindowPid(display, event.xmap.window) != pid)
                continue;
            // The time is taken when the map event is handled. The settle sleep after it only lets
            // memory reach the peak that is read next.
            const auto shown = Clock::now();
            std::this_thread::sleep_for(settle);
            const long peak = PeakKilobytes(pid);
            const double ms = std::chrono::duration<double, std::milli>(shown - start).count();
            const int stopped = Stop(pid);
            XCloseDisplay(display);
            if (peak < 0) {
                std::fprintf(stderr, "%s: %s ended before its memory could be read\n", argv[0], argv[3]);
                return 1;
            }
            std::printf("%.1f %ld\n", ms, peak);
            return stopped;
        }
        int status = 0;
        // A non-blocking check once per round, so a program that exits without a window is
        // reported at once instead of after the timeout.
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            std::fprintf(stderr, "%s: %s ended (status %d) before showing a window\n", argv[0], argv[3], status);
            XCloseDisplay(display);
            return 1;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        // Waits up to 50 ms for X input, so the deadline and the child's exit are checked at least
        // about every 50 ms.
        if (::poll(&fd, 1, 50) < 0 && errno != EINTR) {
            std::perror("poll");
            break;
        }
    }
    // Reached when the deadline passes, or when poll fails with anything but EINTR.
    std::fprintf(stderr, "%s: %s showed no window within %s s\n", argv[0], argv[3], argv[1]);
    Stop(pid);
    XCloseDisplay(display);
    return 1;
}
