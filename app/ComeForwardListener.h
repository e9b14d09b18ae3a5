#pragma once

// The running instance's ear for later launches of its session: a local socket where the
// single-instance guard says (InstanceGuard::Rendezvous). A caller of another user is refused
// before anything is read; from the others one request is read, bounded in size and time, and
// handed on. What fails or is refused is said on standard error; none of it stops the program.

#include <functional>

#include <QLocalServer>

#include "ComeForwardRequest.h"
#include "InstanceGuard.h"

class ComeForwardListener {
public:
    using Handler = std::function<void(const ComeForwardRequest&)>;

    // Listens at rendezvous (of a guard that this process holds, so that a socket file left
    // there is a dead instance's and is removed first); onRequest runs in Qt's event loop.
    ComeForwardListener(const InstanceGuard::Rendezvous& rendezvous, Handler onRequest);
    ComeForwardListener(const ComeForwardListener&) = delete;
    ComeForwardListener& operator=(const ComeForwardListener&) = delete;

private:
    void Accept();
    void Read(QLocalSocket* socket);

    QLocalServer server_;
    Handler onRequest_;
};
