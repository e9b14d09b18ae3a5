/*
 * Gives the model tests fixture bytes, sorted directory listings and ready-made record lists, plus
 * two helpers with more to them. RunInChild forks, runs the body in the child and turns however
 * the child ended into one code. ReplaceFileContents drives a FileUpdate through Begin, Look,
 * Stage, Look and Commit, stopping at the first error.
 */
#include "TestFiles.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "FileRead.h"
#include "FileUpdate.h"

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::string Fixture(const std::string& name)
{
    return ReadBytes(std::string(MODEL_FIXTURE_DIR) + "/" + name);
}

std::vector<std::string> FilesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<SSHHostInfo> ThreeRecords()
{
    return {{"192.168.1.10", 22, "admin", "s3cret"}, {"10.0.0.5", 2222, "deploy", "p&w"}, {"db.example", -5, "root", ""}};
}

const SSHHostInfo kNew{"10.9.9.9", 22, "new", "entry"};

std::vector<SSHHostInfo> WithNew(std::vector<SSHHostInfo> list)
{
    list.push_back(kNew);
    return list;
}

int RunInChild(const std::function<int()>& body, bool unprivileged)
{
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        int status = 125;
        try {
            // The helper itself uses 126 (could not become uid and gid 65534) and 124 (body
            // threw), so a body should return other codes to keep its own result apart. The group
            // is set first because after setuid the process may no longer change it.
            if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(126);
            status = body();
        } catch (...) {
            status = 124;
        }
        // _exit skips the atexit handlers and stdio flushing copied from the parent.
        _exit(status);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        throw std::runtime_error("waitpid failed");
    // A child killed by signal 9, for example, gives 128 + 9 = 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ReplaceResult ReplaceFileContents(const std::string& path, const std::string& bytes)
{
    ReplaceResult result;
    FileUpdate update(path);
    result.error = update.Begin();
    if (!result.error)
        result.error = update.Look();
    if (!result.error)
        result.error = update.Stage(bytes);
    if (!result.error)
        result.error = update.Look();
    // If the second Look does not find the staged bytes, Commit is skipped and the result has
    // replaced false and no error.
    if (result.error || !update.FoundStaged())
        return result;
    result.replaced = update.Commit(bytes);
    result.digest = update.staged_digest();
    return result;
}

bool Readable(const std::string& path)
{
    std::error_code why;
    return ReadFileContents(path, why).has_value();
}
