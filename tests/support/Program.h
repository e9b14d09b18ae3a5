#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

// Programs that tests run as processes of their own (store_add, strace around it).

// Starts argv in a forked child, its standard output to the file out, the leak checker of a
// sanitizer build off (it cannot work under strace's ptrace). prepare, when given, runs in the
// child just before the exec; the child ends with status 121 when it returns false.
pid_t StartProgram(const std::vector<std::string>& argv, const std::string& out,
                   const std::function<bool()>& prepare = {});

// The lines of the file out, as a program wrote them so far.
std::vector<std::string> Lines(const std::string& out);

// The exit status of pid, 128 + the signal when one ended it; pid is killed when it has not
// ended within limit.
int WaitProgram(pid_t pid, std::chrono::seconds limit);
