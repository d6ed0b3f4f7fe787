/*
 * Exercises the tool's server-free rules with table-driven cases. They cover loading a steps
 * folder and refusing bad numbering, and checking the shipped SQL for named accounts and
 * unbalanced role switches. They also compare applied steps with shipped ones, print step numbers,
 * decide whether install may go ahead, list missing required objects, quote SQL names and values,
 * and check the order of statements in install and upgrade plans. Refusals arrive as ToolError
 * exceptions or as optional messages, and the cases match a fragment of the message rather than
 * all of it.
 */
#include "dbtool/InstallCheck.h"
#include "dbtool/Plan.h"
#include "dbtool/RequiredObjects.h"
#include "dbtool/SqlFiles.h"
#include "dbtool/SqlText.h"
#include "dbtool/ToolError.h"
#include "dbtool/VersionState.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    // Creates the parent folders first, so callers can write steps/NNNN_x.sql into a fresh
    // temporary folder.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QList<Step> threeSteps()
{
    // Each step is a number, name, text and checksum; the version cases compare applied rows
    // against these checksums.
    return {{1, "first", "select 1;", "c1"},
            {2, "second", "select 2;", "c2"},
            {3, "third", "select 3;", "c3"}};
}

// Holds every required domain, table (schema.table) and column (schema.table.column), so a case
// removes just what it wants missing.
ExistingObjects everythingRequired()
{
    ExistingObjects existing;
    for (const QString& domain : required_objects::domains())
        existing.domains.insert(domain);
    for (const RequiredTable& table : required_objects::tables()) {
        const QString name = table.schema + '.' + table.table;
        existing.tables.insert(name);
        for (const QString& column : table.columns)
            existing.columns.insert(name + '.' + column);
    }
    return existing;
}

} // namespace

Q_DECLARE_METATYPE(TargetFacts)
Q_DECLARE_METATYPE(AppliedStep)

// The parts of the database tool that need no server: its steps, versions,
// refusals, checks and plans.
class TestDbToolRules : public QObject {
    Q_OBJECT
private slots:
    void stepFolders_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("latest");
        QTest::addColumn<QString>("error");
        QTest::newRow("in order") << QStringList{"0001_a.sql", "0002_b_c.sql"} << 2 << "";
        // Step numbers must run 1, 2, 3 with none skipped or repeated; the gap, duplicate and
        // start-at-2 rows all fail the same way.
        QTest::newRow("a gap") << QStringList{"0001_a.sql", "0003_c.sql"} << 0 << "не подряд";
        QTest::newRow("a number twice")
            << QStringList{"0001_a.sql", "0001_b.sql"} << 0 << "не подряд";
        QTest::newRow("not from 1") << QStringList{"0002_b.sql"} << 0 << "не подряд";
        // 2_b.sql lacks the four-digit prefix of the other names.
        QTest::newRow("a name off the pattern")
            << QStringList{"0001_a.sql", "2_b.sql"} << 0 << "не по образцу";
        QTest::newRow("no steps") << QStringList{} << 0 << "нет шагов";
    }
    void stepFolders()
    {
        QFETCH(QStringList, files);
        QFETCH(int, latest);
        QFETCH(QString, error);
        QTemporaryDir dir;
        for (const QString& name : files)
            writeFile(dir.filePath("steps/" + name), "select 1;\n");
        // A folder that loads in a row expecting an error fails the first check. A refusal in a
        // row expecting none fails the check in the catch.
        try {
            const SqlFiles loaded = sql_files::load(dir.path());
            QVERIFY2(error.isEmpty(), "the folder should have been refused");
            QCOMPARE(loaded.latestStep(), latest);
        } catch (const ToolError& refusal) {
            QVERIFY2(!error.isEmpty() && refusal.message.contains(error),
                     qPrintable(refusal.message));
        }
    }

    // A step that named the account itself would give a site with its own
    // login a schema owned by someone else.
    void shippedStepsNameTheOwnerOnlyThroughThePlaceholder()
    {
        const SqlFiles files = sql_files::load(PIECEWORK_SOURCE_SQL_DIR);
        QVERIFY(files.latestStep() >= 1);
        QVERIFY(!files.standIns.isEmpty());
        // Word boundaries keep names that merely contain sys or operator1 from matching.
        const QRegularExpression namedAccount("\\b(sys|operator1)\\b");
        for (const Step& step : files.steps) {
            QVERIFY2(!namedAccount.match(step.text).hasMatch(), qPrintable(step.name));
            // RESET ROLE contains SET ROLE, so each RESET ROLE is counted in both tallies. One SET
            // ROLE and one RESET ROLE give 2 and 1, and the equality holds only when every SET
            // ROLE has its RESET ROLE.
            QCOMPARE(step.text.count("SET ROLE"), step.text.count("RESET ROLE") * 2);
        }
        // The first step must carry the :"owner" placeholder, which the install plan replaces with
        // the quoted login.
        QVERIFY(files.steps.first().text.contains(":\"owner\""));
    }

    void versionStates_data()
    {
        QTest::addColumn<QList<AppliedStep>>("applied");
        QTest::addColumn<int>("version");
        QTest::addColumn<QList<int>>("missing");
        QTest::addColumn<QList<int>>("unknown");
        QTest::addColumn<QList<int>>("changed");
        QTest::addColumn<bool>("foreign");
        using L = QList<int>;
        // An empty database is version 0 with every shipped step missing, and that alone is not
        // foreign.
        QTest::newRow("empty") << QList<AppliedStep>{} << 0 << L{1, 2, 3} << L{} << L{} << false;
        QTest::newRow("first version")
            << QList<AppliedStep>{{1, "first", "c1"}} << 1 << L{2, 3} << L{} << L{} << false;
        QTest::newRow("up to date")
            << QList<AppliedStep>{{1, "first", "c1"}, {2, "second", "c2"}, {3, "third", "c3"}} << 3
            << L{} << L{} << L{} << false;
        // Any of these makes the state foreign: an applied step the tool does not ship, a
        // differing checksum, or a missing step below the version. Steps missing above the version
        // do not, as the first-version row shows.
        QTest::newRow("newer than the tool") << QList<AppliedStep>{{1, "first", "c1"},
                                                                   {2, "second", "c2"},
                                                                   {3, "third", "c3"},
                                                                   {4, "fourth", "c4"}}
                                             << 4 << L{} << L{4} << L{} << true;
        QTest::newRow("a step edited after it shipped")
            << QList<AppliedStep>{{1, "first", "c1"}, {2, "second", "other"}} << 2 << L{3} << L{}
            << L{2} << true;
        QTest::newRow("a hole below the version")
            << QList<AppliedStep>{{1, "first", "c1"}, {3, "third", "c3"}} << 3 << L{2} << L{} << L{}
            << true;
    }
    void versionStates()
    {
        QFETCH(QList<AppliedStep>, applied);
        const VersionState state = version_state::compare(threeSteps(), applied);
        QTEST(state.version, "version");
        QTEST(state.missing, "missing");
        QTEST(state.unknown, "unknown");
        QTEST(state.changed, "changed");
        QTEST(state.foreign(), "foreign");
    }

    void numbersText_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << QList<int>{4} << "4";
        QTest::newRow("two") << QList<int>{2, 3} << "2, 3";
        // Two numbers in a row stay a list; four in a row become a range with an en dash.
        QTest::newRow("a run") << QList<int>{2, 3, 4, 5} << "2–5";
        QTest::newRow("apart") << QList<int>{2, 4, 5} << "2, 4, 5";
    }
    void numbersText()
    {
        QFETCH(QList<int>, numbers);
        QTEST(version_state::numbersText(numbers), "text");
    }

    void installRefusals_data()
    {
        QTest::addColumn<TargetFacts>("facts");
        QTest::addColumn<bool>("withStandIns");
        QTest::addColumn<QString>("reason"); // empty: install goes ahead
        // Each case copies the one before and changes one fact. The chain runs absent, then
        // existing but empty, then a site's database with its own objects, then the variants built
        // from that.
        TargetFacts absent;
        absent.database = "pw";
        // With no existing objects every required object is missing, as in a new or empty
        // database.
        absent.missingRequired = required_objects::missing({});
        TargetFacts empty = absent;
        empty.exists = true;
        TargetFacts site = empty;
        site.missingRequired.clear();
        site.userObjects = {"схема mnf_doc"};
        TargetFacts installed = site;
        installed.versionTable = VersionTable::Ours;
        installed.version = 3;
        installed.hasWorkshopSchema = true;
        TargetFacts foreignTable = site;
        foreignTable.versionTable = VersionTable::Foreign;
        TargetFacts foreignSchema = site;
        foreignSchema.hasWorkshopSchema = true;
        TargetFacts clash = site;
        clash.ownObjectsPresent = {"функция public.iif"};
        TargetFacts lacking = site;
        lacking.missingRequired = {"столбец mnf_doc.doc.b_closed"};

        QTest::newRow("new database, stand-ins") << absent << true << "";
        QTest::newRow("empty database, stand-ins") << empty << true << "";
        QTest::newRow("a site's database") << site << false << "";
        QTest::newRow("no database, no stand-ins") << absent << false << "Базы pw на сервере нет";
        QTest::newRow("stand-ins beside other objects") << site << true << "не пуста";
        QTest::newRow("installed already") << installed << false << "piecework-db upgrade";
        QTest::newRow("installed, stand-ins asked") << installed << true << "piecework-db upgrade";
        QTest::newRow("someone else's version table") << foreignTable << false << "не эта";
        QTest::newRow("accounts_dep made otherwise") << foreignSchema << false << "accounts_dep";
        // An object the steps would create, already present, is named in the refusal.
        QTest::newRow("an object the steps make") << clash << false << "public.iif";
        QTest::newRow("a column missing") << lacking << false << "mnf_doc.doc.b_closed";
    }
    void installRefusals()
    {
        QFETCH(TargetFacts, facts);
        QFETCH(bool, withStandIns);
        QFETCH(QString, reason);
        const std::optional<QString> refusal = install_check::refusal(facts, withStandIns);
        if (reason.isEmpty()) {
            QVERIFY2(!refusal, qPrintable(refusal.value_or(QString())));
            return;
        }
        QVERIFY(refusal);
        QVERIFY2(refusal->contains(reason), qPrintable(*refusal));
    }

    void missingObjects_data()
    {
        QTest::addColumn<QStringList>("domainsGone");
        QTest::addColumn<QStringList>("tablesGone");
        QTest::addColumn<QStringList>("columnsGone");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("all there")
            << QStringList{} << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("a domain") << QStringList{"public.t_float"} << QStringList{} << QStringList{}
                                  << QStringList{"домен public.t_float"};
        QTest::newRow("a column") << QStringList{} << QStringList{}
                                  << QStringList{"mnf_doc.doc.b_closed"}
                                  << QStringList{"столбец mnf_doc.doc.b_closed"};
        // A missing table's columns are not listed one by one.
        QTest::newRow("a table") << QStringList{} << QStringList{"cmn_gds_and_srv.gds_attr"}
                                 << QStringList{"cmn_gds_and_srv.gds_attr.f_mass"}
                                 << QStringList{"таблица cmn_gds_and_srv.gds_attr"};
    }
    void missingObjects()
    {
        QFETCH(QStringList, domainsGone);
        QFETCH(QStringList, tablesGone);
        QFETCH(QStringList, columnsGone);
        ExistingObjects existing = everythingRequired();
        // remove returns true only for a name that was there, so a misspelt row fails instead of
        // passing with nothing removed.
        for (const QString& name : domainsGone)
            QVERIFY(existing.domains.remove(name));
        for (const QString& name : tablesGone)
            QVERIFY(existing.tables.remove(name));
        for (const QString& name : columnsGone)
            QVERIFY(existing.columns.remove(name));
        QTEST(required_objects::missing(existing), "named");
    }

    void quoting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "sys"
                               << "\"sys\""
                               << "'sys'";
        // Identifiers double the double quote, literals double the single quote, and the other
        // quote passes through: a"b'c gives "a""b'c" and 'a"b''c'.
        QTest::newRow("quotes") << "a\"b'c"
                                << "\"a\"\"b'c\""
                                << "'a\"b''c'";
        QTest::newRow("Cyrillic") << "цех"
                                  << "\"цех\""
                                  << "'цех'";
    }
    void quoting()
    {
        QFETCH(QString, value);
        QTEST(sql_text::quoteIdentifier(value), "identifier");
        QTEST(sql_text::quoteLiteral(value), "literal");
    }

    void installPlanIsOneTransactionAfterTheDatabase()
    {
        SqlFiles files{"/x", threeSteps(), {{"010_other.sql", "create schema other;"}}};
        files.steps[0].text = "CREATE SCHEMA accounts_dep AUTHORIZATION :\"owner\";";
        // A database name with a space and a login with a double quote, so the plan must quote
        // both.
        InstallRequest request{"new db", true, true, "site\"login", "SCRAM-SHA-256$x"};
        const QString text = plan::text(plan::install(files, request), request.database);
        const QStringList order{"\\connect \"postgres\"",
                                "CREATE DATABASE \"new db\"",
                                "\\connect \"new db\"",
                                "BEGIN;",
                                "CREATE ROLE \"site\"\"login\" LOGIN PASSWORD 'SCRAM-SHA-256$x'",
                                "create schema other;",
                                "CREATE TABLE public.piecework_schema_version",
                                "AUTHORIZATION \"site\"\"login\";",
                                "VALUES (1, 'first', 'c1');",
                                "-- шаг 3: third",
                                "VALUES (3, 'third', 'c3');",
                                "COMMIT;"};
        qsizetype at = 0;
        for (const QString& part : order) {
            const qsizetype found = text.indexOf(part, at);
            QVERIFY2(found >= 0, qPrintable(part + "\n---\n" + text));
            at = found + part.size();
        }
        QCOMPARE(text.count("BEGIN;"), 1);
        QVERIFY(!text.contains(":\"owner\""));

        request.createDatabase = false;
        request.withStandIns = false;
        // With an empty verifier the plan creates no role.
        request.builtinPasswordVerifier.clear();
        const QString intoExisting = plan::text(plan::install(files, request), request.database);
        QVERIFY(!intoExisting.contains("CREATE DATABASE"));
        QVERIFY(!intoExisting.contains("CREATE ROLE"));
        QVERIFY(!intoExisting.contains("create schema other;"));
        // Without CREATE DATABASE the plan opens straight on the target database.
        QVERIFY(intoExisting.startsWith("\\connect \"new db\"\n"));
    }

    void upgradePlanIsOneGuardedTransactionPerStep()
    {
        // Steps 2 and 3, as for a database at version 1.
        const QList<Step> steps = threeSteps().mid(1);
        const QString text = plan::text(plan::upgrade(steps, "sys"), "db");
        QCOMPARE(text.count("BEGIN;"), 2);
        QCOMPARE(text.count("COMMIT;"), 2);
        const qsizetype second = text.indexOf("-- шаг 2: second");
        const qsizetype third = text.indexOf("-- шаг 3: third");
        QVERIFY(second > 0 && third > second);
        // Each transaction checks, under the lock, the version it starts from.
        QVERIFY(text.lastIndexOf("<> 1 THEN", second) > text.lastIndexOf("BEGIN;", second));
        QVERIFY(text.lastIndexOf("<> 2 THEN", third) > text.lastIndexOf("BEGIN;", third));
        // The first transaction commits before step 3 begins, so step 2 stays applied if step 3
        // fails.
        QVERIFY(text.indexOf("COMMIT;") < third);
    }
};

QTEST_GUILESS_MAIN(TestDbToolRules)
#include "tst_DbToolRules.moc"
