/*
 * Creates one login per role for the test run and drops them again. Each login is named with a
 * prefix built from the process id and is granted the matching piecework_ group, except "none",
 * which gets no group. The logins are then turned into connection parameters or a connection
 * string.
 */
#include "RoleLogins.h"

#include "TestDatabase.h"

#include <QCoreApplication>

namespace {
const QString password = QStringLiteral("role-test-pw");
}

const QStringList& RoleLogins::roles()
{
    static const QStringList list{"admin", "economist", "inspector", "operator", "none"};
    return list;
}

// Each login is dropped if it exists before being created, so a login left behind by a run with
// the same process id does not make the create fail.
RoleLogins::RoleLogins()
    : m_prefix(QStringLiteral("pwt%1_").arg(QCoreApplication::applicationPid()))
{
    testdb::Admin admin;
    for (const QString& role : roles()) {
        const QString name = login(role);
        admin.exec(QStringLiteral("drop role if exists %1").arg(name));
        admin.exec(QStringLiteral("create role %1 login password '%2'").arg(name, password));
        // "none" gets no group, so it logs in without any rights from a role group.
        if (role != QStringLiteral("none"))
            admin.exec(QStringLiteral("grant piecework_%1 to %2").arg(role, name));
    }
}

RoleLogins::~RoleLogins()
{
    testdb::Admin admin;
    for (const QString& role : roles())
        admin.exec(QStringLiteral("drop role if exists %1").arg(login(role)));
}

QString RoleLogins::login(const QString& role) const
{
    return m_prefix + role;
}

db::ConnectionParams RoleLogins::params(const QString& role) const
{
    return {QStringLiteral("vesna_dev"), testdb::host(), login(role), password};
}

QString RoleLogins::connectionString(const QString& role, const QString& application) const
{
    db::ConnectionParams session = params(role);
    // An empty application name is passed through as given.
    session.applicationName = application;
    return db::buildConnectionString(session);
}
