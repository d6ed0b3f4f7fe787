#pragma once

#include "Roles.h"
#include "db/ConnectionString.h"

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// What a login opens in the journal, decided once the login's connection is open.
struct LoginRole {
    RoleAccess access;
    // The economist's journal keeps the plain caption "Табель".
    bool captionNamesUser = true;
    // Said to the operator before the journal opens; empty says nothing.
    QString note;
};

inline const QString noServerRoleNote = QStringLiteral(
    "Учётной записи не назначена роль в программе: изменения будут отклонены сервером.");

// With the built-in account (and after the service code) the login name
// chooses the role, the restricted-operator list included. With personal
// accounts the server's group role of the account decides; a database without
// the program's roles leaves the choice to the login name as before.
LoginRole decideLoginRole(db::Connection& connection, db::AccountMode mode, bool serviceCode,
                          const QString& loginName, const QStringList& restrictedLogins);
