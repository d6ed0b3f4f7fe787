#pragma once

#include "db/ServerList.h"

#include <QList>
#include <QString>

// Which of the configured servers answered a connection, in words for the
// operator ("db2:5433"). `address` and `port` are what the server says of the
// session: its address (empty over a socket, which has none) and its port.
// One configured server is the one that answered. Of several, the one with the
// answering port when no other has it, else the one written as the answering
// address; over a socket, the socket folder with that port. Failing those, the
// server's own address and port, which are true if less familiar.
[[nodiscard]] QString answeringServer(const QList<db::ServerAddress>& configured,
                                      const QString& address, int port);
