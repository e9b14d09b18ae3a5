/*
 * Connects to the running instance at the guard's rendezvous, checks that the peer runs as this
 * same user, writes one encoded request line and disconnects; each failure is printed through Fail
 * and ends the call.
 */
#include "ComeForwardCall.h"

#include <cstdio>
#include <string>

#include <QFile>
#include <QLocalSocket>

#include "PeerUser.h"

namespace {

// The running instance's listener answers from its event loop, which a box of its own keeps
// running too.
constexpr int kWaitMs = 5000;

void Fail(const std::string& why)
{
    std::fprintf(stderr, "marrowfeld: the running instance was not asked to come forward: %s\n", why.c_str());
}

} // namespace

void CallRunningInstance(const InstanceGuard::Rendezvous& rendezvous, const ComeForwardRequest& request)
{
    // An empty name means the guard gave no place to meet, and why says what stopped it.
    if (rendezvous.name.empty()) {
        Fail(rendezvous.why);
        return;
    }
    // Used only in messages: an abstract-namespace name "x" shows as "@x".
    const std::string where = (rendezvous.abstract ? "@" : "") + rendezvous.name;
    QLocalSocket socket;
    if (rendezvous.abstract)
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(QFile::decodeName(rendezvous.name.c_str()));
    if (!socket.waitForConnected(kWaitMs)) {
        Fail("connecting to " + where + ": " + socket.errorString().toStdString());
        return;
    }
    std::string who;
    if (!PeerIsThisUser(static_cast<int>(socket.socketDescriptor()), who)) {
        socket.abort();
        Fail(where + " is held by " + who);
        return;
    }
    const std::string line = EncodeComeForward(request);
    // A short write, or bytes still queued after kWaitMs, counts as a failure.
    if (socket.write(line.data(), static_cast<qint64>(line.size())) != static_cast<qint64>(line.size()) ||
        (socket.bytesToWrite() > 0 && !socket.waitForBytesWritten(kWaitMs))) {
        Fail("writing to " + where + ": " + socket.errorString().toStdString());
        return;
    }
    socket.disconnectFromServer();
}
