/*
 * Runs test code as another local user in forked children and sets up the conditions that
 * file-handling tests need: a seccomp filter against unnamed files, owner changes, tmpfs mounts
 * and a full file system. StartAs forks, drops to the user and runs the body, and WaitFor reaps a
 * child and turns a signal into 128 plus its number. RunAs pairs the two for one child, and
 * RunTogetherAs starts every child before it waits on any. RerunCurrentTestAs uses RunAs to exec a
 * copy of the test program. TmpfsMount removes its directory only when made_ says it created it.
 */
#include "AsUser.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ScratchDir.h"

namespace fs = std::filesystem;

bool BecomeUser(uid_t uid)
{
    // When the effective uid already is uid, nothing is changed, not even the groups. Otherwise
    // the supplementary groups are cleared first, then the gid, then the uid, since after
    // setresuid gives up root the other two calls would be refused; && stops at the first failure
    // and keeps its errno.
    return uid == ::geteuid() ||
           (::setgroups(0, nullptr) == 0 && ::setresgid(uid, uid, uid) == 0 && ::setresuid(uid, uid, uid) == 0);
}

namespace {

pid_t StartAs(uid_t uid, const std::function<int()>& body, unsigned seconds)
{
    // Flushes every stdio buffer before forking; otherwise text buffered in the parent would be
    // copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (pid == 0) {
        // The exit code tells the parent where the child stopped: 126 when the drop to uid failed,
        // 124 when body threw, otherwise body's own result.
        int status = 125;
        try {
            ::alarm(seconds);
            // The alarm is set before the drop, so it covers the whole body; the default action of
            // SIGALRM kills the child, which WaitFor reports as 128 + 14 = 142.
            if (!BecomeUser(uid))
                ::_exit(126);
            status = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child failed: %s\n", e.what());
            status = 124;
        }
        // _exit runs no atexit handlers and flushes no stdio, so the child's buffered output is
        // flushed by hand first.
        std::fflush(nullptr);
        ::_exit(status);
    }
    return pid;
}

int WaitFor(pid_t pid)
{
    int status = 0;
    // waitpid is retried when a signal interrupts it; any other error throws.
    while (::waitpid(pid, &status, 0) != pid)
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waitpid");
    // A normal exit gives its status as is, and a signal gives 128 plus its number, so SIGKILL (9)
    // gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

int RunAs(uid_t uid, const std::function<int()>& body, unsigned seconds)
{
    return WaitFor(StartAs(uid, body, seconds));
}

std::vector<int> RunTogetherAs(uid_t uid, const std::vector<std::function<int()>>& bodies, unsigned seconds)
{
    std::vector<pid_t> children;
    // Every child is forked before the first wait, so they all run at once; each wait blocks on
    // its own child, which keeps the statuses in fork order whichever child ends first.
    for (const auto& body : bodies)
        children.push_back(StartAs(uid, body, seconds));
    std::vector<int> statuses;
    for (const pid_t child : children)
        statuses.push_back(WaitFor(child));
    return statuses;
}

void RerunCurrentTestAs(uid_t uid, unsigned seconds)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The filter names exactly this test, for example --gtest_filter=Store.Adds, so the copy runs
    // it alone.
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    // The copy sits in a scratch directory that is open to everyone and is not entered, so the
    // working directory stays where it is; the copy is removed when this function returns, after
    // the child has ended.
    ScratchDir copy(ScratchDir::Enter::No);
    const std::string program = copy.File("test-program");
    fs::copy_file("/proc/self/exe", program);
    // Group and others get execute only, which is enough for uid to exec a binary it does not own.
    fs::permissions(program, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const int status = RunAs(uid, [&] {
        // A home and no runtime directory of root's.
        ::setenv("HOME", "/tmp", 1);
        ::unsetenv("XDG_RUNTIME_DIR");
        ::execl(program.c_str(), program.c_str(), filter.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl failed; on success the child becomes the copied program.
        return 127;
    }, seconds);
    // A failed rerun fails this test in the parent; the child's own gtest output has already gone
    // to the shared stdout and stderr.
    EXPECT_EQ(status, 0) << "the run of " << filter << " as user " << uid << " failed (its output is above)";
}

void RefuseUnnamedFiles()
{
#if defined(__x86_64__)
    // The filter checks the architecture each syscall was made with, because syscall numbers
    // differ from one architecture to another.
    constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
#error "RefuseUnnamedFiles knows no audit architecture for this machine"
#endif
    // O_TMPFILE is __O_TMPFILE with O_DIRECTORY; the first alone tells it. The flags are the
    // third argument of openat; their low word is enough on these little-endian machines.
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args) + 2 * sizeof(std::uint64_t)),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    // The filter has nine instructions. A call from another architecture goes straight to allow.
    // Any syscall other than openat jumps three ahead to the last allow. For openat, the low word
    // of the flags is tested: a set __O_TMPFILE bit returns EOPNOTSUPP as errno, and a clear bit
    // jumps one ahead to allow.
    const sock_fprog program{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
    // Without CAP_SYS_ADMIN the kernel installs a filter only once no_new_privs is set; both stay
    // for the rest of this process and pass to its children.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0)
        throw std::system_error(errno, std::generic_category(), "seccomp");
}

void Own(const std::string& path, uid_t uid)
{
    // uid is given as both owner and group, matching BecomeUser, which makes uid the gid too.
    if (::lchown(path.c_str(), uid, uid) != 0)
        throw std::system_error(errno, std::generic_category(), "lchown " + path);
}

TmpfsMount::TmpfsMount(const std::string& size)
{
    // mkdtemp replaces the six Xs in place, so the pattern string itself becomes the new
    // directory's name.
    std::string pattern = (fs::temp_directory_path() / "marrowfeld-tmpfs-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
    made_ = true;
    // mode=0777 makes the root of the mount writable to every user, including children that
    // dropped to another uid.
    const std::string options = "size=" + size + ",mode=0777";
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        const int error = errno;
        // A constructor that throws runs no destructor, so the directory made above is removed
        // here; errno was saved first because remove may change it.
        fs::remove(path_);
        throw std::system_error(error, std::generic_category(), "mount a tmpfs on " + path_);
    }
}

// Mounting over an existing directory hides its contents until the unmount; made_ stays false, so
// the directory itself is kept.
TmpfsMount::TmpfsMount(const std::string& size, const std::string& over) : path_(over)
{
    const std::string options = "size=" + size + ",mode=0777";
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "mount a tmpfs on " + path_);
}

TmpfsMount::~TmpfsMount()
{
    // MNT_DETACH unmounts lazily, so a file still open in the mount does not make this fail;
    // errors are only printed because a destructor must not throw.
    if (::umount2(path_.c_str(), MNT_DETACH) != 0)
        std::perror(("umount " + path_).c_str());
    if (!made_)
        return;
    std::error_code ec;
    fs::remove(path_, ec);
    if (ec)
        std::fprintf(stderr, "cannot remove %s: %s\n", path_.c_str(), ec.message().c_str());
}

void TmpfsMount::Resize(const std::string& size)
{
    const std::string options = "size=" + size;
    // MS_REMOUNT changes the mounted tmpfs in place, so files already written stay.
    if (::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT, options.c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "remount " + path_ + " with " + options);
}

std::string FillUp(const std::string& dir)
{
    const std::string name = dir + "/filler";
    // O_TRUNC empties an old filler first, so a second call on the same dir frees that space and
    // then fills it again.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "create " + name);
    const std::string block(4096, 'f');
    // Meant for small file systems: 64 MB at the most.
    for (int i = 0; i < 16384; ++i) {
        // A write that runs out of space part way returns fewer bytes; the next write then fails
        // with ENOSPC, so the loop ends only when not one more byte fits.
        const ssize_t n = ::write(fd, block.data(), block.size());
        if (n < 0 && errno == ENOSPC) {
            if (::close(fd) != 0)
                throw std::system_error(errno, std::generic_category(), "close " + name);
            // The filler is kept, so the file system stays full until the caller removes the
            // returned file.
            return name;
        }
        if (n < 0) {
            const int error = errno;
            static_cast<void>(::close(fd)); // already failing: its result has nothing to add
            throw std::system_error(error, std::generic_category(), "fill " + name);
        }
    }
    static_cast<void>(::close(fd)); // already failing: its result has nothing to add
    // Reached only after all 16384 blocks were written in full.
    throw std::runtime_error(dir + " is too large to fill up");
}
