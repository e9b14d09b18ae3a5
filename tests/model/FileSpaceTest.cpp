// Saving where room or rights are short: a full disk, a umask that takes the owner's rights
// away, a directory that may be written but not read.
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AsUser.h"
#include "FileRead.h"
#include "HostArchive.h"
#include "SSHHostStore.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

const char kFile[] = "private_ssh.xml";

enum Outcome { kSaved = 0, kNotWritable = 1, kWriteFailed = 2 };

std::vector<SSHHostInfo> List(int size)
{
    std::vector<SSHHostInfo> list;
    for (int i = 0; i < size; ++i)
        list.emplace_back("10.3.0." + std::to_string(i), 22, "user" + std::to_string(i),
                          "password" + std::to_string(i));
    return list;
}

int SaveIn(const std::string& path, const std::string& bytes)
{
    try {
        return ReplaceFileContents(path, bytes).replaced ? kSaved : kNotWritable;
    } catch (const std::system_error& e) {
        return e.code() == std::errc::no_space_on_device ? kWriteFailed : 100;
    }
}

unsigned Mode(const std::string& path)
{
    return static_cast<unsigned>(fs::status(path).permissions()) & 07777;
}

// A full 64 KB tmpfs: the save fails with the reason and the old bytes stay whole, whether
// the file is replaced or (its directory taking no new file) rewritten in place. Rewriting in
// place once cut the file first and left it unloadable.
TEST(FullDisk, SaveFailsAndTheOldFileStaysWhole)
{
    for (const bool in_place : {false, true}) {
        SCOPED_TRACE(in_place ? "in place" : "replaced");
        TmpfsMount disk("64k");
        const std::string dir = disk.path() + "/accounts";
        fs::create_directory(dir);
        const std::string file = dir + "/" + kFile;
        const std::string old = Fixture("three.xml");
        WriteBytes(file, old);
        ASSERT_EQ(chmod(file.c_str(), 0600), 0);
        Own(file, kNobody);
        ASSERT_EQ(chmod(dir.c_str(), in_place ? 0555 : 0777), 0);
        const std::string filler = FillUp(disk.path());
        const std::string bytes = WriteHostArchive(List(300));

        EXPECT_EQ(RunAs(kNobody, [&] { return SaveIn(file, bytes); }), kWriteFailed);
        EXPECT_EQ(ReadBytes(file), old);
        EXPECT_EQ(FilesIn(dir), std::vector<std::string>{kFile});

        // With room again the same save goes through, and a shorter one after it leaves no tail.
        fs::remove(filler);
        EXPECT_EQ(RunAs(kNobody, [&] { return SaveIn(file, bytes); }), kSaved);
        EXPECT_EQ(ReadBytes(file), bytes);
        const std::string shorter = WriteHostArchive(List(2));
        EXPECT_EQ(RunAs(kNobody, [&] { return SaveIn(file, shorter); }), kSaved);
        EXPECT_EQ(ReadBytes(file), shorter);
        EXPECT_EQ(Mode(file), 0600u);
        EXPECT_EQ(FilesIn(dir), std::vector<std::string>{kFile});
    }
}

// umask 0277 made the new file 0400, and every later save failed on it.
TEST(NewFile, IsTheOwnersToReadAndWriteWhateverTheUmask)
{
    ScratchDir dir;
    const int outcome = RunAs(kNobody, [] {
        umask(0277);
        SSHHostStore store;
        for (int i = 1; i <= 3; ++i) {
            store.host_list_ = List(i);
            if (!store.SaveHosts())
                return i;
        }
        return 0;
    });
    EXPECT_EQ(outcome, 0) << "save number " << outcome << " failed";
    EXPECT_EQ(Mode(kFile), 0600u);
    EXPECT_EQ(ReadBytes(kFile), WriteHostArchive(List(3)));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{kFile});
}

// A directory that may be written but not read (0333 for nobody) cannot be synced after the
// rename: the save has landed all the same and is a success, new file or not.
TEST(DirectoryNotReadable, SaveThatLandedIsASuccess)
{
    ScratchDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0333), 0);
    const int outcome = RunAs(kNobody, [] {
        SSHHostStore store;
        for (int i = 1; i <= 2; ++i) {
            store.host_list_ = List(i);
            if (!store.SaveHosts())
                return i;
        }
        store.host_list_.clear();
        return store.LoadHosts() && store.host_list_ == List(2) ? 0 : 3;
    });
    EXPECT_EQ(outcome, 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    EXPECT_EQ(ReadBytes(kFile), WriteHostArchive(List(2)));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{kFile});
}

// What a save remembers of the file is the digest of the bytes in place, whether the file was
// made, replaced or rewritten in place, and a load remembers the same of what it read.
TEST(Digests, AreThoseOfTheFileInPlace)
{
    ScratchDir dir;
    const auto current = [] { return ContentDigest(ReadBytes(kFile)); };
    const ReplaceResult made = ReplaceFileContents(kFile, WriteHostArchive(List(3)));
    ASSERT_TRUE(made.replaced);
    EXPECT_EQ(made.digest, current());
    const ReplaceResult replaced = ReplaceFileContents(kFile, WriteHostArchive(List(4)));
    ASSERT_TRUE(replaced.replaced);
    EXPECT_EQ(replaced.digest, current());
    std::error_code why;
    const auto read = ReadFileContents(kFile, why);
    ASSERT_TRUE(read) << why.message();
    EXPECT_EQ(read->digest, current());

    Own(kFile, kNobody);
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    const std::string bytes = WriteHostArchive(List(5));
    EXPECT_EQ(RunAs(kNobody,
                    [&] {
                        const ReplaceResult in_place = ReplaceFileContents(kFile, bytes);
                        return in_place.replaced && in_place.digest == current() ? 0 : 1;
                    }),
              0);
    EXPECT_EQ(ReadBytes(kFile), bytes);
}

} // namespace
