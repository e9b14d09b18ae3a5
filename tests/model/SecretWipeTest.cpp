// The text a save serialises and the bytes a load reads hold every password (about two copies
// of each): they must be wiped before their memory is given back, the buffers left behind when
// they grew included. This program replaces operator delete to look into every block given back
// while the store works, for a password in the file's own form ("&amp;" escaped), which only
// that text holds: the records keep it unescaped.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <malloc.h>

#include "HostArchive.h"
#include "SSHHostStore.h"
#include "ScratchDir.h"

namespace {

const char kPassword[] = "Wipe&Me-7Q";
const char kInFile[] = "Wipe&amp;Me-7Q";

std::atomic<bool> g_watching{false};
std::atomic<int> g_seen{0};

void Inspect(void* p, std::size_t size) noexcept
{
    if (g_watching && p != nullptr && memmem(p, size, kInFile, sizeof kInFile - 1) != nullptr)
        ++g_seen;
}

} // namespace

void* operator new(std::size_t size)
{
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    Inspect(p, p == nullptr ? 0 : malloc_usable_size(p));
    std::free(p);
}

void operator delete(void* p, std::size_t size) noexcept
{
    Inspect(p, size);
    std::free(p);
}

namespace {

std::vector<SSHHostInfo> List(int size)
{
    std::vector<SSHHostInfo> list;
    for (int i = 0; i < size; ++i)
        list.emplace_back("10.4.0." + std::to_string(i % 256), 22, "user" + std::to_string(i), kPassword);
    return list;
}

// The watch itself: a plain string of the text, given back unwiped, is seen.
TEST(FreedMemory, WatchSeesAnUnwipedCopyOfTheText)
{
    g_seen = 0;
    g_watching = true;
    {
        const std::string plain = WriteHostArchive(List(3));
        EXPECT_NE(plain.find(kInFile), std::string::npos);
    }
    g_watching = false;
    EXPECT_GT(g_seen.load(), 0);
}

TEST(FreedMemory, HoldsNoPasswordOfTheFileAfterSavesAndLoads)
{
    ScratchDir dir;
    g_seen = 0;
    g_watching = true;
    {
        SSHHostStore store;
        // Thousands of records, so that the text outgrows its first buffer several times.
        store.host_list_ = List(3000);
        EXPECT_TRUE(store.SaveHosts());
        EXPECT_TRUE(store.LoadHosts());
        EXPECT_EQ(store.ChangeHosts(HostListChange::Append(List(1).front())).outcome, SaveResult::Outcome::kSaved);
        SSHHostStore other; // its save finds the file changed since its load, and reads it again
        other.LoadHosts();
        store.host_list_ = List(5);
        EXPECT_TRUE(store.SaveHosts());
        EXPECT_EQ(other.ChangeHosts(HostListChange::Remove(0)).outcome, SaveResult::Outcome::kReloaded);
    }
    g_watching = false;
    EXPECT_EQ(g_seen.load(), 0) << "blocks given back with a password of the file in them";
}

} // namespace
