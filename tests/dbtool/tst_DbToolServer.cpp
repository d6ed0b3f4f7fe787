/*
 * Runs the piecework-db tool against a live PostgreSQL server and checks its install, upgrade,
 * adopt and status commands, their dry runs and their refusals, by exit code, printed text and
 * schema dumps. Every case works only in databases and roles listed in ownDatabases and ownRoles:
 * initTestCase drops them, then builds the fresh install the other cases compare with. Because
 * that fresh database is the reference for SAME_SCHEMA and a template for cloning, it must exist
 * before any case runs and must stay unchanged. The helpers read the recorded version steps and
 * build a database at step 1 from a temporary SQL folder holding that step alone.
 */
#include "TestDatabase.h"
#include "ToolServer.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tool_server;

namespace {

const QString fresh = QStringLiteral("pwdb_fresh");
// Rebuilt at step 1 by installFirstVersion. dryRunUpgradeChangesNothing rebuilds the same name
// through its literal, so the two cases never rely on each other's leftovers.
const QString firstVersion = QStringLiteral("pwdb_v1");
// Only these names are dropped at start and end, so a database that a new case makes must be added
// here or it stays on the server between runs.
const QStringList ownDatabases{
    "pwdb_fresh",    "pwdb_v1",      "pwdb_hist",  "pwdb_newer",         "pwdb_broken",
    "pwdb_nothing",  "pwdb_partial", "pwdb_site",  "pwdb_busy",          "pwdb_foreign",
    "pwdb_oldtable", "pwdb_dry",     "pwdb_adopt", "pwdb_adopt_changed", "pwdb_nopass"};
// Roles belong to the whole cluster and not to one database, so they are dropped from the postgres
// database. "if exists" covers the cases that are expected to make no role at all.
const QStringList ownRoles{"pwdb_login", "pwdb_site_owner", "pwdb_nopass"};

QString versionOf(const QString& database)
{
    // string_agg ordered by step joins the recorded steps into text such as "1,2,3", which can be
    // compared directly with shippedSteps().
    return scalar(database, "select string_agg(step::text, ',' order by step) from "
                            "public.piecework_schema_version");
}

QString shippedSteps()
{
    QStringList numbers;
    // Builds the text a fully upgraded database should give. With a latest step of 3 the loop
    // appends 1, 2 and 3, and the join gives "1,2,3".
    for (int i = 1; i <= shippedLatestStep(); ++i)
        numbers.append(QString::number(i));
    return numbers.join(',');
}

// A schema without the test login's grants, which the first version's
// fixture holds and an install does not make.
QString withoutOperator1(const QString& text)
{
    QStringList lines = text.split('\n');
    // Any dump line that names the login goes, whatever else the line holds.
    lines.removeIf([](const QString& line) { return line.contains("operator1"); });
    return lines.join('\n');
}

// A database at the first schema version, made by the tool from step 1 alone.
void installFirstVersion(const QString& database)
{
    // The temporary folder is deleted when the helper returns, which is after install has read it.
    QTemporaryDir v1;
    copySqlFolder(v1.path(), 1);
    // Dropped first because install refuses a database that already holds the schema (see the
    // "installed already" row below).
    dropDatabase(database);
    const Outcome made =
        tool({"install", "--with-stand-ins", "--sql-dir", v1.path(), "-d", database});
    // On failure, QVERIFY2 returns only from this helper. The calling case then goes on, already
    // marked as failed.
    QVERIFY2(made.code == 0, qPrintable(made.err));
    // With only step 1 in the folder, the version table must hold exactly that one step.
    QCOMPARE(versionOf(database), QStringLiteral("1"));
}

} // namespace

// piecework-db against the test server: each case makes and drops databases
// of its own next to vesna_dev.
class TestDbToolServer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Clears leftovers of an interrupted earlier run first. Without this, install would refuse
        // a database that is already there.
        cleanupTestCase();
        // Uses the default SQL folder, so fresh carries every shipped step.
        const Outcome made = tool({"install", "--with-stand-ins", "-d", fresh});
        QVERIFY2(made.code == 0, qPrintable(made.err));
    }
    void cleanupTestCase()
    {
        for (const QString& database : ownDatabases)
            dropDatabase(database);
        for (const QString& role : ownRoles)
            exec("postgres", QStringLiteral("drop role if exists %1").arg(role));
    }

    void freshInstallRecordsEveryStep()
    {
        QCOMPARE(versionOf(fresh), shippedSteps());
        // accounts_dep must belong to piecework_owner and not to the account that ran the install.
        QCOMPARE(scalar(fresh, "select pg_get_userbyid(nspowner) from pg_namespace where "
                               "nspname = 'accounts_dep'"),
                 QStringLiteral("piecework_owner"));
        const Outcome status = tool({"status", "-d", fresh});
        QCOMPARE(status.code, 0);
        QVERIFY2(status.out.contains("База: pwdb_fresh\n"), qPrintable(status.out));
        // Status reports the latest shipped step as the schema version. "нет" in the next check
        // means that no steps are missing.
        QVERIFY(status.out.contains(QStringLiteral("Версия схемы: %1\n").arg(shippedLatestStep())));
        QVERIFY(status.out.contains("Недостающие шаги: нет"));
        // The test expects the server to report major version 15.
        QVERIFY(status.out.contains("PostgreSQL 15"));
    }

    void secondUpgradeChangesNothing()
    {
        const QString before = schema(fresh);
        // The applied_at timestamps are recorded as well. If upgrade re-applied or re-recorded any
        // step, they would change even where the schema did not.
        const QString applied = scalar(fresh, "select string_agg(applied_at::text, ',' order by "
                                              "step) from public.piecework_schema_version");
        const Outcome again = tool({"upgrade", "-d", fresh});
        QCOMPARE(again.code, 0);
        QVERIFY2(again.out.contains("изменять нечего"), qPrintable(again.out));
        SAME_SCHEMA(schema(fresh), before);
        QCOMPARE(scalar(fresh, "select string_agg(applied_at::text, ',' order by step) from "
                               "public.piecework_schema_version"),
                 applied);
    }

    // Step 1 is the schema the first version's db/ built (kept as a fixture);
    // the later steps bring such a database, with its data, to what a fresh
    // install gives.
    void upgradeFromTheFirstVersionEndsAsAFreshInstall()
    {
        // The tool's step 1 is compared with the kept fixture loaded as plain SQL. The version
        // table is left out because only the tool writes it, and the fixture's operator1 grants
        // are filtered out because step 1 does not make them.
        installFirstVersion(firstVersion);
        createDatabase("pwdb_hist");
        load("pwdb_hist", PIECEWORK_DBTOOL_FIXTURE);
        const QStringList withoutTheTool{"-T", "public.piecework_schema_version"};
        SAME_SCHEMA(schema(firstVersion, withoutTheTool),
                    withoutOperator1(schema("pwdb_hist", withoutTheTool)));

        // Rows are added before the upgrade so their survival can be checked. The rate goes into
        // cena_old and is later read back from cena.
        exec(firstVersion,
             "insert into accounts_dep.vid_oper (id, vid) values (1, 'Резка');"
             "insert into accounts_dep.izdel (id, marka) values (1, 'КП-120');"
             "insert into accounts_dep.oper (id, vid, i_id, cena_old) values (1, 1, 1, 7.5);"
             "insert into accounts_dep.smena (w_id, i_id, o_id, cena, data, smena) "
             "values (101, 1, 1, 7.5, '2024-03-04', 1)");
        const Outcome status = tool({"status", "-d", firstVersion});
        // While steps are missing, status exits with 4 and lists them as a range with an en dash,
        // e.g. "2–5" when the latest step is 5.
        QCOMPARE(status.code, 4);
        QVERIFY2(
            status.out.contains(QStringLiteral("Недостающие шаги: 2–%1").arg(shippedLatestStep())),
            qPrintable(status.out));

        const Outcome upgraded = tool({"upgrade", "-d", firstVersion});
        QVERIFY2(upgraded.code == 0, qPrintable(upgraded.err));
        // Step 2 is named in the output together with its file name part.
        QVERIFY(upgraded.out.contains("Шаг 2 (operation_rate_column) применён."));
        QCOMPARE(versionOf(firstVersion), shippedSteps());
        // This time the version table is not left out: it must also match fresh, row for row in
        // its schema.
        SAME_SCHEMA(schema(firstVersion), schema(fresh));
        // The 7.5 written to cena_old reads back from cena, so the upgrade carried the old
        // column's value across.
        QCOMPARE(scalar(firstVersion, "select cena from accounts_dep.oper where id = 1"),
                 QStringLiteral("7.5"));
        QCOMPARE(tool({"status", "-d", firstVersion}).code, 0);
    }

    // A database of the first release, made before the tool, has no version
    // table: adopt finds its schema equal to step 1's, records it, and upgrade
    // brings it to what a fresh install gives.
    void adoptBringsAFirstReleaseDatabaseForward()
    {
        createDatabase("pwdb_adopt");
        load("pwdb_adopt", PIECEWORK_DBTOOL_FIXTURE);
        // With no version table, status answers 6 and upgrade refuses with 3, until adopt records
        // a version.
        QCOMPARE(tool({"status", "-d", "pwdb_adopt"}).code, 6);
        QCOMPARE(tool({"upgrade", "-d", "pwdb_adopt"}).code, 3);

        const Outcome adopted = tool({"adopt", "-d", "pwdb_adopt"});
        QVERIFY2(adopted.code == 0, qPrintable(adopted.err + adopted.out));
        QVERIFY2(adopted.out.contains("схема совпадает с шагом 1"), qPrintable(adopted.out));
        QCOMPARE(versionOf("pwdb_adopt"), QStringLiteral("1"));
        // No database whose name starts like this may remain after adopt. In LIKE, "_" also
        // matches any single character, so the pattern is a little wider than the literal prefix.
        QCOMPARE(scalar("postgres", "select count(*) from pg_database where datname like "
                                    "'piecework_adopt_%'"),
                 QStringLiteral("0"));

        const Outcome upgraded = tool({"upgrade", "-d", "pwdb_adopt"});
        QVERIFY2(upgraded.code == 0, qPrintable(upgraded.err));
        const QStringList withoutTheTool{"-T", "public.piecework_schema_version"};
        // The filter sits on the adopted side here because the operator1 grants came in with its
        // fixture and survive the upgrade.
        SAME_SCHEMA(withoutOperator1(schema("pwdb_adopt", withoutTheTool)),
                    schema(fresh, withoutTheTool));
        // A second adopt is refused once the version table exists.
        QCOMPARE(tool({"adopt", "-d", "pwdb_adopt"}).code, 3);
    }

    // A schema that no step made is not adopted: the tool names where it
    // differs and leaves the database, and the server's roles, as they were.
    void adoptRefusesASchemaNoStepMade()
    {
        createDatabase("pwdb_adopt_changed");
        load("pwdb_adopt_changed", PIECEWORK_DBTOOL_FIXTURE);
        // One extra column and one missing index, so the refusal must report differences in both
        // directions.
        exec("pwdb_adopt_changed", "alter table accounts_dep.smena add column extra integer; "
                                   "drop index accounts_dep.smena_id_doc");
        const QString before = schema("pwdb_adopt_changed");
        // Role names are captured to prove that a refused adopt leaves the server's roles exactly
        // as before.
        const QString roles = scalar("postgres", "select string_agg(rolname, ',' order by "
                                                 "rolname) from pg_roles");
        const Outcome refused = tool({"adopt", "-d", "pwdb_adopt_changed"});
        QCOMPARE(refused.code, 3);
        QVERIFY2(refused.err.contains("Ближе всего шаг 1"), qPrintable(refused.err));
        // The extra column is reported with its type, and the missing index with its CREATE INDEX
        // text.
        QVERIFY2(refused.err.contains("лишнее в базе: столбец accounts_dep.smena.extra integer"),
                 qPrintable(refused.err));
        QVERIFY2(refused.err.contains("нет в базе: индекс CREATE INDEX smena_id_doc"),
                 qPrintable(refused.err));
        SAME_SCHEMA(schema("pwdb_adopt_changed"), before);
        QCOMPARE(scalar("postgres", "select string_agg(rolname, ',' order by rolname) from "
                                    "pg_roles"),
                 roles);
    }

    void aNewerDatabaseIsRefused()
    {
        dropDatabase("pwdb_newer");
        // Cloned from fresh through the template, which is why fresh must stay unchanged.
        exec("postgres", "create database pwdb_newer template pwdb_fresh");
        // Records one step past the highest: with steps 1 to 5 recorded, this inserts step 6,
        // which no shipped SQL folder has.
        exec("pwdb_newer", "insert into public.piecework_schema_version (step, name, checksum) "
                           "values ((select max(step) + 1 from public.piecework_schema_version), "
                           "'from_a_newer_tool', 'x')");
        const QString before = schema("pwdb_newer");
        const Outcome refused = tool({"upgrade", "-d", "pwdb_newer"});
        QCOMPARE(refused.code, 3);
        QVERIFY2(refused.err.contains("новее программы"), qPrintable(refused.err));
        SAME_SCHEMA(schema("pwdb_newer"), before);
        // The same database gives 5 from status and a refusal (3) from install.
        QCOMPARE(tool({"status", "-d", "pwdb_newer"}).code, 5);
        QCOMPARE(tool({"install", "--with-stand-ins", "-d", "pwdb_newer"}).code, 3);
    }

    // Steps 2..last go in, the broken one after them does not, and nothing
    // of it stays: the database is whole at the version before it.
    void aStepFailingMidwayLeavesThePreviousVersionWhole()
    {
        installFirstVersion("pwdb_broken");
        QTemporaryDir broken;
        // The folder holds every shipped step, plus one more step written below.
        copySqlFolder(broken.path(), shippedLatestStep());
        const int next = shippedLatestStep() + 1;
        // The file name is zero-padded to four digits: with a latest step of 7, next is 8 and the
        // file is "steps/0008_broken.sql".
        QFile step(broken.filePath(
            QStringLiteral("steps/%1_broken.sql").arg(next, 4, 10, QLatin1Char('0'))));
        QVERIFY(step.open(QIODevice::WriteOnly));
        // Two real changes come before a division by zero, so the check below shows that neither
        // of them outlived the error.
        step.write("CREATE TABLE accounts_dep.half_done (x int);\n"
                   "ALTER TABLE accounts_dep.smena ADD COLUMN half_done int;\n"
                   "SELECT 1 / 0;\n");
        step.close();

        const Outcome failed = tool({"upgrade", "--sql-dir", broken.path(), "-d", "pwdb_broken"});
        // A failed step exits with 1 and names both the step and the version the database stayed
        // at.
        QCOMPARE(failed.code, 1);
        QVERIFY2(failed.err.contains(QStringLiteral("Шаг %1 (broken) не применён, база осталась "
                                                    "в версии %2")
                                         .arg(next)
                                         .arg(next - 1)),
                 qPrintable(failed.err));
        QVERIFY(failed.err.contains("division by zero"));
        // All shipped steps stay recorded and the schema equals fresh: the earlier steps remained,
        // and the failing step left no table and no column behind.
        QCOMPARE(versionOf("pwdb_broken"), shippedSteps());
        SAME_SCHEMA(schema("pwdb_broken"), schema(fresh));
        const Outcome status = tool({"status", "--sql-dir", broken.path(), "-d", "pwdb_broken"});
        QCOMPARE(status.code, 4);
        // Read against the broken folder, status counts the step as missing. With next 8 the text
        // is "8 (8 broken)".
        QVERIFY(status.out.contains(QStringLiteral("Недостающие шаги: %1 (%1 broken)").arg(next)));
    }

    // An install that fails in its last step takes back the database and the
    // account it made.
    void aFailedInstallLeavesNothing()
    {
        QTemporaryDir broken;
        copySqlFolder(broken.path(), shippedLatestStep());
        QFile step(broken.filePath(QStringLiteral("steps/%1_broken.sql")
                                       .arg(shippedLatestStep() + 1, 4, 10, QLatin1Char('0'))));
        QVERIFY(step.open(QIODevice::WriteOnly));
        step.write("SELECT 1 / 0;\n");
        step.close();
        dropDatabase("pwdb_nothing");
        QProcessEnvironment password;
        // The password reaches the tool only through this process environment.
        password.insert("PIECEWORK_BUILTIN_PASSWORD", "login-secret");
        const Outcome failed = tool({"install", "--with-stand-ins", "--sql-dir", broken.path(),
                                     "-d", "pwdb_nothing", "--builtin-login", "pwdb_login"},
                                    password);
        QCOMPARE(failed.code, 1);
        QVERIFY2(failed.err.contains("ничего не создано") && failed.err.contains("broken"),
                 qPrintable(failed.err));
        // Both the database and the login role that install made are gone after the failure.
        QVERIFY(!databaseExists("pwdb_nothing"));
        QVERIFY(!roleExists("pwdb_login"));
    }

    // No password every site would share: an account to make without one is
    // refused on the command line's terms, and nothing is made.
    void installWithoutAPasswordMakesNoAccount()
    {
        dropDatabase("pwdb_nopass");
        const Outcome refused = tool(
            {"install", "--with-stand-ins", "-d", "pwdb_nopass", "--builtin-login", "pwdb_nopass"});
        // Refused with 2 before anything is made. The dry run below is refused the same way,
        // instead of printing a script.
        QCOMPARE(refused.code, 2);
        QVERIFY2(refused.err.contains("PIECEWORK_BUILTIN_PASSWORD") &&
                     refused.err.contains("Ничего не создано"),
                 qPrintable(refused.err));
        QVERIFY(!databaseExists("pwdb_nopass"));
        QVERIFY(!roleExists("pwdb_nopass"));
        const Outcome dry = tool({"install", "--with-stand-ins", "--dry-run", "-d", "pwdb_nopass",
                                  "--builtin-login", "pwdb_nopass"});
        QCOMPARE(dry.code, 2);
    }

    void installWithoutStandInsNamesWhatIsMissing_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("setup"); // run after the stand-ins; empty: no database
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<int>("count");
        QTest::newRow("no database")
            << "pwdb_nothing"
            << ""
            << QStringList{"домен public.t_id", "таблица cmn_contractor.person",
                           "таблица cmn_gds_and_srv.gds_attr"}
            << 13;
        QTest::newRow("some objects gone")
            << "pwdb_partial"
            << "drop table cmn_gds_and_srv.gds_attr; alter table mnf_doc.doc drop column "
               "b_closed; drop domain public.t_float"
            << QStringList{"домен public.t_float", "таблица cmn_gds_and_srv.gds_attr",
                           "столбец mnf_doc.doc.b_closed"}
            << 3;
    }
    void installWithoutStandInsNamesWhatIsMissing()
    {
        QFETCH(QString, database);
        QFETCH(QString, setup);
        QFETCH(QStringList, named);
        QFETCH(int, count);
        dropDatabase(database);
        QString before;
        if (!setup.isEmpty()) {
            createDatabase(database);
            for (const QString& file :
                 QDir(PIECEWORK_SOURCE_SQL_DIR "/stand-ins").entryList({"*.sql"}, QDir::Files))
                load(database, PIECEWORK_SOURCE_SQL_DIR "/stand-ins/" + file);
            exec(database, setup);
            before = schema(database);
        }
        const Outcome refused = tool({"install", "-d", database, "--builtin-login", "pwdb_login"});
        QCOMPARE(refused.code, 3);
        for (const QString& name : named)
            QVERIFY2(refused.err.contains("  - " + name + "\n"), qPrintable(refused.err));
        // Counting "  - " over the whole message means no extra items may be listed beyond those
        // expected.
        QCOMPARE(refused.err.count("  - "), count);
        QVERIFY(refused.err.contains("Ничего не создано"));
        QVERIFY(!roleExists("pwdb_login"));
        // An absent database must not be created, and an existing one must survive unchanged.
        QCOMPARE(databaseExists(database), !setup.isEmpty());
        if (!setup.isEmpty())
            SAME_SCHEMA(schema(database), before);
    }

    // A site's database already holds the other systems' objects; the tool
    // adds the workshop with the site's own account.
    void installIntoASiteDatabaseWithItsOwnAccount()
    {
        createDatabase("pwdb_site");
        for (const QString& file :
             QDir(PIECEWORK_SOURCE_SQL_DIR "/stand-ins").entryList({"*.sql"}, QDir::Files))
            load("pwdb_site", PIECEWORK_SOURCE_SQL_DIR "/stand-ins/" + file);
        QProcessEnvironment password;
        password.insert("PIECEWORK_BUILTIN_PASSWORD", "site-secret");
        const Outcome made =
            tool({"install", "-d", "pwdb_site", "--builtin-login", "pwdb_site_owner"}, password);
        QVERIFY2(made.code == 0, qPrintable(made.err));
        QVERIFY(made.out.contains("Создана учётная запись pwdb_site_owner."));
        // Only the new schema goes to piecework_owner. mnf_doc keeps the owner it had when it was
        // loaded.
        QCOMPARE(scalar("pwdb_site", "select string_agg(nspname || ' ' || "
                                     "pg_get_userbyid(nspowner), ', ' order by nspname) from "
                                     "pg_namespace where nspname in ('accounts_dep', 'mnf_doc')"),
                 QStringLiteral("accounts_dep piecework_owner, mnf_doc vesna_admin"));
        QProcessEnvironment login;
        // PGHOST, PGUSER, PGPASSWORD and PGDATABASE are libpq's standard variables. status then
        // runs as the new account, which proves that its password and connect right work.
        login.insert("PGHOST", testdb::host());
        login.insert("PGUSER", "pwdb_site_owner");
        login.insert("PGPASSWORD", "site-secret");
        login.insert("PGDATABASE", "pwdb_site");
        const Outcome asOwner = toolWithEnvironment({"status"}, login);
        QVERIFY2(asOwner.code == 0, qPrintable(asOwner.err));
        QVERIFY(asOwner.out.contains("База: pwdb_site\n"));
    }

    void refusedDatabasesStayAsTheyWere_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("withStandIns");
        QTest::addColumn<QString>("reason");
        QTest::newRow("installed already") << "pwdb_fresh"
                                           << "" << false << "piecework-db upgrade";
        QTest::newRow("stand-ins into a database in use")
            << "pwdb_busy"
            << "create table public.notes (x int)" << true << "  - объект public.notes";
        QTest::newRow("accounts_dep made otherwise")
            << "pwdb_foreign"
            << "create schema accounts_dep" << false << "схема accounts_dep";
        QTest::newRow("someone else's version table")
            << "pwdb_oldtable"
            << "create table public.piecework_schema_version (v int)" << true << "не эта программа";
    }
    void refusedDatabasesStayAsTheyWere()
    {
        QFETCH(QString, database);
        QFETCH(QString, setup);
        QFETCH(bool, withStandIns);
        // The "installed already" row has no setup: it uses fresh as it stands.
        if (!setup.isEmpty()) {
            createDatabase(database);
            for (const QString& file :
                 QDir(PIECEWORK_SOURCE_SQL_DIR "/stand-ins").entryList({"*.sql"}, QDir::Files))
                load(database, PIECEWORK_SOURCE_SQL_DIR "/stand-ins/" + file);
            exec(database, setup);
        }
        // Captured before the tool runs, so any change made by a refused install fails the
        // comparison.
        const QString before = schema(database);
        QStringList arguments{"install", "-d", database};
        if (withStandIns)
            arguments << "--with-stand-ins";
        const Outcome refused = tool(arguments);
        QCOMPARE(refused.code, 3);
        QFETCH(QString, reason);
        QVERIFY2(refused.err.contains(reason), qPrintable(refused.err));
        SAME_SCHEMA(schema(database), before);
    }

    // What a dry run prints is what install runs: fed to psql it builds the
    // same database; the dry run itself creates nothing.
    void dryRunPrintsWhatInstallWouldRun()
    {
        dropDatabase("pwdb_dry");
        // The dry run exits with 0 and creates nothing. Its script has a single BEGIN and its own
        // CREATE DATABASE.
        const Outcome dry = tool({"install", "--with-stand-ins", "--dry-run", "-d", "pwdb_dry"});
        QCOMPARE(dry.code, 0);
        QVERIFY(dry.err.contains("ничего не выполнено"));
        QVERIFY(!databaseExists("pwdb_dry"));
        QCOMPARE(dry.out.count("BEGIN;"), 1);
        QVERIFY(dry.out.contains("CREATE DATABASE \"pwdb_dry\""));
        // The script is replayed from the postgres database because it creates pwdb_dry itself.
        const Outcome replayed = psql("postgres", {}, dry.out.toUtf8());
        QVERIFY2(replayed.code == 0, qPrintable(replayed.err));
        SAME_SCHEMA(schema("pwdb_dry"), schema(fresh));
    }

    void dryRunUpgradeChangesNothing()
    {
        // Starts from step 1, so every shipped step after it is missing.
        installFirstVersion("pwdb_v1");
        const QString before = schema("pwdb_v1");
        const Outcome dry = tool({"upgrade", "--dry-run", "-d", "pwdb_v1"});
        QCOMPARE(dry.code, 0);
        // Each missing step is wrapped in its own BEGIN/COMMIT pair: with a latest step of 5, four
        // pairs are expected.
        QCOMPARE(dry.out.count("BEGIN;"), shippedLatestStep() - 1);
        QCOMPARE(dry.out.count("COMMIT;"), shippedLatestStep() - 1);
        QVERIFY(dry.out.contains(QStringLiteral("-- шаг %1: ").arg(shippedLatestStep())));
        // :"owner" is psql's quoted-variable syntax. The printed script must contain no such
        // reference left for psql to fill in.
        QVERIFY(!dry.out.contains(":\"owner\""));
        QCOMPARE(versionOf("pwdb_v1"), QStringLiteral("1"));
        SAME_SCHEMA(schema("pwdb_v1"), before);
    }

    void statusOfADatabaseThatIsNotThere()
    {
        const Outcome status = tool({"status", "-d", "pwdb_absent"});
        // A database missing from the server gives 6 and a message from status, and 1 from
        // upgrade.
        QCOMPARE(status.code, 6);
        QVERIFY2(status.out.contains("База: pwdb_absent — на сервере её нет"),
                 qPrintable(status.out));
        QCOMPARE(tool({"upgrade", "-d", "pwdb_absent"}).code, 1);
    }
};

// QtTest builds main with a QCoreApplication, without GUI, and runs the slots in order.
QTEST_GUILESS_MAIN(TestDbToolServer)
#include "tst_DbToolServer.moc"
