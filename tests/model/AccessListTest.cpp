// A save keeps who may read the file: its access list and every other extended attribute go
// over to the new file before it takes the old one's place, and nothing the new file took from
// its directory stays. Where one cannot be carried over, the save fails instead.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>

#include "FileBytes.h"
#include "HostArchive.h"
#include "SSHHostStore.h"
#include "TestFiles.h"

namespace {

const char kFile[] = "private_ssh.xml";

// What a command prints; fails the test when it does not end well.
std::string Shell(const std::string& command)
{
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("popen " + command);
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << ":\n" << out;
    return out;
}

std::string Attribute(const std::string& path, const std::string& name)
{
    std::string value(256, '\0');
    const ssize_t n = getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    if (n < 0)
        return "(none)";
    value.resize(static_cast<size_t>(n));
    return value;
}

unsigned Mode(const std::string& path)
{
    struct stat st;
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// A list that lets another account read the file (a browser run as another user, say), and a
// note of the user's own: after one save both were gone, and the list's mask had become the
// group's bits, so the reader was locked out and the group could read the passwords.
TEST(AccessList, AndOtherAttributesSurviveASave)
{
    ScratchDir dir;
    WriteBytes(kFile, Fixture("three.xml"));
    ASSERT_EQ(chmod(kFile, 0600), 0);
    Shell("setfacl -m u:4321:r,m::r private_ssh.xml");
    ASSERT_EQ(setxattr(kFile, "user.note", "mine", 4, 0), 0) << "the test needs user attributes";
    // New files in the directory get another list, which the saved file must not take.
    Shell("setfacl -d -m u:4322:rw .");
    const std::string acl = Shell("getfacl -c private_ssh.xml");
    const unsigned mode = Mode(kFile);

    SSHHostStore store;
    store.LoadHosts();
    store.host_list_ = {{"10.9.9.9", 22, "new", "entry"}};
    ASSERT_TRUE(store.SaveHosts());

    EXPECT_EQ(ReadBytes(kFile), WriteHostArchive({{"10.9.9.9", 22, "new", "entry"}})) << "the save did not land";
    EXPECT_EQ(Shell("getfacl -c private_ssh.xml"), acl);
    EXPECT_EQ(Mode(kFile), mode);
    EXPECT_EQ(Attribute(kFile, "user.note"), "mine");

    // A file without a list of its own stays without, whatever the directory's default.
    Shell("setfacl -b private_ssh.xml");
    store.LoadHosts();
    store.host_list_.clear();
    ASSERT_TRUE(store.SaveHosts());
    EXPECT_EQ(Attribute(kFile, "system.posix_acl_access"), "(none)");
    EXPECT_EQ(Mode(kFile), 0600u);
}

// A list that cannot be set on the new file (the call fails, as strace makes it) fails the save
// with the reason; the old file, list and all, stays.
TEST(AccessList, ThatCannotBeCarriedFailsTheSave)
{
    ScratchDir dir;
    const std::string old = Fixture("three.xml");
    WriteBytes(kFile, old);
    Shell("setfacl -m u:4321:r private_ssh.xml");
    const std::string acl = Shell("getfacl -c private_ssh.xml");
    const std::string out = Shell("ASAN_OPTIONS=detect_leaks=0 /usr/bin/strace -f -qq -o /dev/null -e trace=fsetxattr -e inject=fsetxattr:error=EIO " +
                                std::string(STORE_ADD) + " . 1 a; true");
    EXPECT_NE(out.find("failed a-0: Input/output error"), std::string::npos) << out;
    EXPECT_EQ(ReadBytes(kFile), old);
    EXPECT_EQ(Shell("getfacl -c private_ssh.xml"), acl);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{kFile});
}

} // namespace
