// Loading and saving private_ssh.xml in the working directory.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "HostArchive.h"
#include "SSHHostStore.h"
#include "TestFiles.h"

namespace {

const char kFile[] = "private_ssh.xml";

TEST(SSHHostStore, MissingFileLeavesTheListAndCreatesNothing)
{
    ScratchDir dir;
    SSHHostStore store;
    EXPECT_FALSE(store.LoadHosts());
    EXPECT_TRUE(store.host_list_.empty());
    store.host_list_ = ThreeRecords();
    EXPECT_TRUE(store.LoadHosts());
    EXPECT_EQ(store.host_list_, ThreeRecords());
    EXPECT_TRUE(dir.Entries().empty());
}

// Neither may block: a pipe with nobody at its other end would hang the program.
TEST(SSHHostStore, DirectoryOrPipeInPlaceOfTheFileCannotBeOpened)
{
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "pipe" : "directory");
        ScratchDir dir;
        if (pipe)
            ASSERT_EQ(mkfifo(kFile, 0600), 0);
        else
            std::filesystem::create_directory(kFile);
        SSHHostStore store;
        EXPECT_FALSE(store.LoadHosts());
        store.host_list_ = ThreeRecords();
        EXPECT_FALSE(store.SaveHosts());
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{kFile});
    }
}

TEST(SSHHostStore, LoadReplacesTheListEachTime)
{
    ScratchDir dir;
    WriteBytes(kFile, Fixture("three.xml"));
    SSHHostStore store;
    store.host_list_ = {{"old", 1, "", ""}};
    EXPECT_TRUE(store.LoadHosts());
    EXPECT_TRUE(store.LoadHosts());
    EXPECT_EQ(store.host_list_, ThreeRecords());
}

TEST(SSHHostStore, SaveWritesTheArchiveAndLoadReadsItBack)
{
    ScratchDir dir;
    WriteBytes(kFile, Fixture("three.xml") + std::string(4096, 'x')); // longer than what follows
    SSHHostStore store;
    store.host_list_ = {{"10.1.1.1", 22, "\xe7\x94\xa8\xe6\x88\xb7", " pw "}};
    EXPECT_TRUE(store.SaveHosts());
    EXPECT_EQ(ReadBytes(kFile), WriteHostArchive(store.host_list_));

    SSHHostStore fresh;
    EXPECT_TRUE(fresh.LoadHosts());
    EXPECT_EQ(fresh.host_list_, store.host_list_);

    store.host_list_.clear();
    EXPECT_TRUE(store.SaveHosts());
    EXPECT_EQ(ReadBytes(kFile), WriteHostArchive({}));
    EXPECT_FALSE(fresh.LoadHosts());
    EXPECT_TRUE(fresh.host_list_.empty());
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{kFile});
}

TEST(SSHHostStore, DamagedFileThrowsAndStaysAsItWas)
{
    ScratchDir dir;
    const std::string damaged = Fixture("failures/plain-text.xml");
    WriteBytes(kFile, damaged);
    SSHHostStore store;
    EXPECT_THROW(store.LoadHosts(), std::exception);
    EXPECT_TRUE(store.host_list_.empty());
    EXPECT_EQ(ReadBytes(kFile), damaged);
}

// A stale errno from an unrelated call must not show up as the cause of a read error.
TEST(SSHHostStore, ReadErrorTextDoesNotBlameAnEarlierFailure)
{
    ScratchDir dir;
    // The library appended strerror(errno) to a file that ends where a tag is expected.
    WriteBytes(kFile, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
                      "<!DOCTYPE boost_serialization>\r\n"
                      "<boost_serialization signature=\"serialization::archive\" version=\"9\">\r\n");
    errno = ENOENT;
    SSHHostStore store;
    try {
        store.LoadHosts();
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "input stream error");
    }
}

} // namespace
