/*
 * Reads which of the program's group roles the server assigns to the connection's account, then
 * maps that role to the client role whose controls the windows show. A first query learns whether
 * the role function's schema exists and is usable. Only then is the function called, so an account
 * barred from the schema gets an answer instead of an error. Names the server returns are turned
 * into ServerRole values by serverRoleFromName.
 */
#include "ServerRole.h"

#include "db/Query.h"

namespace {
// An account outside the program's groups may not even use the schema that
// holds the role function, so its presence and use are asked first, in words
// the server answers for any account.
const QString schemaProbe = QStringLiteral(
    "select case when to_regnamespace('piecework_audit') is null then 'absent' "
    "when has_schema_privilege(to_regnamespace('piecework_audit')::oid, 'USAGE') then 'usable' "
    "else 'closed' end as schema_state");
const QString actingRole = QStringLiteral("select piecework_audit.acting_role() as role");

// Opens the query and reads one field from the row it is on. It is used only for selects that
// return a single row.
QString firstText(db::Connection& connection, const QString& sql, const QString& field)
{
    db::Query query(connection, sql);
    query.open();
    return query.text(field);
}
} // namespace

std::optional<ServerRole> readServerRole(db::Connection& connection)
{
    const QString schema = firstText(connection, schemaProbe, QStringLiteral("schema_state"));
    // Only a missing schema gives no value. "closed", or any other answer, gives ServerRole::None.
    if (schema == QStringLiteral("absent"))
        return std::nullopt;
    if (schema != QStringLiteral("usable"))
        return ServerRole::None;
    // An unexpected name from acting_role also becomes None, never nullopt, so the caller still
    // gets a role.
    return serverRoleFromName(firstText(connection, actingRole, QStringLiteral("role")))
        .value_or(ServerRole::None);
}

std::optional<ServerRole> serverRoleFromName(const QString& name)
{
    if (name == QStringLiteral("admin"))
        return ServerRole::Administrator;
    if (name == QStringLiteral("economist"))
        return ServerRole::Economist;
    if (name == QStringLiteral("inspector"))
        return ServerRole::Inspector;
    if (name == QStringLiteral("operator"))
        return ServerRole::Operator;
    if (name == QStringLiteral("none"))
        return ServerRole::None;
    return std::nullopt;
}

// Inspector opens the restricted operator's controls. None falls through with Operator to the
// plain operator's controls.
OperatorRole clientRoleFor(ServerRole role)
{
    switch (role) {
    case ServerRole::Administrator:
        return OperatorRole::Administrator;
    case ServerRole::Economist:
        return OperatorRole::Economist;
    case ServerRole::Inspector:
        return OperatorRole::RestrictedOperator;
    case ServerRole::Operator:
    case ServerRole::None:
        break;
    }
    return OperatorRole::Operator;
}
