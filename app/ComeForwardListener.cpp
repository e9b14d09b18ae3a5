#include "ComeForwardListener.h"

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include <QFile>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>

#include "PeerUser.h"

namespace {

// A caller writes its one line at once; one that takes longer is not a caller of ours.
constexpr int kReadTimeMs = 2000;
// Marks a connection whose request was handled, or dropped, by the time it closes.
constexpr char kDone[] = "marrowfeld_done";

void Say(const std::string& text) { std::fprintf(stderr, "marrowfeld: %s\n", text.c_str()); }

// Ends a connection once, saying why unless said is empty.
void Finish(QLocalSocket* socket, const std::string& said)
{
    if (socket->property(kDone).toBool())
        return;
    socket->setProperty(kDone, true);
    if (!said.empty())
        Say(said);
    socket->abort();
    socket->deleteLater();
}

void Drop(QLocalSocket* socket, const std::string& why) { Finish(socket, "dropped a request to come forward: " + why); }

} // namespace

ComeForwardListener::ComeForwardListener(const InstanceGuard::Rendezvous& rendezvous, Handler onRequest)
    : onRequest_(std::move(onRequest))
{
    if (rendezvous.name.empty()) {
        Say("later launches cannot reach this one: " + rendezvous.why);
        return;
    }
    const QString name = QFile::decodeName(rendezvous.name.c_str());
    if (rendezvous.abstract) {
        server_.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    } else if (QFile::exists(name) && !QLocalServer::removeServer(name)) {
        Say("cannot remove the socket a dead instance left at " + rendezvous.name); // listen() then fails too
    }
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] { Accept(); });
    if (!server_.listen(name))
        Say("later launches cannot reach this one: listening at " + rendezvous.name + ": " +
            server_.errorString().toStdString());
}

void ComeForwardListener::Accept()
{
    // The backlog is bounded by the kernel, so is this loop.
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, [socket] { Drop(socket, "it ended unfinished"); });
        std::string who;
        if (!PeerIsThisUser(static_cast<int>(socket->socketDescriptor()), who)) {
            Finish(socket, "refused a caller of " + who);
            continue;
        }
        socket->setReadBufferSize(kComeForwardRequestMaxSize);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { Read(socket); });
        QTimer::singleShot(kReadTimeMs, socket, [socket] { Drop(socket, "no whole request within 2 s"); });
        Read(socket); // what came with the connection
    }
}

void ComeForwardListener::Read(QLocalSocket* socket)
{
    if (socket->property(kDone).toBool())
        return;
    if (!socket->canReadLine()) {
        // The read buffer holds no more than that.
        if (socket->bytesAvailable() >= static_cast<qint64>(kComeForwardRequestMaxSize))
            Drop(socket, "longer than " + std::to_string(kComeForwardRequestMaxSize) + " bytes");
        return;
    }
    const QByteArray line = socket->readLine();
    std::string why;
    const std::optional<ComeForwardRequest> request = DecodeComeForward(line.toStdString(), why);
    if (!request) {
        Drop(socket, why);
        return;
    }
    Finish(socket, {});
    // Not across Qt's event loop: what the handler throws is said here.
    try {
        onRequest_(*request);
    } catch (const std::exception& e) {
        Say(std::string("coming forward failed: ") + e.what());
    }
}
