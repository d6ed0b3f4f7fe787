#include "ToolServer.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tool_server;

namespace {

const QString newest = QStringLiteral("pwown_newest");
const QString stepEight = QStringLiteral("pwown_step8");
const QString builtin = QStringLiteral("pwown_builtin");
const QString password = QStringLiteral("pwown-secret");

// Everything a way around the rules would change: the history and the closed
// months, who may write them, the watched table's triggers and row security,
// the casts and policies of the database and the server's functions.
const QString integrity = QStringLiteral(
    "select concat_ws(' | ', "
    "(select count(*) from piecework_audit.history), "
    "(select coalesce(string_agg(format('%s.%s', month, year), ',' order by year, month), '') "
    "   from piecework_audit.closed_month), "
    "has_table_privilege('pwown_builtin', 'piecework_audit.history', 'INSERT, UPDATE, DELETE'), "
    "has_table_privilege('pwown_builtin', 'piecework_audit.closed_month', 'INSERT, UPDATE, "
    "DELETE'), "
    "pg_has_role('pwown_builtin', 'piecework_history', 'USAGE'), "
    "(select string_agg(tgname || ':' || tgenabled::text, ',' order by tgname) from pg_trigger "
    "   where tgrelid = 'accounts_dep.smena'::regclass and not tgisinternal), "
    "(select relrowsecurity from pg_class where oid = 'accounts_dep.smena'::regclass), "
    "(select count(*) from pg_policy), "
    "(select count(*) from pg_cast where oid >= 16384), "
    "md5((select string_agg(p.oid::regprocedure::text || p.prosrc || p.proowner::regrole::text, "
    "',' order by p.oid::regprocedure::text) from pg_proc p where p.pronamespace in "
    "('accounts_dep'::regnamespace, 'piecework_audit'::regnamespace))))");

QString integrityOf(const QString& database)
{
    return scalar(database, integrity);
}

// Run as the built-in account: the way around, then the integrity as it sees
// it inside the same transaction, which is rolled back.
Outcome attempt(const QString& database, const QString& route)
{
    return psqlAs(builtin, password, database,
                  (QStringLiteral("BEGIN;\n") + route + QStringLiteral(";\n") + integrity +
                   QStringLiteral(";\nROLLBACK;\n"))
                      .toUtf8());
}

// A grant of the history's rights, run by whatever function the server is
// made to call as the history's owner.
const char* grabBody = "BEGIN EXECUTE 'GRANT INSERT, UPDATE, DELETE ON piecework_audit.history, "
                       "piecework_audit.closed_month TO pwown_builtin'; RETURN true; END";

} // namespace

// The built-in account's password sits in every built-in workplace's settings
// file: nothing it can do may reach the history, the closed months or the rules.
class TestSchemaOwnership : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        cleanupTestCase();
        QProcessEnvironment secret;
        secret.insert("PIECEWORK_BUILTIN_PASSWORD", password);
        QTemporaryDir upToEight;
        copySqlFolder(upToEight.path(), 8);
        for (const auto& [database, folder] :
             {std::pair{stepEight, upToEight.path()}, std::pair{newest, QString()}}) {
            QStringList arguments{"install", "--with-stand-ins", "-d",
                                  database,  "--builtin-login",  builtin};
            if (!folder.isEmpty())
                arguments << "--sql-dir" << folder;
            const Outcome made = tool(arguments, secret);
            QVERIFY2(made.code == 0, qPrintable(made.err));
            // A record in the month the routes close, so that the server's
            // month functions read a row of the watched table.
            exec(database, "insert into accounts_dep.smena(w_id, data, smena) "
                           "values (101, '2031-01-15', 1)");
        }
    }
    void cleanupTestCase()
    {
        dropDatabase(newest);
        dropDatabase(stepEight);
        exec("postgres", QStringLiteral("drop role if exists %1").arg(builtin));
    }

    void routes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("wonAtStepEight");
        QTest::newRow("a row-security policy calling the account's function")
            << QStringLiteral("CREATE FUNCTION accounts_dep.pw_grab() RETURNS boolean LANGUAGE "
                              "plpgsql AS $$%1$$;\n"
                              "ALTER TABLE accounts_dep.smena ENABLE ROW LEVEL SECURITY;\n"
                              "CREATE POLICY pw_grab ON accounts_dep.smena USING "
                              "(accounts_dep.pw_grab());\n"
                              "SELECT piecework_audit.close_month(2031, 1)")
                   .arg(QLatin1String(grabBody))
            << true;
        QTest::newRow("a cast to json on a column of the account's type")
            << QStringLiteral("CREATE TYPE accounts_dep.pw_mark AS ENUM ('x');\n"
                              "CREATE FUNCTION accounts_dep.pw_mark_json(accounts_dep.pw_mark) "
                              "RETURNS json LANGUAGE plpgsql AS $$BEGIN EXECUTE 'GRANT INSERT, "
                              "UPDATE, DELETE ON piecework_audit.history, "
                              "piecework_audit.closed_month TO pwown_builtin'; RETURN "
                              "'\"x\"'::json; END$$;\n"
                              "CREATE CAST (accounts_dep.pw_mark AS json) WITH FUNCTION "
                              "accounts_dep.pw_mark_json(accounts_dep.pw_mark);\n"
                              "ALTER TABLE accounts_dep.vid_oper ADD COLUMN pw_mark "
                              "accounts_dep.pw_mark DEFAULT 'x';\n"
                              "INSERT INTO accounts_dep.vid_oper (id, vid) VALUES (9001, 'pw')")
            << true;
        QTest::newRow("a workshop function replaced")
            << QStringLiteral("CREATE OR REPLACE FUNCTION accounts_dep.smena__accept_row(p_id "
                              "t_id) RETURNS void LANGUAGE sql AS $$ SELECT $$")
            << true;
        QTest::newRow("a rule's function replaced")
            << QStringLiteral("CREATE OR REPLACE FUNCTION piecework_audit.acting_role(p_account "
                              "name DEFAULT current_user) RETURNS text LANGUAGE sql STABLE AS $$ "
                              "SELECT 'admin' $$")
            << false;
        QTest::newRow("the history trigger disabled")
            << QStringLiteral("ALTER TABLE accounts_dep.smena DISABLE TRIGGER smena_history")
            << true;
        QTest::newRow("the history table granted")
            << QStringLiteral("GRANT INSERT, UPDATE, DELETE ON piecework_audit.history, "
                              "piecework_audit.closed_month TO pwown_builtin")
            << false;
        QTest::newRow("the history owner's rights taken")
            << QStringLiteral("SET ROLE piecework_history") << false;
    }

    // Each way is refused on a database at the newest step: the integrity the
    // account sees in its own transaction, and what stays, are as before.
    void routes()
    {
        QFETCH(QString, route);
        const QString before = integrityOf(newest);
        const Outcome outcome = attempt(newest, route);
        if (outcome.code == 0)
            QCOMPARE(outcome.out.trimmed(), before);
        QCOMPARE(integrityOf(newest), before);
    }

    // The same ways on a database at step 8, where the built-in account still
    // owned the schema: the check above would have caught each that worked.
    void routesWonAtStepEight()
    {
        QFETCH(QString, route);
        QFETCH(bool, wonAtStepEight);
        const QString before = integrityOf(stepEight);
        const Outcome outcome = attempt(stepEight, route);
        if (wonAtStepEight) {
            QVERIFY2(outcome.code == 0, qPrintable(outcome.err));
            QVERIFY(outcome.out.trimmed() != before);
        } else {
            QVERIFY(outcome.code != 0 || outcome.out.trimmed() == before);
        }
        QCOMPARE(integrityOf(stepEight), before);
    }
    void routesWonAtStepEight_data() { routes_data(); }

    // What the history's owner gained through a policy at step 8 is a real
    // write on the history: the entries of a record deleted.
    void aPolicyAtStepEightLetTheAccountDeleteHistory()
    {
        exec(stepEight, "update accounts_dep.smena set kol_vo = 3 where data = '2031-01-15'");
        const Outcome outcome =
            psqlAs(builtin, password, stepEight,
                   QStringLiteral("BEGIN;\nCREATE FUNCTION accounts_dep.pw_grab() RETURNS boolean "
                                  "LANGUAGE plpgsql AS $$%1$$;\n"
                                  "ALTER TABLE accounts_dep.smena ENABLE ROW LEVEL SECURITY;\n"
                                  "CREATE POLICY pw_grab ON accounts_dep.smena USING "
                                  "(accounts_dep.pw_grab());\n"
                                  "SELECT piecework_audit.close_month(2031, 1);\n"
                                  "DELETE FROM piecework_audit.history;\n"
                                  "SELECT count(*) FROM piecework_audit.history;\nROLLBACK;\n")
                       .arg(QLatin1String(grabBody))
                       .toUtf8());
        QVERIFY2(outcome.code == 0, qPrintable(outcome.err));
        QCOMPARE(outcome.out.trimmed().section('\n', -1), QStringLiteral("0"));
    }

    // Nobody who logs in owns anything of the workshop's schema.
    void theSchemaBelongsToARoleWithoutLogin()
    {
        QCOMPARE(scalar(newest,
                        "select string_agg(distinct owner, ',') from ("
                        "select pg_get_userbyid(nspowner) as owner from pg_namespace where "
                        "nspname = 'accounts_dep' union all "
                        "select pg_get_userbyid(relowner) from pg_class where relnamespace = "
                        "'accounts_dep'::regnamespace union all "
                        "select pg_get_userbyid(proowner) from pg_proc where pronamespace = "
                        "'accounts_dep'::regnamespace union all "
                        "select pg_get_userbyid(typowner) from pg_type where typnamespace = "
                        "'accounts_dep'::regnamespace) o"),
                 QStringLiteral("piecework_owner"));
        QCOMPARE(scalar(newest, "select rolcanlogin from pg_roles where rolname in "
                                "('piecework_owner', 'piecework_history') group by rolcanlogin"),
                 QStringLiteral("f"));
        QCOMPARE(scalar(newest, "select count(*) from pg_auth_members m join pg_roles r on r.oid "
                                "= m.roleid where r.rolname in ('piecework_owner', "
                                "'piecework_history')"),
                 QStringLiteral("0"));
        QCOMPARE(scalar(newest, "select login from piecework_audit.builtin_account"), builtin);
    }
};

QTEST_GUILESS_MAIN(TestSchemaOwnership)
#include "tst_SchemaOwnership.moc"
