/*
 * Checks that roleFor and accessFor map a login name to an operator role and its set of
 * permissions. Names in the restricted list, the exact names sys and econom, and everything else
 * falling to Operator each have a row. Other rows show that matching is case-sensitive and that an
 * empty login is an ordinary operator.
 */
#include "core/Roles.h"

#include <QtTest>

namespace {
// The list passed as restricted logins; otk2 is in it, so that row expects RestrictedOperator.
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
        // Roles are compared as int because the role column holds int.
        const int restrictedRole = int(OperatorRole::RestrictedOperator);
        QTest::newRow("restricted")
            << "otk2" << restrictedRole << false << true << false << false << false << true;
        QTest::newRow("administrator") << "sys" << int(OperatorRole::Administrator) << true << true
                                       << true << true << true << true;
        QTest::newRow("economist") << "econom" << int(OperatorRole::Economist) << false << false
                                   << false << false << true << false;
        QTest::newRow("operator") << "ivanov" << int(OperatorRole::Operator) << true << false
                                  << true << true << true << true;
        QTest::newRow("case counts") << "Econom" << int(OperatorRole::Operator) << true << false
                                     << true << true << true << true;
        QTest::newRow("SYS is no administrator") << "SYS" << int(OperatorRole::Operator) << true
                                                 << false << true << true << true << true;
        QTest::newRow("empty login")
            << "" << int(OperatorRole::Operator) << true << false << true << true << true << true;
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
        // Both functions get the same list, so each row checks that the role and its access flags
        // agree.
        QCOMPARE(int(roleFor(login, restricted)), role);
        const RoleAccess access = accessFor(login, restricted);
        QCOMPARE(access.editRecords, edit);
        QCOMPARE(access.accept, accept);
        QCOMPARE(access.refbooksMenu, refbooks);
        QCOMPARE(access.timesheetMenu, timesheet);
        QCOMPARE(access.reportsMenu, reports);
        QCOMPARE(access.browseJournal, browse);
    }
};

QTEST_GUILESS_MAIN(TestRoles)
#include "tst_Roles.moc"
