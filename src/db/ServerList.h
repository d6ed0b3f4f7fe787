#pragma once

#include <QList>
#include <QString>

namespace db {

struct ConnectionParams;

// One database server: a host name, an address or a socket folder, and its port.
struct ServerAddress {
    QString host;
    int port = 0;
    friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

// The servers a workplace may connect to, each with its port, or the first
// thing wrong with them in words for the operator (then `servers` is empty).
struct ServerList {
    QList<ServerAddress> servers;
    QString problem;
};

// Reads the servers as the settings file and the dialog spell them: several
// hosts separated by commas ("db1, db2"), and either one port for all of them
// or one per server in the same order ("5432, 5433"). Blanks around a comma do
// not count; an empty place between commas is refused rather than skipped, as
// it is more likely a server forgotten than a comma too many.
[[nodiscard]] ServerList parseServerList(const QString& hosts, const QString& ports);

// The ports of the settings as the file and the dialog write them: the one
// port of every server, or the server's ports separated by commas.
QString portsText(const ConnectionParams& params);

// Puts the servers and ports as typed into the settings: the hosts joined by
// commas, one port when every server shares it, else a port per server. Text
// that parseServerList refuses is kept as far as it goes (the hosts as typed,
// a port that is no single number as 0), so that the settings check names it
// rather than a default quietly standing in for it.
void setServers(ConnectionParams& params, const QString& hosts, const QString& ports);

} // namespace db
