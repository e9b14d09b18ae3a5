// Another program's rewrite of the file, of the same size and within the same tick of the file
// system's clock, leaves the file's times and size as they were: a store that judged the file
// by them went on to save over the rewrite. The bytes decide.
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "HostArchive.h"
#include "SSHHostStore.h"
#include "TestFiles.h"
#include "WholeSecondMount.h"
#include "WorkingDirectory.h"

namespace {

const char kFile[] = "private_ssh.xml";

// What a judge by times would see of the file: its identity, size and times.
struct Stamp {
    struct stat st {};
    friend bool operator==(const Stamp& a, const Stamp& b)
    {
        return a.st.st_ino == b.st.st_ino && a.st.st_size == b.st.st_size &&
               a.st.st_mtim.tv_sec == b.st.st_mtim.tv_sec && a.st.st_mtim.tv_nsec == b.st.st_mtim.tv_nsec &&
               a.st.st_ctim.tv_sec == b.st.st_ctim.tv_sec && a.st.st_ctim.tv_nsec == b.st.st_ctim.tv_nsec;
    }
};

Stamp StampOf(const std::string& path)
{
    Stamp stamp;
    EXPECT_EQ(::stat(path.c_str(), &stamp.st), 0);
    return stamp;
}

// Another program writes new bytes over the file's old ones, as a program that rewrites in
// place does.
void RewriteInPlace(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    EXPECT_EQ(::close(fd), 0);
}

// On a file system of whole seconds, a rewrite within the second of the store's last look is
// certain to leave the times as they were. The store reads what the file holds now instead of
// saving over it, whether it knows the file from its own save or from a load.
TEST(SameSizeRewriteInTheSameSecond, IsReadNotSavedOver)
{
    const std::vector<SSHHostInfo> ours = {{"10.0.0.1", 22, "aaaa", "pw&1"}};
    const std::vector<SSHHostInfo> theirs = {{"10.0.0.1", 22, "bbbb", "pw&2"}};
    const std::string their_bytes = WriteHostArchive(theirs);
    ASSERT_EQ(their_bytes.size(), WriteHostArchive(ours).size());
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "known from a load" : "known from its own save");
        WholeSecondMount seconds;
        WorkingDirectory here(seconds.path());
        // A new second may begin between the save and the rewrite: then the times tell, and
        // the rewrite is tried again.
        bool same_stamp = false;
        for (int attempt = 0; attempt < 10 && !same_stamp; ++attempt) {
            SSHHostStore store;
            if (loaded) {
                WriteBytes(kFile, WriteHostArchive(ours));
                ASSERT_TRUE(store.LoadHosts());
            } else {
                store.host_list_ = ours;
                ASSERT_TRUE(store.SaveHosts());
            }
            const Stamp known = StampOf(kFile);
            RewriteInPlace(kFile, their_bytes);
            same_stamp = StampOf(kFile) == known;
            if (!same_stamp)
                continue;
            EXPECT_EQ(store.ChangeHosts(HostListChange::Append({"10.0.0.9", 22, "new", "entry"})).outcome,
                      SaveResult::Outcome::kReloaded);
            EXPECT_EQ(store.host_list_, theirs);
            EXPECT_EQ(ReadBytes(kFile), their_bytes);
        }
        EXPECT_TRUE(same_stamp) << "no rewrite fell within the second of the last look in 10 tries";
    }
}

} // namespace
