/*
 * Starts a program in a forked child with its output going to a file, reads that file back as
 * lines, and waits on the child by polling until a deadline. Exit codes 120 to 122 tell which step
 * before or at the exec failed.
 */
#include "Program.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

pid_t StartProgram(const std::vector<std::string>& argv, const std::string& out, const std::function<bool()>& prepare)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (pid == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // fd carries O_CLOEXEC, but the copy that dup2 puts on stdout does not, so the program
        // keeps writing to the file after the exec.
        if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0 || ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1) != 0)
            ::_exit(120);
        if (prepare && !prepare())
            ::_exit(121);
        // execv needs a null-terminated array of char*; the strings in argv stay alive until the
        // exec, so their c_str pointers stay valid. args[0] is used as a path, not searched for in
        // PATH.
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(122);
    }
    return pid;
}

std::vector<std::string> Lines(const std::string& out)
{
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int WaitProgram(pid_t pid, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        // WNOHANG returns at once, so the loop checks the deadline every 20 ms instead of
        // blocking.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waitpid");
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return 128 + SIGKILL;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
