#pragma once

#include "Roles.h"

#include <optional>

namespace db {
class Connection;
}

// What the database makes of the session's account: the group role of the
// program it belongs to.
enum class ServerRole { Administrator, Economist, Inspector, Operator, None };

// Asks the server for the role of the connection's account. No value when the
// database has no roles of the program yet (it has not been upgraded to them).
// Throws db::DatabaseError.
[[nodiscard]] std::optional<ServerRole> readServerRole(db::Connection& connection);

// The server's name of a role ('admin', 'economist', ...); no value for a name
// it does not use.
std::optional<ServerRole> serverRoleFromName(const QString& name);

// The client role whose controls the windows open for a server role; an
// account without a role gets the operator's controls, and the server refuses
// its writes.
OperatorRole clientRoleFor(ServerRole role);
