/*
 * Drives JournalWindow under a test app whose clock reads 4 March 2024, with one record on 7
 * February and one on 4 March. Closing February through the admin connection must show the mark
 * and disable all five commands for that date. Its record stays listed and the reload button stays
 * enabled; leaving the month restores the role's rules, and an opening made elsewhere shows after
 * a reload. A delete made after a concurrent close must fail with the server's sentence and change
 * nothing. A server without the closed-month schema shows no mark and no error, and cleanup
 * reopens every month between tests.
 */
#include "TestApp.h"
#include "TestDatabase.h"
#include "core/Roles.h"
#include "db/Query.h"
#include "journal/JournalWindow.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QtTest>

namespace {
const QDate february7(2024, 2, 7);
const QDate monday(2024, 3, 4);
} // namespace

// The journal over a closed month: its dates only looked at, with the mark
// "Месяц закрыт"; writes of a month closed meanwhile refused by the server.
class TestClosedMonthJournal : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_admin.reset();
        // The records are inserted before the window exists, so FormActivate loads them.
        m_admin.exec("insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, "
                     "smena, color, time, vvod, ok, prize) values "
                     "(102, 1, 1, 12.5, 10, 0, '2024-02-07', 1, 0, 8, '2024-02-07 09:00', 'no', 0),"
                     "(101, 1, 1, 12.5, 4, 0, '2024-03-04', 1, 0, 5, '2024-03-04 09:00', 'no', 0)");
        m_app = std::make_unique<TestApp>(QDateTime(monday, QTime(10, 0)));
        m_app->logIn();
        m_window = std::make_unique<JournalWindow>(m_app->context);
        m_window->FormActivate();
    }
    void cleanup()
    {
        // The window goes before the app whose context it was built from.
        m_window.reset();
        m_app.reset();
        m_admin.exec("delete from piecework_audit.closed_month");
    }

    void closedMonthIsReadOnlyUntilOpened_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("edits");
        QTest::addColumn<bool>("accepts");
        // edits governs the first four commands and accepts governs the fifth, matching the order
        // in commandsEnabled.
        QTest::newRow("administrator") << "sys" << true << true;
        QTest::newRow("operator") << "ivanov" << true << false;
        QTest::newRow("restricted operator") << "otk1" << false << true;
    }
    void closedMonthIsReadOnlyUntilOpened()
    {
        QFETCH(QString, login);
        QFETCH(bool, edits);
        QFETCH(bool, accepts);
        m_window->applyRole(accessFor(login, {"otk1", "otk2", "otk3"}));
        m_admin.exec("select piecework_audit.close_month(2024, 2)");

        showDate(february7);
        QVERIFY(m_window->LabelMonthClosed->isVisibleTo(m_window.get()));
        QCOMPARE(m_window->LabelMonthClosed->text(), QStringLiteral("Месяц закрыт"));
        // All five are disabled whatever the role, yet Button8 stays on, because it is the reload
        // that the last step relies on.
        QCOMPARE(commandsEnabled(), (QList<bool>{false, false, false, false, false}));
        QVERIFY(m_window->Button8->isEnabled());
        QCOMPARE(m_window->DBGrid2->model()->rowCount(), 1); // still shown

        // The date leaves the month: the role's rules alone.
        showDate(monday);
        QVERIFY(!m_window->LabelMonthClosed->isVisibleTo(m_window.get()));
        const QList<bool> byRole{edits, edits, edits, edits, accepts};
        QCOMPARE(commandsEnabled(), byRole);

        // Back in it, then opened by another client and reloaded.
        showDate(february7);
        QCOMPARE(commandsEnabled(), (QList<bool>{false, false, false, false, false}));
        // An opening done through another connection is not seen until the Button8 reload.
        m_admin.exec("select piecework_audit.open_month(2024, 2)");
        m_window->Button8->click();
        QVERIFY(!m_window->LabelMonthClosed->isVisibleTo(m_window.get()));
        QCOMPARE(commandsEnabled(), byRole);
        QVERIFY(m_app->messages.errors.isEmpty());
    }

    void monthClosedMeanwhileRefusesTheNextWrite()
    {
        showDate(february7);
        // Enabled while February is still open, so the refusal below can only come from the
        // server.
        QVERIFY(m_window->Button3->isEnabled());
        // A second operator closes the month while this journal shows it.
        m_admin.exec("select piecework_audit.close_month(2024, 2)");
        const QString before = m_admin.recordsSnapshot();

        // Queues one yes, so the confirmation passes and the delete reaches the server.
        m_app->messages.answers = {true};
        m_window->Button3->click();
        QCOMPARE(m_app->messages.errors.size(), 1);
        QCOMPARE(m_app->messages.errors[0].text,
                 QStringLiteral("Месяц 02.2024 закрыт: запись выработки за него нельзя удалить."));
        QCOMPARE(m_admin.recordsSnapshot(), before);
    }

    void serverWithoutClosedMonthsShowsNoMark()
    {
        // The rename hides the closed-month schema, and the guard restores it even when a check
        // fails.
        m_admin.exec("alter schema piecework_audit rename to piecework_audit_hidden");
        const auto back = qScopeGuard([this] {
            m_admin.exec("alter schema piecework_audit_hidden rename to piecework_audit");
        });
        showDate(february7);
        QVERIFY(!m_window->LabelMonthClosed->isVisibleTo(m_window.get()));
        // With no schema to ask, every command is enabled, as for an open month.
        QCOMPARE(commandsEnabled(), (QList<bool>{true, true, true, true, true}));
        QCOMPARE(m_window->DBGrid2->model()->rowCount(), 1);
        QVERIFY(m_app->messages.errors.isEmpty());
    }

private:
    void showDate(const QDate& date)
    {
        // Setting the date is followed by the close-up handler, as picking a date in the control
        // would be.
        m_window->DateT->setDate(date);
        m_window->DateTCloseUp();
    }
    QList<bool> commandsEnabled() const
    {
        // The order matters: byRole and the literal lists compare position by position, with the
        // acceptance command last.
        return {m_window->Button1->isEnabled(), m_window->ButtonCopy->isEnabled(),
                m_window->Button2->isEnabled(), m_window->Button3->isEnabled(),
                m_window->Button5->isEnabled()};
    }

    testdb::Admin m_admin;
    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<JournalWindow> m_window;
};

// QTEST_MAIN, unlike the server suites, because the window's widgets need a GUI application.
QTEST_MAIN(TestClosedMonthJournal)
#include "tst_ClosedMonthJournal.moc"
