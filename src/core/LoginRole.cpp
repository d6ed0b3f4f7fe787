/*
 * Decides what a login opens. The service code forces the administrator's name, the built-in
 * account uses the login name, and a personal account asks the server. A personal account falls
 * back to the login name when readServerRole finds nothing.
 */
#include "LoginRole.h"

#include "ServerRole.h"

namespace {
const QString administratorLogin = QStringLiteral("sys");
const QString economistLogin = QStringLiteral("econom");

LoginRole byLoginName(const QString& loginName, const QStringList& restrictedLogins)
{
    LoginRole decided;
    decided.access = accessFor(loginName, restrictedLogins);
    // Only the economist login keeps the plain caption; every other name, restricted ones
    // included, names the user.
    decided.captionNamesUser = loginName != economistLogin;
    return decided;
}
} // namespace

LoginRole decideLoginRole(db::Connection& connection, db::AccountMode mode, bool serviceCode,
                          const QString& loginName, const QStringList& restrictedLogins)
{
    // The service code opens the administrator's role whatever the site named
    // its built-in account.
    if (serviceCode) {
        LoginRole decided = byLoginName(administratorLogin, restrictedLogins);
        // The caption follows the real login name, so an economist entering the service code keeps
        // the plain caption.
        decided.captionNamesUser = loginName != economistLogin;
        return decided;
    }
    if (mode == db::AccountMode::BuiltIn)
        return byLoginName(loginName, restrictedLogins);
    const std::optional<ServerRole> serverRole = readServerRole(connection);
    if (!serverRole)
        return byLoginName(loginName, restrictedLogins);
    LoginRole decided;
    const OperatorRole role = clientRoleFor(*serverRole);
    decided.access = accessFor(role);
    decided.captionNamesUser = role != OperatorRole::Economist;
    // ServerRole::None still maps to an access through clientRoleFor; the note warns that the
    // server will reject changes.
    if (*serverRole == ServerRole::None)
        decided.note = noServerRoleNote;
    return decided;
}
