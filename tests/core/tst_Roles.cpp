/*
 * Checks how an operator's role and permissions are derived. roleFor and accessFor map a login,
 * together with the list of restricted logins, to an OperatorRole and a RoleAccess set of flags.
 * serverRoleFromName and clientRoleFor map a server role name onto the same client roles. The
 * second test asserts that access by role and access by a matching login agree flag for flag.
 */
#include "core/Roles.h"
#include "core/ServerRole.h"

#include <QtTest>

namespace {
// Every call here takes this fixed list, so results do not depend on any configuration file.
const QStringList restricted{"otk1", "otk2", "otk3"};
}

class TestRoles : public QObject {
    Q_OBJECT
private slots:
    void loginDecidesTheRole_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("refbooks");
        QTest::addColumn<bool>("timesheet");
        QTest::addColumn<bool>("reports");
        QTest::addColumn<bool>("browse");
        QTest::addColumn<bool>("correct");
        // Each row lists the login, the expected role and seven flags in column order. A
        // restricted login may accept and correct records and browse the journal, but may not edit
        // and gets no reference-book, timesheet or report menu.
        const int restrictedRole = int(OperatorRole::RestrictedOperator);
        QTest::newRow("restricted")
            << "otk2" << restrictedRole << false << true << false << false << false << true << true;
        QTest::newRow("administrator") << "sys" << int(OperatorRole::Administrator) << true << true
                                       << true << true << true << true << true;
        QTest::newRow("economist") << "econom" << int(OperatorRole::Economist) << false << false
                                   << false << false << true << false << false;
        QTest::newRow("operator") << "ivanov" << int(OperatorRole::Operator) << true << false
                                  << true << true << true << true << false;
        // Login matching is exact and case-sensitive: Econom and SYS miss the economist and
        // administrator logins. Like an empty login, they fall through to the ordinary operator.
        QTest::newRow("case counts") << "Econom" << int(OperatorRole::Operator) << true << false
                                     << true << true << true << true << false;
        QTest::newRow("SYS is no administrator") << "SYS" << int(OperatorRole::Operator) << true
                                                 << false << true << true << true << true << false;
        QTest::newRow("empty login") << "" << int(OperatorRole::Operator) << true << false << true
                                     << true << true << true << false;
    }
    void loginDecidesTheRole()
    {
        QFETCH(QString, login);
        QFETCH(int, role);
        QFETCH(bool, edit);
        QFETCH(bool, accept);
        QFETCH(bool, refbooks);
        QFETCH(bool, timesheet);
        QFETCH(bool, reports);
        QFETCH(bool, browse);
        QFETCH(bool, correct);
        QCOMPARE(int(roleFor(login, restricted)), role);
        const RoleAccess access = accessFor(login, restricted);
        QCOMPARE(access.editRecords, edit);
        QCOMPARE(access.accept, accept);
        QCOMPARE(access.refbooksMenu, refbooks);
        QCOMPARE(access.timesheetMenu, timesheet);
        QCOMPARE(access.reportsMenu, reports);
        QCOMPARE(access.browseJournal, browse);
        QCOMPARE(access.correct, correct);
    }

    // A server role opens what the login of its client role opens, so that no
    // window tells the two ways apart; an account without a group gets the
    // operator's controls.
    void serverRoleOpensWhatItsLoginOpens_data()
    {
        QTest::addColumn<QString>("serverName");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("login");
        // Each row pairs a server role name with the client role it must map to and a login known
        // to yield that role. inspector maps to the restricted role, and none, an account without
        // a group, maps to the operator.
        QTest::newRow("admin") << "admin" << int(OperatorRole::Administrator) << "sys";
        QTest::newRow("economist") << "economist" << int(OperatorRole::Economist) << "econom";
        QTest::newRow("inspector")
            << "inspector" << int(OperatorRole::RestrictedOperator) << "otk1";
        QTest::newRow("operator") << "operator" << int(OperatorRole::Operator) << "ivanov";
        QTest::newRow("none") << "none" << int(OperatorRole::Operator) << "ivanov";
    }
    void serverRoleOpensWhatItsLoginOpens()
    {
        QFETCH(QString, serverName);
        QFETCH(int, role);
        QFETCH(QString, login);
        // The name must parse; an empty optional fails here, before the dereference below.
        const std::optional<ServerRole> serverRole = serverRoleFromName(serverName);
        QVERIFY(serverRole.has_value());
        QCOMPARE(int(clientRoleFor(*serverRole)), role);
        // Access is taken once from the role and once from the login, and all seven flags are
        // compared. A change to one path that the other does not share fails this test.
        const RoleAccess byRole = accessFor(OperatorRole(role));
        const RoleAccess byLogin = accessFor(login, restricted);
        QCOMPARE(byRole.editRecords, byLogin.editRecords);
        QCOMPARE(byRole.accept, byLogin.accept);
        QCOMPARE(byRole.refbooksMenu, byLogin.refbooksMenu);
        QCOMPARE(byRole.timesheetMenu, byLogin.timesheetMenu);
        QCOMPARE(byRole.reportsMenu, byLogin.reportsMenu);
        QCOMPARE(byRole.browseJournal, byLogin.browseJournal);
        QCOMPARE(byRole.correct, byLogin.correct);
    }

    void unknownServerRoleNameIsNoRole()
    {
        // Names match exactly: a capitalised Admin and an empty name give no role rather than a
        // default.
        QVERIFY(!serverRoleFromName("Admin").has_value());
        QVERIFY(!serverRoleFromName("").has_value());
    }
};

// Runs every private slot without a GUI application.
QTEST_GUILESS_MAIN(TestRoles)
#include "tst_Roles.moc"
