// The request a later launch sends the running instance, and the running instance's listener:
// only the exact request is taken, within a bound of size and time, and a socket left by a
// dead instance does not keep the listener from its place.

#include <optional>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include "ComeForwardCall.h"
#include "ComeForwardListener.h"
#include "ComeForwardRequest.h"
#include "OwnRuntimeDir.h"

namespace {

// Builds a request carrying only an X11 time, every other field left at its default.
ComeForwardRequest WithTime(std::uint32_t time)
{
    ComeForwardRequest request;
    request.x11Time = time;
    return request;
}

// Builds a request carrying only a Wayland token, the counterpart of WithTime for the token cases.
ComeForwardRequest WithToken(std::string token)
{
    ComeForwardRequest request;
    request.waylandToken = std::move(token);
    return request;
}

// Besides the round trip, a token with a space, 256 bytes, a control byte or a non-ASCII byte is
// left out of the line, which then holds the bare tag alone.
TEST(ComeForwardRequest, WhatIsSentIsReadBack)
{
    // Covers the empty request, both ends of the 32-bit time range and a 255-byte token, the
    // longest accepted: 256 bytes is refused as too long below.
    for (const ComeForwardRequest& sent : {ComeForwardRequest{}, WithTime(0), WithTime(4294967295u),
                                           WithToken("sway/1/2_TIME12345-~!"), WithToken(std::string(255, 'k'))}) {
        const std::string line = EncodeComeForward(sent);
        std::string why;
        const std::optional<ComeForwardRequest> read = DecodeComeForward(line, why);
        ASSERT_TRUE(read.has_value()) << line << ": " << why;
        EXPECT_EQ(*read, sent) << line;
        // The encoder's longest line must stay within the size the decoder accepts, or the
        // listener would drop a request a caller made.
        EXPECT_LE(line.size(), kComeForwardRequestMaxSize);
    }
    // A token that could not be read back is not sent.
    for (const std::string& token : {std::string("a b"), std::string(256, 'k'), std::string("\x7f"), std::string("é")})
        EXPECT_EQ(EncodeComeForward(WithToken(token)), "marrowfeld come forward\n") << token;
}

TEST(ComeForwardRequest, AnythingElseIsDropped)
{
    // Without its newline, the tag alone is refused, as the second case shows.
    const std::string tag = "marrowfeld come forward";
    struct Case {
        std::string line;
        const char* why;
    };
    // Each case pairs a line with a fragment of the reason the decoder must give, not its whole
    // wording.
    const Case cases[] = {
        {"", "not a request"},
        {tag, "not a request"}, // no end of line
        {"marrowfeld come backward\n", "not a request"},
        {tag + " x11-time\n", "something after"},
        {tag + " x11-time \n", "not a 32-bit number"},
        {tag + " x11-time 4294967296\n", "not a 32-bit number"},
        {tag + " x11-time -1\n", "not a 32-bit number"},
        {tag + " x11-time 12a\n", "not a 32-bit number"},
        {tag + " x11-time 12 wayland-token t\n", "not a 32-bit number"},
        {tag + " wayland-token \n", "not printable"},
        {tag + " wayland-token a b\n", "not printable"},
        {tag + " wayland-token a\tb\n", "not printable"},
        {tag + " wayland-token \xe4\xbd\xa0\n", "not printable"},
        {tag + " wayland-token " + std::string(256, 'k') + "\n", "too long"},
        {tag + " directory /home/someone/accounts\n", "something after"},
        {tag + "\nmarrowfeld come forward\n", "something after"},
        {tag + std::string(600, ' ') + "\n", "longer than 512"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(DecodeComeForward(c.line, why).has_value()) << c.line;
        // Matched with find, so the reason may carry more than the fragment, such as the offending
        // value.
        EXPECT_NE(why.find(c.why), std::string::npos) << c.line << ": " << why;
    }
}

// Owns a runtime directory of its own, a socket place inside it, and every request the listener's
// callback hands over.
class ComeForwardListenerTest : public ::testing::Test {
protected:
    // Lets Qt's event loop run until done() holds, ten seconds at the most.
    template <typename Done>
    static bool RunUntil(Done done)
    {
        QElapsedTimer timer;
        timer.start();
        // Runs the event loop in slices of at most 50 ms, so the listener's socket events are
        // delivered between checks.
        while (!done() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Asked again after the loop, so a timeout returns false even when done() turned true only
        // at the last moment.
        return done();
    }

    // Sends bytes as a caller of this user, then lets the listener deal with them; what the
    // listener said on standard error.
    std::string Send(const QByteArray& bytes, bool thenHangUp, int waitMs = 300)
    {
        // Capture starts before connecting, so anything the listener prints while handling this
        // connection is returned.
        testing::internal::CaptureStderr();
        QLocalSocket caller;
        caller.connectToServer(QFile::decodeName(place_.name.c_str()));
        EXPECT_TRUE(caller.waitForConnected(5000)) << caller.errorString().toStdString();
        caller.write(bytes);
        // An empty write leaves nothing pending, so it is not waited for.
        EXPECT_TRUE(bytes.isEmpty() || caller.waitForBytesWritten(5000));
        // Hanging up lets the listener see the connection end before a newline has come.
        if (thenHangUp)
            caller.disconnectFromServer();
        QElapsedTimer timer;
        timer.start();
        // Always waits the whole waitMs, giving the listener that long to act: 300 ms by default,
        // 3000 for the case that must outlast the 2 s bound.
        RunUntil([&] { return timer.elapsed() >= waitMs; });
        return testing::internal::GetCapturedStderr();
    }

    OwnRuntimeDir runtime_;
    InstanceGuard::Rendezvous place_{runtime_.path() + "/test.socket", false, {}};
    std::vector<ComeForwardRequest> received_;
};

TEST_F(ComeForwardListenerTest, TakesTheRequestOfACallerOfThisUser)
{
    // The callback only records, so the test can compare exactly what arrived.
    ComeForwardListener listener(place_, [this](const ComeForwardRequest& r) { received_.push_back(r); });
    testing::internal::CaptureStderr();
    // Called from this process, so the peer is this user and the request must be taken.
    CallRunningInstance(place_, WithTime(1234));
    EXPECT_TRUE(RunUntil([&] { return !received_.empty(); }));
    // A request taken leaves standard error empty.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(received_, std::vector<ComeForwardRequest>{WithTime(1234)});
}

TEST_F(ComeForwardListenerTest, DropsWhatIsNotARequest)
{
    ComeForwardListener listener(place_, [this](const ComeForwardRequest& r) { received_.push_back(r); });
    struct Case {
        const char* name;
        QByteArray bytes;
        bool hangUp;
        int waitMs;
        const char* said;
    };
    // All cases go, one connection each, to the same listener, and none may reach the callback.
    const Case cases[] = {
        {"another line", "marrowfeld open /home/someone/accounts\n", false, 300, "not a request"},
        {"too much", QByteArray(4096, 'x'), false, 300, "longer than 512 bytes"},
        {"half a request", "marrowfeld come", true, 300, "it ended unfinished"},
        {"nothing, for too long", "", false, 3000, "no whole request within 2 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string said = Send(c.bytes, c.hangUp, c.waitMs);
        EXPECT_NE(said.find(std::string("marrowfeld: dropped a request to come forward: ") + c.said), std::string::npos)
            << said;
    }
    EXPECT_TRUE(received_.empty());
    // And it still listens.
    EXPECT_EQ(Send("marrowfeld come forward\n", true), "");
    EXPECT_EQ(received_.size(), 1u);
}

TEST_F(ComeForwardListenerTest, ASocketLeftByADeadInstanceGivesWay)
{
    // What a killed instance leaves: a socket file that no one listens at.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than sun_path holds, so the zeroed last byte ends the path.
    place_.name.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Closed without unlinking: the file stays with no one listening at it.
    ASSERT_EQ(::close(fd), 0);
    // The file must exist, or the test would not show the listener taking its place.
    ASSERT_TRUE(QFile::exists(QFile::decodeName(place_.name.c_str())));

    testing::internal::CaptureStderr();
    // Capture starts before the listener is built, so any complaint about the stale file would
    // show.
    ComeForwardListener listener(place_, [this](const ComeForwardRequest& r) { received_.push_back(r); });
    CallRunningInstance(place_, {});
    EXPECT_TRUE(RunUntil([&] { return !received_.empty(); }));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ComeForwardListenerTest, ACallThatFindsNoOneSaysSoAndEnds)
{
    testing::internal::CaptureStderr();
    // No listener is at place_, so connecting fails and the message names the path.
    CallRunningInstance(place_, {});
    // A place with an empty name and a reason set: the call reports that reason.
    const InstanceGuard::Rendezvous tooLong{{}, false, "the socket path /x is longer than a socket address allows"};
    CallRunningInstance(tooLong, {});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("marrowfeld: the running instance was not asked to come forward: connecting to " + place_.name),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("not asked to come forward: the socket path /x is longer"), std::string::npos) << said;
}

} // namespace
