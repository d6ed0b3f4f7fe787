/*
 * Runs the program against the shared test database in personal account mode, where each operator
 * connects under their own server login. initTestCase creates one login per program group, plus
 * one login in no group that was given direct read rights, and cleanupTestCase drops them all.
 * init empties the shift table, so each case starts with no records. The cases check four things:
 * the server group, not the login name, decides the journal's controls; an account with no group
 * may read but not write; a database without the audit schema falls back to the name-based role;
 * and the audit history names both the login and the account.
 */
#include "LoginSession.h"
#include "TestDatabase.h"
#include "app/StartupConnection.h"
#include "core/LoginRole.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "records/RecordStore.h"
#include "timesheet/TimesheetStore.h"

#include <QtTest>

namespace {
// Every login created in initTestCase shares this password, so logIn and the expected connection
// string both use this one value.
const QString password = QStringLiteral("Personal-pw1");
// A fixed date for the records that insertRecord writes.
const QDate monday(2024, 3, 4);

// Logins of this run: cluster roles, so their names are the run's own.
QString account(const QString& group)
{
    // Example: with process id 4242 and group admin this yields pw_t4242_admin.
    return QStringLiteral("pw_t%1_%2").arg(QCoreApplication::applicationPid()).arg(group);
}

// The suffixes of the program's server groups. initTestCase puts each login into
// piecework_<suffix>, and cleanupTestCase walks these suffixes plus none.
const QStringList groups{"admin", "economist", "inspector", "operator"};

// Runs sql on the given connection and returns the first column of the first row as text, for
// example the value of session_user.
QString scalarOn(db::Connection& connection, const QString& sql)
{
    db::Query query(connection, sql);
    query.open();
    return query.valueAt(0, 0).toString();
}

// The database as it was before the program's roles: the schema that holds
// them is out of sight while this lives.
class WithoutServerRoles {
public:
    // Renaming the schema instead of dropping it keeps the audit tables and their rows, so the
    // destructor can bring them back unchanged.
    explicit WithoutServerRoles(testdb::Admin& admin)
        : m_admin(admin)
    {
        m_admin.exec("alter schema piecework_audit rename to piecework_audit_hidden");
    }
    // This runs on scope exit, including when a failed QCOMPARE returns early, so later cases see
    // the schema again.
    ~WithoutServerRoles()
    {
        m_admin.exec("alter schema piecework_audit_hidden rename to piecework_audit");
    }
    // Copying is deleted so that the rename back runs exactly once.
    WithoutServerRoles(const WithoutServerRoles&) = delete;
    WithoutServerRoles& operator=(const WithoutServerRoles&) = delete;

private:
    // Held by reference, so the Admin passed in must outlive this object; the test below declares
    // it first for that reason.
    testdb::Admin& m_admin;
};

// A session on the sys connection parameters in personal mode; a case may still switch the mode
// before logging in, as historyNamesTheLogin does.
struct PersonalSession : Session {
    PersonalSession()
    {
        app.context.config.connection = testdb::sysParams();
        app.context.config.accounts = db::AccountMode::Personal;
    }
};

// A record of the shared fixture, written through the client's own store.
int insertRecord(DataModule& data)
{
    // Both stores are built over the same DataModule the session logged in with, so the insert
    // runs on that login's connection.
    TimesheetStore timesheet(data);
    RecordStore store(data, timesheet);
    RecordValues values;
    values.w_id = 101;
    values.i_id = 1;
    values.o_id = 1;
    values.hours = 8;
    // Both the record date and the today value are set to the fixed day, so the insert does not
    // depend on the run's clock.
    values.date = values.today = monday;
    // Returns the id that the store reports for the new row; historyNamesTheLogin matches it
    // against the audit's record_id.
    return store.insert(values);
}
} // namespace

class TestPersonalAccounts : public QObject {
    Q_OBJECT
private slots:
    // Starts from a reset database, then creates one login per group as a member of its piecework_
    // group. The password is spliced into the SQL, so it must contain no quote.
    void initTestCase()
    {
        testdb::Admin admin;
        admin.reset();
        for (const QString& group : groups) {
            admin.exec(QStringLiteral("create role %1 login password '%2' in role piecework_%3")
                           .arg(account(group), password, group));
        }
        // An account from before the groups: it was given the right to read
        // the tables directly and belongs to none of the program's groups.
        const QString none = account("none");
        admin.exec(QStringLiteral("create role %1 login password '%2'").arg(none, password));
        // Usage on each schema is needed before the table grants below have any effect.
        admin.exec(QStringLiteral("grant usage on schema accounts_dep, cmn_contractor, "
                                  "hrms_staffpos, hrms_movement, mnf_doc, cmn_gds_and_srv to %1")
                       .arg(none));
        admin.exec(QStringLiteral("grant select on all tables in schema accounts_dep, "
                                  "cmn_contractor, hrms_staffpos, hrms_movement, mnf_doc, "
                                  "cmn_gds_and_srv to %1")
                       .arg(none));
        // Insert on smena plus usage of the sequences gives the account the table rights for a
        // write, so the refusal checked later comes from the server's PW001 check.
        admin.exec(QStringLiteral("grant insert on accounts_dep.smena to %1").arg(none));
        admin.exec(
            QStringLiteral("grant usage on all sequences in schema accounts_dep to %1").arg(none));
    }

    // drop owned by first removes the objects and grants each login holds, which would otherwise
    // make drop role fail. The none account is included so the ungrouped login is removed too.
    void cleanupTestCase()
    {
        testdb::Admin admin;
        const QStringList all = groups + QStringList{"none"};
        for (const QString& group : all) {
            admin.exec(QStringLiteral("drop owned by %1").arg(account(group)));
            admin.exec(QStringLiteral("drop role %1").arg(account(group)));
        }
    }

    // Clears the shifts before every case, so the write and history checks start from an empty
    // table.
    void init() { testdb::Admin().exec("delete from accounts_dep.smena"); }

    // The account's group, not its name, opens the journal's controls; the
    // restricted-operator list of the built-in account has no say.
    void serverRoleOpensTheControls_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("captionNamesUser");
        QTest::addColumn<QList<bool>>("enabled"); // as journalControls() lists them
        // Twelve entries, all enabled, for the administrator row.
        const QList<bool> all(12, true);
        QTest::newRow("administrator") << "admin" << true << all;
        QTest::newRow("economist")
            << "economist" << false << QList<bool>{false, false, false, false, false, false,
                                                   true,  false, false, false, false, false};
        QTest::newRow("inspector: the restricted operator")
            << "inspector" << true << QList<bool>{false, false, false, true, false, false,
                                                  false, true,  true,  true, true,  true};
        QTest::newRow("operator") << "operator" << true
                                  << QList<bool>{true, true, true, false, true, true,
                                                 true, true, true, true,  true, true};
        QTest::newRow("no group: the operator's controls")
            << "none" << true
            << QList<bool>{true, true, true, false, true, true, true, true, true, true, true, true};
    }
    void serverRoleOpensTheControls()
    {
        QFETCH(QString, group);
        QFETCH(bool, captionNamesUser);
        QFETCH(QList<bool>, enabled);
        PersonalSession s;
        // Were the login names to decide, each of these would be a restricted operator.
        s.app.context.config.restrictedLogins = {account(group)};
        const JournalSeen seen = s.logIn(account(group), password);
        QVERIFY(seen.shown);
        QCOMPARE(journalControls(seen), enabled);
        QVERIFY(seen.exit);
        // Example: the operator row expects the caption with the test host, database vesna_dev and
        // pw_t<pid>_operator, while the economist sees the bare title.
        QCOMPARE(seen.caption, captionNamesUser
                                   ? QStringLiteral("Табель (Сервер: %1, БД: vesna_dev, "
                                                    "пользователь: %2)")
                                         .arg(testdb::host(), account(group))
                                   : QStringLiteral("Табель"));
        // The connection string must carry the personal account and its password, which shows the
        // session connected as that account and not as sys.
        QVERIFY(s.app.data.ADO_DB.connectionString().contains(
            QStringLiteral("UID=%1;PWD=%2;").arg(account(group), password)));
        // The journal read its shifts: every role may read.
        QVERIFY2(s.app.messages.errors.isEmpty(), qPrintable(s.app.messages.errors.value(0).text));
        // Only the account without a group gets a note, exactly one, with the text
        // noServerRoleNote; every grouped account gets none.
        if (group == "none") {
            QCOMPARE(s.app.messages.shownNotes.size(), 1);
            QCOMPARE(s.app.messages.shownNotes[0].text, noServerRoleNote);
        } else {
            QVERIFY(s.app.messages.shownNotes.isEmpty());
        }
    }

    // Let in to read, an account without a group writes nothing: the server
    // says so in words.
    void accountWithoutGroupIsRefusedItsWrites()
    {
        PersonalSession s;
        QVERIFY(s.logIn(account("none"), password).shown);
        // insertRecord must throw; reaching QFAIL means the server accepted the row.
        try {
            (void)insertRecord(s.app.data);
            QFAIL("the server took a record from an account without a group");
        } catch (const db::DatabaseError& error) {
            // The refusal must carry the SQLSTATE PW001 and a worded message, not only a code.
            QCOMPARE(error.sqlState(), QStringLiteral("PW001"));
            QVERIFY2(QString::fromUtf8(error.what()).contains("может только просматривать"),
                     error.what());
        }
        // Counted through a separate admin session, so it sees every row in the table whatever the
        // refused account may read.
        QCOMPARE(testdb::Admin().count("select count(*) from accounts_dep.smena"), 0);
    }

    // A database not yet given the program's roles enforces nothing: the login
    // name chooses the role as it always did, and nothing is said.
    void databaseWithoutRolesLeavesTheRoleToTheLoginName()
    {
        testdb::Admin admin;
        // Declared after admin, so it is destroyed first and renames the schema back while admin
        // is still alive.
        WithoutServerRoles hidden(admin);
        PersonalSession s;
        // Listing the admin login as restricted makes the name-based rule pick the restricted
        // operator. The expected controls below equal the inspector row above.
        s.app.context.config.restrictedLogins = {account("admin")};
        const JournalSeen seen = s.logIn(account("admin"), password);
        QVERIFY(seen.shown);
        QCOMPARE(journalControls(seen), (QList<bool>{false, false, false, true, false, false, false,
                                                     true, true, true, true, true}));
        QVERIFY(s.app.messages.shownNotes.isEmpty());
        QVERIFY(s.app.messages.errors.isEmpty());
    }

    // The session carries the operator's login (as its application name and
    // its setting piecework.login), and the history of a write names it: in
    // built-in mode the typed login (the account being the built-in one), in
    // personal mode the account.
    void historyNamesTheLogin_data()
    {
        QTest::addColumn<bool>("personal");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<QString>("dbAccount");
        QTest::addColumn<QString>("expectedLogin");
        QTest::newRow("built-in") << false << "petrov"
                                  << "x"
                                  << "sys"
                                  << "petrov";
        // The typed name must arrive unchanged in the setting and the history, even though it
        // holds characters that mean something in connection strings and SQL.
        QTest::newRow("built-in, a name with blanks, quotes, braces and semicolons")
            << false << "o'brien {x}; PWD=y \\z"
            << "x"
            << "sys"
            << "o'brien {x}; PWD=y \\z";
        QTest::newRow("built-in, Cyrillic") << false << "Иванов И.И."
                                            << "x"
                                            << "sys"
                                            << "Иванов И.И.";
        // Built-in rows expect session_user sys whatever was typed, since the account is the
        // built-in one.
        QTest::newRow("built-in, service code") << false << "otk1"
                                                << "9627"
                                                << "sys"
                                                << "otk1";
        QTest::newRow("personal, operator") << true << account("operator") << password
                                            << account("operator") << account("operator");
        QTest::newRow("personal, administrator")
            << true << account("admin") << password << account("admin") << account("admin");
    }
    void historyNamesTheLogin()
    {
        QFETCH(bool, personal);
        QFETCH(QString, typed);
        QFETCH(QString, typedPassword);
        QFETCH(QString, dbAccount);
        QFETCH(QString, expectedLogin);
        PersonalSession s;
        // Overrides the personal mode that PersonalSession sets, for the built-in rows.
        s.app.context.config.accounts =
            personal ? db::AccountMode::Personal : db::AccountMode::BuiltIn;
        QVERIFY(s.logIn(typed, typedPassword).shown);
        db::Connection& connection = s.app.data.ADO_DB;
        // piecework.login carries the login, while session_user gives the account actually
        // connected.
        QCOMPARE(scalarOn(connection, "select current_setting('piecework.login')"), expectedLogin);
        QCOMPARE(scalarOn(connection, "select session_user"), dbAccount);

        testdb::Admin admin;
        // Records the highest history id before the write, so only entries made by this insert are
        // aggregated. coalesce gives 0 when the history is empty.
        const int before = admin.count("select coalesce(max(id), 0) from piecework_audit.history");
        const int id = insertRecord(s.app.data);
        // string_agg joins login/db_account of each matching entry with commas, so exactly one
        // entry is expected, for example petrov/sys; a second entry would add a comma and fail.
        QCOMPARE(admin
                     .scalar(QStringLiteral("select string_agg(login || '/' || db_account, ',') "
                                            "from piecework_audit.history where id > %1 and "
                                            "object = 'smena' and record_id = %2")
                                 .arg(before)
                                 .arg(id))
                     .toString(),
                 expectedLogin + u'/' + dbAccount);
    }

    void startupConnectionIsNamedPiecework()
    {
        TestApp app;
        app.context.config.connection = testdb::sysParams();
        app.context.config.accounts = db::AccountMode::Personal;
        // With an empty login and password, the startup connection runs as sys even in personal
        // mode, and its session is named piecework.
        QVERIFY(openStartupConnection(app.context, {}, {}));
        QCOMPARE(scalarOn(app.data.ADO_DB, "select current_setting('application_name')"),
                 QStringLiteral("piecework"));
        QCOMPARE(scalarOn(app.data.ADO_DB, "select session_user"), QStringLiteral("sys"));
    }
};

QTEST_MAIN(TestPersonalAccounts)
#include "tst_PersonalAccounts.moc"
