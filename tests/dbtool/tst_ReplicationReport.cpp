/*
 * Tests the replication report and the backup manifest on facts built in memory rather than read
 * from a server. The standby and primary helpers assemble a primary with chosen standbys, and
 * smallManifest gives a two-table manifest. A data-driven test requires a warning exactly when a
 * synchronous standby is named, commits wait, and no connected standby is synchronous or a quorum
 * member. Other tests compare exact report lines, a JSON round trip of the manifest, and the
 * ordered list of named differences.
 */
#include "dbtool/BackupManifest.h"
#include "dbtool/ReplicationReport.h"

#include <QtTest>

// Needed so QTest::addColumn and QFETCH can carry ReplicationFacts through a data row.
Q_DECLARE_METATYPE(ReplicationFacts)

namespace {

StandbyFacts standby(const QString& name, const QString& syncState)
{
    return {name, QStringLiteral("10.0.0.2"), QStringLiteral("streaming"), syncState, 0, 0.0};
}

// Only server, the two settings and the standbys are set; the rest stay at their defaults, which
// the tests expect to be described as a primary ("основной").
ReplicationFacts primary(const QString& syncNames, QList<StandbyFacts> standbys,
                         const QString& syncCommit = QStringLiteral("on"))
{
    ReplicationFacts facts;
    facts.server = QStringLiteral("db1");
    facts.synchronousStandbyNames = syncNames;
    facts.synchronousCommit = syncCommit;
    facts.standbys = std::move(standbys);
    return facts;
}

BackupManifest smallManifest()
{
    BackupManifest manifest;
    manifest.database = QStringLiteral("vesna_dev");
    manifest.schemaStep = 9;
    manifest.settings = QStringLiteral("DateStyle=ISO, DMY;search_path=accounts_dep, public");
    manifest.tables = {{QStringLiteral("accounts_dep.smena"), 3, QStringLiteral("aaa")},
                       {QStringLiteral("piecework_audit.history"), 5, QStringLiteral("bbb")}};
    manifest.recordsQuantity = QStringLiteral("22.5");
    manifest.recordsMoney = QStringLiteral("202.00");
    manifest.archiveSize = 1234;
    manifest.archiveSha256 = QStringLiteral("ff");
    return manifest;
}

} // namespace

// The words of replication status and of a backup's comparison, from facts
// given here rather than read from a server.
class TestReplicationReport : public QObject {
    Q_OBJECT
private slots:
    // Commits hang exactly when a synchronous standby is asked for and none
    // is connected as one: that, and only that, is the warning.
    void aMissingSynchronousStandbyIsSaid_data()
    {
        QTest::addColumn<ReplicationFacts>("facts");
        QTest::addColumn<bool>("warned");
        QTest::newRow("no synchronous standby asked for") << primary("", {}) << false;
        QTest::newRow("asked for, none connected") << primary("standby1", {}) << true;
        QTest::newRow("asked for, connected as synchronous")
            << primary("standby1", {standby("standby1", "sync")}) << false;
        QTest::newRow("asked for, only an asynchronous one connected")
            << primary("standby1", {standby("other", "async")}) << true;
        // Under FIRST 1 a standby merely "potential" is not yet synchronous, so commits still wait
        // and the warning is due.
        QTest::newRow("asked for, a potential one only")
            << primary("FIRST 1 (a, b)", {standby("b", "potential")}) << true;
        // Under ANY 1 a "quorum" standby satisfies the wait, so no warning.
        QTest::newRow("a quorum member counts")
            << primary("ANY 1 (a, b)", {standby("a", "quorum")}) << false;
        // With synchronous_commit = local commits do not wait for any standby, so the named
        // standby does not matter.
        QTest::newRow("asked for, but commits do not wait")
            << primary("standby1", {}, QStringLiteral("local")) << false;
        // A promoted standby that kept the setting waits the same way.
        ReplicationFacts promoted = primary("standby1", {});
        // Only the name changes, so the facts still describe a primary naming a standby that is
        // not connected.
        promoted.server = QStringLiteral("db2");
        QTest::newRow("a promoted standby with the inherited setting") << promoted << true;
    }
    void aMissingSynchronousStandbyIsSaid()
    {
        QFETCH(ReplicationFacts, facts);
        QFETCH(bool, warned);
        const ReplicationReport report = replication_report::describe(facts);
        // Only whether any warning exists is compared, not how many.
        QCOMPARE(!report.warnings.isEmpty(), warned);
        if (warned)
            QVERIFY(
                report.warnings.first().contains("ALTER SYSTEM RESET synchronous_standby_names"));
        // The first line names the server's role whether or not there is a warning.
        QVERIFY(report.lines.first().contains("основной"));
    }

    void aStandbyTellsWhatItApplied()
    {
        ReplicationFacts facts;
        facts.server = QStringLiteral("db2");
        facts.inRecovery = true;
        facts.receiverStatus = QStringLiteral("streaming");
        facts.receiverSource = QStringLiteral("db1:5432");
        facts.replayBehindBytes = 0;
        // A quarter second is shown with three decimals, as "0.250 с.".
        facts.replayBehindSeconds = 0.25;
        ReplicationReport report = replication_report::describe(facts);
        QCOMPARE(report.lines, (QStringList{"Сервер db2 — резервный (только чтение).",
                                            "Получает журнал от db1:5432: streaming.",
                                            "Применено: отставание 0 байт, 0.250 с."}));
        QVERIFY(report.warnings.isEmpty());
        // A standby with no receiver status gets exactly one warning.
        facts.receiverStatus.clear();
        report = replication_report::describe(facts);
        QCOMPARE(report.warnings.size(), 1);
    }

    void aPrimaryListsItsStandbys()
    {
        const ReplicationReport report = replication_report::describe(
            primary("standby1", {standby("standby1", "sync"), standby("far", "async")}));
        // contains is used, so the order of the standby lines is not fixed here.
        QVERIFY(report.lines.contains(
            "Резервный standby1 (10.0.0.2): streaming, синхронный, отставание 0 байт, 0.000 с."));
        QVERIFY(report.lines.contains(
            "Резервный far (10.0.0.2): streaming, асинхронный, отставание 0 байт, 0.000 с."));
    }

    void aManifestReadsBackAsWritten()
    {
        const BackupManifest manifest = smallManifest();
        const BackupManifest read = backup_manifest::fromJson(backup_manifest::toJson(manifest));
        QCOMPARE(read.database, manifest.database);
        QCOMPARE(read.settings, manifest.settings);
        QCOMPARE(read.tables.size(), 2);
        QCOMPARE(read.tables[1].rows, 5);
        QCOMPARE(read.archiveSize, 1234);
        QVERIFY(backup_manifest::differences(manifest, read).isEmpty());
        // A document of another format yields a manifest with an empty database name.
        QVERIFY(backup_manifest::fromJson("{\"format\": \"other\"}").database.isEmpty());
    }

    void everyDifferenceIsNamed()
    {
        const BackupManifest expected = smallManifest();
        BackupManifest actual = smallManifest();
        actual.tables[0].checksum = QStringLiteral("zzz");
        actual.tables.removeLast();
        actual.tables.append({QStringLiteral("public.extra"), 1, QStringLiteral("c")});
        actual.recordsQuantity = QStringLiteral("22.4");
        actual.settings.clear();
        // The second argument's value comes first and the first's follows "в копии": settings ""
        // against the full string, 22.4 against 22.5. Settings come first, then each table of the
        // copy in its order (changed checksum, then missing), then extra tables, then the
        // quantity; money is equal and is not listed.
        QCOMPARE(backup_manifest::differences(expected, actual),
                 (QStringList{"настройки базы «», в копии «DateStyle=ISO, DMY;search_path="
                              "accounts_dep, public»",
                              "accounts_dep.smena: строки отличаются от копии (контрольная сумма)",
                              "нет таблицы piecework_audit.history", "лишняя таблица public.extra",
                              "количество по записям выработки 22.4, в копии 22.5"}));
    }
};

// Runs the tests under a core application, with no windows.
QTEST_GUILESS_MAIN(TestReplicationReport)
#include "tst_ReplicationReport.moc"
