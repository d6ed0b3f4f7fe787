/*
 * Runs the tool's user add, role, remove and list commands against the live database named by
 * `database`. Results are checked in the server's catalogs and by opening ODBC sessions as the new
 * accounts. Every account the suite makes has a name from ownRoles, and init and cleanup revoke
 * that account's database grant and drop it, because roles outlive any test. The tool reads a
 * password only through the environment variable named by --password-env, which withPassword sets.
 * After each refusal the suite also checks that the built-in account and the superuser keep their
 * group memberships.
 */
#include "TestDatabase.h"
#include "ToolServer.h"
#include "db/Command.h"
#include "db/Query.h"

#include <QtTest>

using namespace tool_server;

namespace {

const QString database = QStringLiteral("vesna_dev");
// The password used both to add the accounts and to open sessions as them.
const QString password = QStringLiteral("user-test-pw");
// Roles belong to the whole cluster: these names are this suite's alone.
const QStringList ownRoles{"pwdb_user_admin",    "pwdb_user_economist", "pwdb_user_inspector",
                           "pwdb_user_operator", "pwdb_user_moved",     "pwdb_user_gone",
                           "pwdb_user_listed",   "pwdb_user_scram"};

QProcessEnvironment withPassword()
{
    QProcessEnvironment environment;
    // Set only in the environment of the tool's process. The "no password" refusal below still
    // gets it, so that row fails on the missing option alone.
    environment.insert(QStringLiteral("PWDB_USER_PW"), password);
    return environment;
}

Outcome addUser(const QString& name, const QString& role)
{
    // Every add names PWDB_USER_PW, matching withPassword.
    return tool({"user", "add", name, "--role", role, "--password-env", "PWDB_USER_PW"},
                withPassword());
}

// The account's session through ODBC, as the client opens it.
void openAsUser(db::Connection& connection, const QString& name)
{
    // Logs in with the account's name and the suite's shared password, so a successful open shows
    // that add stored that password.
    testdb::openAs(connection, {database, testdb::host(), name, password});
}

QString actingRole(const QString& name)
{
    db::Connection connection;
    openAsUser(connection, name);
    // Asks the server which role this session acts as. The answer is the tool's role name, such as
    // "operator", and not the group name.
    db::Query query(connection, QStringLiteral("select piecework_audit.acting_role() as r"));
    query.open();
    return query.text(QStringLiteral("r"));
}

QString groupsOf(const QString& name)
{
    // Joins the names of the groups the account belongs to, ordered by name. An account in no
    // group gives an empty string, as the refusals case expects for the superuser.
    return scalar(database,
                  QStringLiteral("select string_agg(g.rolname, ',' order by g.rolname) from "
                                 "pg_auth_members m join pg_roles g on g.oid = m.roleid join "
                                 "pg_roles u on u.oid = m.member where u.rolname = '%1'")
                      .arg(name));
}

} // namespace

// piecework-db user add, role, remove and list against the test server.
class TestDbToolUsers : public QObject {
    Q_OBJECT
private slots:
    // Clears accounts left by an interrupted earlier run, so add does not refuse with "уже есть"
    // (already there).
    void initTestCase() { cleanupTestCase(); }
    void cleanupTestCase()
    {
        for (const QString& role : ownRoles) {
            // Roles that are absent are skipped, because drop role without "if exists" would fail
            // on them.
            if (!roleExists(role))
                continue;
            // PostgreSQL will not drop a role that still holds privileges, so the CONNECT grant on
            // the database is revoked first.
            exec("postgres", QStringLiteral("revoke all on database vesna_dev from %1").arg(role));
            exec("postgres", QStringLiteral("drop role %1").arg(role));
        }
    }

    void addMakesALoginOfItsRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("group");
        // Each role name the tool accepts maps to exactly one piecework_ group.
        QTest::newRow("admin") << "admin"
                               << "piecework_admin";
        QTest::newRow("economist") << "economist"
                                   << "piecework_economist";
        QTest::newRow("inspector") << "inspector"
                                   << "piecework_inspector";
        QTest::newRow("operator") << "operator"
                                  << "piecework_operator";
    }
    void addMakesALoginOfItsRole()
    {
        QFETCH(QString, role);
        QFETCH(QString, group);
        // Gives e.g. "pwdb_user_operator", a name listed in ownRoles.
        const QString name = QStringLiteral("pwdb_user_") + role;
        const Outcome added = addUser(name, role);
        QVERIFY2(added.code == 0, qPrintable(added.err));
        QCOMPARE(groupsOf(name), group);
        // The server keeps a SCRAM verifier, never the password itself.
        QVERIFY(scalar("postgres", QStringLiteral("select rolpassword from pg_authid where "
                                                  "rolname = '%1'")
                                       .arg(name))
                    .startsWith(QStringLiteral("SCRAM-SHA-256$")));
        // Adding an account also grants it CONNECT on the database.
        QCOMPARE(scalar(database, QStringLiteral("select has_database_privilege('%1', "
                                                 "'vesna_dev', 'CONNECT')")
                                      .arg(name)),
                 QStringLiteral("t"));
        QCOMPARE(actingRole(name), role);
    }

    void roleSwapsTheGroup()
    {
        const QString name = QStringLiteral("pwdb_user_moved");
        QCOMPARE(addUser(name, "operator").code, 0);
        const Outcome moved = tool({"user", "role", name, "inspector"});
        QVERIFY2(moved.code == 0, qPrintable(moved.err));
        // Only the new group is left: the operator membership is replaced, not added to.
        QCOMPARE(groupsOf(name), QStringLiteral("piecework_inspector"));
        QCOMPARE(actingRole(name), QStringLiteral("inspector"));
    }

    // The history names accounts as text: an account removed leaves its entries.
    void removeKeepsTheHistory()
    {
        // Other suites leave records with keys of their own choosing behind.
        testdb::Admin().reset();
        // Removed below, so this name cannot remain from the case even if it passes.
        const QString name = QStringLiteral("pwdb_user_gone");
        QCOMPARE(addUser(name, "operator").code, 0);
        {
            db::Connection connection;
            openAsUser(connection, name);
            // The insert runs as the account, so the history records the account's name as text.
            db::Command insert(connection,
                               QStringLiteral("insert into accounts_dep.smena(w_id, data, smena, "
                                              "ok) values (101, '2031-05-02', 1, 'no')"));
            insert.execute();
        }
        const Outcome removed = tool({"user", "remove", name});
        QVERIFY2(removed.code == 0, qPrintable(removed.err));
        QVERIFY(!roleExists(name));
        // The entry still counts 1 after the role is gone.
        QCOMPARE(scalar(database, QStringLiteral("select count(*) from piecework_audit.history "
                                                 "where db_account = '%1' and action = 'insert' "
                                                 "and object = 'smena'")
                                      .arg(name)),
                 QStringLiteral("1"));
        // The row lives in the shared database, so it is deleted after the check.
        exec(database, "delete from accounts_dep.smena where data = '2031-05-02'");
    }

    void listNamesEachAccountWithItsRole()
    {
        QCOMPARE(addUser("pwdb_user_listed", "economist").code, 0);
        const Outcome listed = tool({"user", "list"});
        QVERIFY2(listed.code == 0, qPrintable(listed.err));
        // list prints each account as its name, a tab and its role.
        QVERIFY2(listed.out.contains("pwdb_user_listed\teconomist\n"), qPrintable(listed.out));
        // The built-in account is the administrator.
        QVERIFY2(listed.out.contains("sys\tadmin\n"), qPrintable(listed.out));
    }

    void refusals_data()
    {
        // Each row gives the arguments, the expected exit code (2 for malformed command lines, 3
        // for refusals about accounts) and a text the error must contain.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown role")
            << QStringList{"user",           "add",         "pwdb_user_x", "--role", "boss",
                           "--password-env", "PWDB_USER_PW"}
            << 2 << "Неизвестная роль: boss";
        QTest::newRow("no password")
            << QStringList{"user", "add", "pwdb_user_x", "--role", "operator"} << 2
            << "--password-env";
        // The variable is named but never set in the tool's environment, so the tool gets no
        // password from it.
        QTest::newRow("empty password variable") << QStringList{"user",
                                                                "add",
                                                                "pwdb_user_x",
                                                                "--role",
                                                                "operator",
                                                                "--password-env",
                                                                "PWDB_NO_SUCH_VARIABLE"}
                                                 << 2 << "PWDB_NO_SUCH_VARIABLE";
        QTest::newRow("an account already there")
            << QStringList{"user",           "add",         "vesna_admin", "--role", "operator",
                           "--password-env", "PWDB_USER_PW"}
            << 3 << "уже есть";
        // vesna_admin exists but belongs to no piecework_ group.
        QTest::newRow("remove an account of nobody's role")
            << QStringList{"user", "remove", "vesna_admin"} << 3 << "не учётная запись программы";
        QTest::newRow("remove the built-in account")
            << QStringList{"user", "remove", "sys"} << 3 << "встроенная учётная запись клиента";
        QTest::newRow("another role for the built-in account")
            << QStringList{"user", "role", "sys", "operator"} << 3
            << "встроенная учётная запись клиента";
        QTest::newRow("another role for a superuser")
            << QStringList{"user", "role", "vesna_admin", "operator"} << 3
            << "суперпользователь сервера";
        QTest::newRow("role of nobody") << QStringList{"user", "role", "pwdb_nobody", "admin"} << 3
                                        << "Нет учётной записи pwdb_nobody";
        // An action the tool does not know is echoed back as "user rename".
        QTest::newRow("unknown action") << QStringList{"user", "rename"} << 2 << "user rename";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        // Every row runs with PWDB_USER_PW set, so each refusal stems from its own arguments
        // alone.
        const Outcome outcome = tool(arguments, withPassword());
        QCOMPARE(outcome.code, code);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        // No row may leave pwdb_user_x made, and sys and vesna_admin must keep their group
        // memberships.
        QVERIFY(!roleExists("pwdb_user_x"));
        QVERIFY(roleExists("sys"));
        QCOMPARE(groupsOf("sys"), QStringLiteral("piecework_admin"));
        QCOMPARE(groupsOf("vesna_admin"), QString());
    }

    // Whatever the server's password_encryption says, the password is stored
    // as a SCRAM verifier: an md5 hash would log in by itself.
    void passwordIsStoredAsScramEvenWhereTheServerSaysMd5()
    {
        const QString name = QStringLiteral("pwdb_user_scram");
        QProcessEnvironment md5Session = withPassword();
        // PGOPTIONS passes -c settings to the tool's server session, so its session default for
        // password_encryption is md5.
        md5Session.insert(QStringLiteral("PGOPTIONS"),
                          QStringLiteral("-c password_encryption=md5"));
        const Outcome added =
            tool({"user", "add", name, "--role", "operator", "--password-env", "PWDB_USER_PW"},
                 md5Session);
        QVERIFY2(added.code == 0, qPrintable(added.err));
        // The stored verifier is still SCRAM, so the tool chooses the encoding itself and does not
        // follow the session setting.
        QVERIFY(scalar(database, QStringLiteral("select rolpassword from pg_authid where "
                                                "rolname = '%1'")
                                     .arg(name))
                    .startsWith(QStringLiteral("SCRAM-SHA-256$")));
        db::Connection connection;
        openAsUser(connection, name);
        // The ODBC login with the plain password still succeeds against that verifier.
        QVERIFY(connection.isOpen());
    }
};

// QtTest builds main with a QCoreApplication, without GUI.
QTEST_GUILESS_MAIN(TestDbToolUsers)
#include "tst_DbToolUsers.moc"
