// The guard within one process: a second taking of the same name in the same session and
// runtime directory finds it running, the name is free again once the first guard is gone,
// another runtime directory holds a guard of its own, both ends agree where the holder listens
// (and a place too long for a socket address is none), and a name that cannot become a file
// name is refused.

#include <memory>
#include <stdexcept>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "InstanceGuard.h"
#include "OwnRuntimeDir.h"

namespace {

const char kName[] = "marrowfeld_test_guard";

TEST(InstanceGuard, ASecondTakingInTheSessionFindsTheFirstRunning)
{
    auto runtime = std::make_unique<OwnRuntimeDir>();
    {
        const InstanceGuard first = InstanceGuard::Acquire(kName);
        ASSERT_EQ(first.state(), InstanceGuard::State::Acquired);
        EXPECT_EQ(first.why(), "");
        const InstanceGuard second = InstanceGuard::Acquire(kName);
        EXPECT_EQ(second.state(), InstanceGuard::State::AlreadyRunning);
        EXPECT_NE(second.why().find("is locked"), std::string::npos) << second.why();
    }
    EXPECT_EQ(InstanceGuard::Acquire(kName).state(), InstanceGuard::State::Acquired) << "given up with the first";

    const InstanceGuard held = InstanceGuard::Acquire(kName);
    ASSERT_EQ(held.state(), InstanceGuard::State::Acquired);
    runtime.reset();
    OwnRuntimeDir other;
    EXPECT_EQ(InstanceGuard::Acquire(kName).state(), InstanceGuard::State::Acquired)
        << "another runtime directory has its own";
}

TEST(InstanceGuard, TheHolderAndALaterTakerAgreeWhereTheHolderListens)
{
    OwnRuntimeDir runtime;
    const InstanceGuard first = InstanceGuard::Acquire(kName);
    const InstanceGuard second = InstanceGuard::Acquire(kName);
    ASSERT_EQ(second.state(), InstanceGuard::State::AlreadyRunning);
    const InstanceGuard::Rendezvous& place = first.rendezvous();
    EXPECT_FALSE(place.abstract);
    EXPECT_EQ(place.name.rfind(runtime.path() + "/" + kName + "@", 0), 0u) << place.name;
    EXPECT_EQ(second.rendezvous().name, place.name);
    EXPECT_EQ(second.rendezvous().abstract, place.abstract);
}

TEST(InstanceGuard, APlaceTooLongForASocketAddressIsNoPlace)
{
    OwnRuntimeDir runtime;
    // The guard's file fits a file name; the socket beside it does not fit an address.
    const std::string deep = runtime.path() + "/" + std::string(60, 'd');
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
    ASSERT_EQ(::setenv("XDG_RUNTIME_DIR", deep.c_str(), 1), 0);
    const InstanceGuard guard = InstanceGuard::Acquire(kName);
    ASSERT_EQ(guard.state(), InstanceGuard::State::Acquired);
    EXPECT_EQ(guard.rendezvous().name, "");
    EXPECT_NE(guard.rendezvous().why.find("is longer than a socket address allows (107 bytes)"), std::string::npos)
        << guard.rendezvous().why;
}

TEST(InstanceGuard, ANameThatCannotBeAFileNameIsRefused)
{
    OwnRuntimeDir runtime;
    for (const std::string& name : {std::string(), std::string(200, 'x'), std::string("../marrowfeld_test_guard"),
                                    std::string("a\0b", 3)}) {
        EXPECT_THROW(InstanceGuard::Acquire(name), std::invalid_argument) << name;
    }
}

} // namespace
