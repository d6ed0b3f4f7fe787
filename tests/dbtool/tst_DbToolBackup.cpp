#include "TestDatabase.h"
#include "ToolServer.h"
#include "dbtool/BackupManifest.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace tool_server;

namespace {

// Databases this test makes. cleanupTestCase drops them, and initTestCase drops them first, so
// leftovers from an earlier run do not block install or restore.
const QString source = QStringLiteral("pwbk_source");
const QString copy = QStringLiteral("pwbk_copy");
const QString busy = QStringLiteral("pwbk_busy");
const QString busyCopy = QStringLiteral("pwbk_busy_copy");

// The rows of every workshop table, the history and the version table.
QString contents(const QString& database)
{
    // Every row comes back as one sorted text, so two databases compare with a single string
    // equality whatever order their rows arrive in. The version rows carry their checksum, so a
    // restore that lost or changed a step shows up.
    return scalar(
        database,
        "select string_agg(t, E'\\n' order by t) from ("
        "select 'smena ' || s::text as t from accounts_dep.smena s union all "
        "select 'norm ' || n::text from accounts_dep.norm n union all "
        "select 'history ' || h.action || ' ' || h.object || ' ' || h.new_values::text "
        "from piecework_audit.history h union all "
        "select 'closed ' || c.year || '.' || c.month from piecework_audit.closed_month c "
        "union all select 'step ' || v.step || ' ' || v.checksum from "
        "public.piecework_schema_version v) x");
}

// Counted after each verify, whether it passed or was refused: any database still matching
// piecework_verify_ fails the test.
QString verifyDatabasesLeft()
{
    return scalar("postgres",
                  "select count(*) from pg_database where datname like 'piecework_verify_%'");
}

void writeRecords(const QString& database)
{
    // Three shift records on one operation. Quantities 12 + 3.5 + 7 = 22.5, and money 7.5·12 +
    // 7.5·3.5 + 12.25·7 = 90 + 26.25 + 85.75 = 202.00, the totals the manifest must show. February
    // 2024 is closed, so the closed-month table has a row too.
    exec(database,
         "insert into accounts_dep.vid_oper (id, vid) values (1, 'Резка');"
         "insert into accounts_dep.izdel (id, marka) values (1, 'КП-120');"
         "insert into accounts_dep.oper (id, vid, i_id, cena, cena_new) values (1, 1, 1, 7.5, "
         "7.5);"
         "insert into accounts_dep.smena (w_id, i_id, o_id, cena, kol_vo, data, smena, time) "
         "values (101, 1, 1, 7.5, 12, '2024-03-04', 1, 8), (102, 1, 1, 7.5, 3.5, '2024-03-05', 2, "
         "4), (103, 1, 1, 12.25, 7, '2024-02-10', 1, 8);"
         "select piecework_audit.close_month(2024, 2)");
}

} // namespace

// piecework-db backup, restore and verify on the test server: what a backup
// holds comes back whole, and a damaged or refused one changes nothing.
class TestDbToolBackup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Without this drop, a database left by an earlier run would already be there when install
        // runs.
        cleanupTestCase();
        QVERIFY(m_folder.isValid());
        const Outcome made = tool({"install", "--with-stand-ins", "-d", source});
        QVERIFY2(made.code == 0, qPrintable(made.err));
        writeRecords(source);
    }
    void cleanupTestCase()
    {
        for (const QString& database : {source, copy, busy, busyCopy, QStringLiteral("pwbk_full")})
            dropDatabase(database);
    }

    void aBackupRestoresWhole()
    {
        const QString archive = m_folder.filePath("source.dump");
        const Outcome backedUp = tool({"backup", archive, "-d", source});
        QVERIFY2(backedUp.code == 0, qPrintable(backedUp.err));
        QVERIFY2(backedUp.out.contains("Копия базы pwbk_source готова"), qPrintable(backedUp.out));
        QVERIFY(backedUp.err.contains("Опись: таблица 1 из"));
        QFile manifestFile(archive + ".manifest.json");
        QVERIFY(manifestFile.open(QIODevice::ReadOnly));
        // The manifest lies beside the archive, under the archive's name with .manifest.json
        // added.
        const BackupManifest manifest = backup_manifest::fromJson(manifestFile.readAll());
        QCOMPARE(manifest.database, source);
        QCOMPARE(manifest.schemaStep, shippedLatestStep());
        // These are the sums worked out in writeRecords, compared as text so that their formatting
        // counts too.
        QCOMPARE(manifest.recordsQuantity, QStringLiteral("22.5"));
        QCOMPARE(manifest.recordsMoney, QStringLiteral("202.00"));
        QVERIFY(
            std::any_of(manifest.tables.cbegin(), manifest.tables.cend(), [](const TableSum& t) {
                return t.name == "accounts_dep.smena" && t.rows == 3;
            }));

        const Outcome restored = tool({"restore", archive, "--to", copy});
        QVERIFY2(restored.code == 0, qPrintable(restored.err));
        QVERIFY2(restored.out.contains("База pwbk_copy совпадает с копией"),
                 qPrintable(restored.out));
        SAME_SCHEMA(schema(copy), schema(source));
        QCOMPARE(contents(copy), contents(source));

        const Outcome verified = tool({"verify", archive});
        QVERIFY2(verified.code == 0, qPrintable(verified.err));
        QCOMPARE(verifyDatabasesLeft(), QStringLiteral("0"));
    }

    // A restore goes only into a new or empty database.
    void aRestoreIntoADatabaseWithDataIsRefused()
    {
        const QString archive = m_folder.filePath("refused.dump");
        QCOMPARE(tool({"backup", archive, "-d", source}).code, 0);
        const QString before = contents(source);
        // The restore targets the very database that was backed up. It holds rows, so the tool
        // must stop with 3 before touching it, which the unchanged contents confirm.
        const Outcome refused = tool({"restore", archive, "--to", source});
        QCOMPARE(refused.code, 3);
        QVERIFY2(refused.err.contains("База pwbk_source не пуста"), qPrintable(refused.err));
        QCOMPARE(contents(source), before);
    }

    void aDamagedArchiveIsRefusedInWords_data()
    {
        QTest::addColumn<qint64>("at");
        // at only picks the kind of damage and goes into the file name (damaged-2.dump,
        // damaged-1.dump). Both kinds strike the file at half its size.
        QTest::newRow("a byte in the middle") << qint64(-2);
        QTest::newRow("cut short") << qint64(-1);
    }
    void aDamagedArchiveIsRefusedInWords()
    {
        QFETCH(qint64, at);
        const QString archive = m_folder.filePath(QStringLiteral("damaged%1.dump").arg(at));
        QCOMPARE(tool({"backup", archive, "-d", source}).code, 0);
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (at == -1) {
            QVERIFY(file.resize(file.size() / 2));
        } else {
            QVERIFY(file.seek(file.size() / 2));
            char byte = 0;
            QVERIFY(file.getChar(&byte));
            QVERIFY(file.seek(file.size() / 2));
            // XOR with a nonzero mask always changes the byte, so the archive differs from what
            // the backup wrote in exactly one place.
            QVERIFY(file.putChar(char(byte ^ 0x5a)));
        }
        file.close();
        // Dropped first, so that its absence afterwards shows the refused restore made nothing.
        dropDatabase("pwbk_damaged");
        const Outcome refused = tool({"restore", archive, "--to", "pwbk_damaged"});
        QCOMPARE(refused.code, 3);
        QVERIFY2(refused.err.contains("повреждена"), qPrintable(refused.err));
        QVERIFY(!databaseExists("pwbk_damaged"));
        QCOMPARE(tool({"verify", archive}).code, 3);
        QCOMPARE(verifyDatabasesLeft(), QStringLiteral("0"));
    }

    // A manifest that no longer describes the archive's rows: every table and
    // total that differs is named.
    void aDifferenceFromTheManifestIsNamed()
    {
        const QString archive = m_folder.filePath("edited.dump");
        QCOMPARE(tool({"backup", archive, "-d", source}).code, 0);
        QFile file(archive + ".manifest.json");
        QVERIFY(file.open(QIODevice::ReadOnly));
        BackupManifest manifest = backup_manifest::fromJson(file.readAll());
        file.close();
        // Only the manifest is edited; the archive stays as backed up. Verify must therefore find
        // its rows against the new numbers: 3 rows against 4, and 202.00 against 999.00.
        for (TableSum& table : manifest.tables)
            if (table.name == "accounts_dep.smena")
                table.rows = 4;
        manifest.recordsMoney = "999.00";
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(backup_manifest::toJson(manifest));
        file.close();
        const Outcome verified = tool({"verify", archive});
        // The code is 1 here, not the 3 of a damaged archive: the archive reads, it just does not
        // match.
        QCOMPARE(verified.code, 1);
        QVERIFY2(verified.err.contains("accounts_dep.smena: строк 3, в копии 4"),
                 qPrintable(verified.err));
        QVERIFY2(verified.err.contains("сумма по записям выработки 202.00, в копии 999.00"),
                 qPrintable(verified.err));
        QCOMPARE(verifyDatabasesLeft(), QStringLiteral("0"));
    }

    // Operators go on writing while the backup runs: the archive and its
    // manifest are of one moment, so the restore matches the manifest.
    void aBackupTakenWhileOperatorsWriteRestoresWhole()
    {
        QCOMPARE(tool({"install", "--with-stand-ins", "-d", busy}).code, 0);
        writeRecords(busy);
        // The writer commits each of 5000 rows on its own with a 5 ms pause, so it runs for at
        // least 25 seconds, far longer than the backup. The 300 ms wait lets some rows in first.
        QProcess writer;
        writer.setProgram("psql");
        writer.setArguments({"-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", testdb::host(), "-U",
                             "vesna_admin", "-d", busy, "-c",
                             "do $$ begin for i in 1..5000 loop insert into accounts_dep.smena "
                             "(w_id, i_id, o_id, cena, kol_vo, data, smena, time) values (101, 1, "
                             "1, 7.5, i, '2024-03-06', 1, 1); commit; perform pg_sleep(0.005); "
                             "end loop; end $$"});
        writer.start();
        QVERIFY(writer.waitForStarted());
        QTest::qWait(300);
        const QString archive = m_folder.filePath("busy.dump");
        const Outcome backedUp = tool({"backup", archive, "-d", busy});
        // Read right after the backup ends. If the writer had already stopped, the backup ran on a
        // still database and proves nothing.
        const bool writing = writer.state() == QProcess::Running;
        // Cancels the writer's query before any check can return. A failed backup then does not
        // leave it writing, and waitForFinished does not wait out all 5000 rows.
        exec("postgres", QStringLiteral("select pg_cancel_backend(pid) from pg_stat_activity "
                                        "where datname = '%1'")
                             .arg(busy));
        QVERIFY(writer.waitForFinished(60000));
        QVERIFY2(backedUp.code == 0, qPrintable(backedUp.err));
        QVERIFY2(writing, "the writer finished before the backup did");
        const Outcome restored = tool({"restore", archive, "--to", busyCopy});
        QVERIFY2(restored.code == 0, qPrintable(restored.err));
        const int restoredRows =
            scalar(busyCopy, "select count(*) from accounts_dep.smena").toInt();
        // More than the 3 rows of writeRecords shows the backup caught rows from the writer. Fewer
        // than 3 + 5000 shows it did not wait for the writer to finish.
        QVERIFY(restoredRows > 3);
        QVERIFY(restoredRows < 5003);
    }

private:
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestDbToolBackup)
#include "tst_DbToolBackup.moc"
