#pragma once

#include "db/Connection.h"
#include "db/ConnectionString.h"

#include <QString>
#include <QVariant>

namespace testdb {

// The socket folder of the test server (PIECEWORK_TEST_PGHOST).
QString host();
db::ConnectionParams adminParams(const QString& server = host());
db::ConnectionParams sysParams();
void openAs(db::Connection& connection, const db::ConnectionParams& params);
// The server process that serves the connection's session.
int backendPid(db::Connection& connection);

// A connection as the cluster's administrator, for preparing and inspecting data.
class Admin {
public:
    explicit Admin(const QString& server = host());
    void exec(const QString& sql);
    QVariant scalar(const QString& sql);
    int count(const QString& sql) { return scalar(sql).toInt(); }

    // Every shift record with its material lines and brigade members, in one
    // text, to see that a refused write changed nothing.
    QString recordsSnapshot();

    // Empties every table and puts back the small common fixture:
    // workers 101-104, products 1-2, operation types 1-2, operations 1-2; no
    // month closed and an empty change history.
    void reset();
    // Ends the server session of `client` from this connection, as a server
    // restart would, and waits until it is gone.
    void endSessionOf(db::Connection& client);

    db::Connection connection;
};

// The server out of reach for one connection without stopping it: its string
// names a folder that holds no server and its session is ended. The string comes back with
// back() or at the end of the scope.
class ServerOutOfReach {
public:
    ServerOutOfReach(db::Connection& client, Admin& admin);
    ~ServerOutOfReach() { back(); }
    ServerOutOfReach(const ServerOutOfReach&) = delete;
    ServerOutOfReach& operator=(const ServerOutOfReach&) = delete;

    void back();

private:
    db::Connection& m_client;
    QString m_reachable;
};

} // namespace testdb
