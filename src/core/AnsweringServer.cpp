#include "AnsweringServer.h"

namespace {
// libpq reads a host that begins with a slash as the folder of a socket.
bool isSocketFolder(const QString& host)
{
    return host.startsWith(u'/');
}

QString inWords(const QString& host, int port)
{
    // An IPv6 address holds colons of its own.
    const QString shown = host.contains(u':') ? u'[' + host + u']' : host;
    return shown + u':' + QString::number(port);
}
} // namespace

QString answeringServer(const QList<db::ServerAddress>& configured, const QString& address,
                        int port)
{
    if (configured.size() == 1)
        return inWords(configured.front().host, configured.front().port);
    const bool overSocket = address.isEmpty();
    QList<db::ServerAddress> samePort;
    for (const db::ServerAddress& server : configured) {
        if (isSocketFolder(server.host) == overSocket && server.port == port)
            samePort << server;
    }
    if (samePort.size() == 1)
        return inWords(samePort.front().host, port);
    for (const db::ServerAddress& server : samePort) {
        if (server.host == address)
            return inWords(server.host, port);
    }
    if (overSocket && !samePort.isEmpty())
        return inWords(samePort.front().host, port);
    return inWords(overSocket ? QStringLiteral("сокет") : address, port);
}
