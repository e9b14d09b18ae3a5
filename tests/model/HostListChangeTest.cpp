// A change of the account list is saved as the list would be with it made, and made in the
// store's list only once that has landed: whatever stops the save, the list is then the one the
// store had, or the one it read again, never the change half made.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "HostArchive.h"
#include "HostListChange.h"
#include "SSHHostStore.h"
#include "TestFiles.h"

namespace {

const char kFile[] = "private_ssh.xml";

struct Case {
    const char* name;
    std::function<HostListChange()> change;
    std::vector<SSHHostInfo> changed; // ThreeRecords() changed
};

std::vector<Case> Cases()
{
    const std::vector<SSHHostInfo> r = ThreeRecords();
    return {
        {"append", [] { return HostListChange::Append(kNew); }, {r[0], r[1], r[2], kNew}},
        {"insert first", [] { return HostListChange::Insert(0, kNew); }, {kNew, r[0], r[1], r[2]}},
        {"insert in the middle", [] { return HostListChange::Insert(2, kNew); }, {r[0], r[1], kNew, r[2]}},
        {"insert past the end", [] { return HostListChange::Insert(9, kNew); }, {r[0], r[1], r[2], kNew}},
        {"remove the first", [] { return HostListChange::Remove(0); }, {r[1], r[2]}},
        {"remove the last", [] { return HostListChange::Remove(2); }, {r[0], r[1]}},
        {"remove past the end", [] { return HostListChange::Remove(3); }, r},
        {"remove and append", [] { return HostListChange::RemoveAndAppend(1, kNew); }, {r[0], r[2], kNew}},
        // An undone Modify: the appended record goes, the old one is back at its index.
        {"remove the last and insert", [] { return HostListChange::RemoveAndInsert(2, 0, kNew); }, {kNew, r[0], r[1]}},
        {"remove and insert after it", [] { return HostListChange::RemoveAndInsert(0, 1, kNew); }, {r[1], kNew, r[2]}},
        {"none", [] { return HostListChange::None(); }, r},
    };
}

// The list read with the change made is the list the change makes, record for record.
TEST(HostListChange, ReadsAsTheListItMakes)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<SSHHostInfo> list = ThreeRecords();
        HostListChange change = c.change();
        std::vector<SSHHostInfo> read;
        for (std::size_t i = 0; i < change.SizeOf(list); ++i)
            read.push_back(change.At(list, i));
        EXPECT_EQ(read, c.changed);
        EXPECT_EQ(list, ThreeRecords()) << "reading it changes nothing";
        // Where it lands, as a list shown row by row follows it.
        std::vector<SSHHostInfo> followed = list;
        if (const auto removed = change.RemovedFrom(list))
            followed.erase(followed.begin() + static_cast<std::ptrdiff_t>(*removed));
        if (const auto at = change.InsertedAt(list))
            followed.insert(followed.begin() + static_cast<std::ptrdiff_t>(*at), *change.inserted());
        EXPECT_EQ(followed, c.changed) << "followed by where it lands";
        change.Reserve(list);
        change.MakeIn(list);
        EXPECT_EQ(list, c.changed);
    }
}

TEST(HostListChange, TheStoreKeepsOnlyWhatItSaved)
{
    const std::vector<SSHHostInfo> other = {{"10.7.7.7", 22, "other", "program"}};
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        {
            SCOPED_TRACE("the same accounts rewritten elsewhere in another layout: saved over");
            ScratchDir dir;
            WriteBytes(kFile, Fixture("three.xml"));
            SSHHostStore store;
            ASSERT_TRUE(store.LoadHosts());
            std::string lf = Fixture("three.xml");
            lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
            WriteBytes(kFile, lf);
            EXPECT_EQ(store.ChangeHosts(c.change()).outcome, SaveResult::Outcome::kSaved);
            EXPECT_EQ(store.host_list_, c.changed);
            EXPECT_EQ(ReadBytes(kFile), WriteHostArchive(c.changed));
        }
        {
            SCOPED_TRACE("other accounts saved elsewhere: read again");
            ScratchDir dir;
            WriteBytes(kFile, Fixture("three.xml"));
            SSHHostStore store;
            ASSERT_TRUE(store.LoadHosts());
            WriteBytes(kFile, WriteHostArchive(other));
            EXPECT_EQ(store.ChangeHosts(c.change()).outcome, SaveResult::Outcome::kReloaded);
            EXPECT_EQ(store.host_list_, other);
            EXPECT_EQ(ReadBytes(kFile), WriteHostArchive(other));
        }
        {
            SCOPED_TRACE("a pipe in the file's place: not saved");
            ScratchDir dir;
            WriteBytes(kFile, Fixture("three.xml"));
            SSHHostStore store;
            ASSERT_TRUE(store.LoadHosts());
            ASSERT_EQ(unlink(kFile), 0);
            ASSERT_EQ(mkfifo(kFile, 0600), 0);
            EXPECT_EQ(store.ChangeHosts(c.change()).outcome, SaveResult::Outcome::kUnreadable);
            EXPECT_EQ(store.host_list_, ThreeRecords());
        }
    }
}

} // namespace
