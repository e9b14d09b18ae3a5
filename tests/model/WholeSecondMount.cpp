/*
 * Builds and removes the mount that the header describes. The constructor makes a private
 * temporary directory, an 8 MiB image and a mount point, then formats and loop-mounts the image.
 * Each tool runs as a child process, and the first failure stops the build. The destructor
 * detaches the mount and removes the directory, reporting problems on stderr instead of throwing.
 */
#include "WholeSecondMount.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs a command to its end; throws unless it succeeded.
void Run(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid;
    // posix_spawnp looks up argv[0] on PATH and returns an error number instead of setting errno.
    if (const int error = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ))
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(error));
    int status;
    if (::waitpid(pid, &status, 0) != pid)
        throw std::runtime_error("cannot wait for " + args[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " failed (status " + std::to_string(status) + ")");
}

} // namespace

WholeSecondMount::WholeSecondMount()
{
    // mkdtemp replaces the XXXXXX in place, so pattern then names the created directory.
    std::string pattern = (fs::temp_directory_path() / "marrowfeld-seconds-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp " + pattern);
    dir_ = pattern;
    const std::string image = dir_ + "/image";
    mount_point_ = dir_ + "/mnt";
    try {
        fs::create_directory(mount_point_);
        Run({"truncate", "-s", "8M", image});
        // -I 128: inodes without room for the finer times. mke2fs warns about 2038 on stderr.
        Run({"mkfs.ext4", "-q", "-F", "-I", "128", image});
        Run({"mount", "-o", "loop", image, mount_point_});
    } catch (...) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        throw;
    }
}

WholeSecondMount::~WholeSecondMount()
{
    // MNT_DETACH detaches the mount even while it is busy, so the removal below can go ahead.
    if (::umount2(mount_point_.c_str(), MNT_DETACH) != 0)
        std::perror(("umount " + mount_point_).c_str());
    std::error_code ec;
    fs::remove_all(dir_, ec);
    if (ec)
        std::fprintf(stderr, "cannot remove %s: %s\n", dir_.c_str(), ec.message().c_str());
}
