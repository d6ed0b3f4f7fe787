#pragma once

#include "db/ConnectionString.h"

#include <QString>
#include <QStringList>

// Logins made for one test run, one per role the server knows, with names of
// their own (roles belong to the whole cluster, which other tests share), and
// dropped at the end.
class RoleLogins {
public:
    RoleLogins();
    ~RoleLogins();
    RoleLogins(const RoleLogins&) = delete;
    RoleLogins& operator=(const RoleLogins&) = delete;

    // "admin", "economist", "inspector", "operator" or "none" (no group).
    QString login(const QString& role) const;
    // The login on the test database, as the client would connect with it;
    // `application` becomes the session's application_name when given.
    db::ConnectionParams params(const QString& role) const;
    QString connectionString(const QString& role, const QString& application = {}) const;

    static const QStringList& roles();

private:
    QString m_prefix;
};
