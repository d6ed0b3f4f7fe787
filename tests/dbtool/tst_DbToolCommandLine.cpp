/*
 * Checks two things that need no server. The first is which SQL folder the tool picks: the one
 * given, else a share/piecework folder beside the binary's parent, else the source folder. The
 * second is how command_line::parse turns arguments and environment into options, or into a stop
 * with an exit code. The parse cases run through one table; each row expects either parsed options
 * or the code the tool stops with.
 */
#include "dbtool/CommandLine.h"
#include "dbtool/SqlFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// What piecework-db makes of its command line and environment, and where it
// looks for its SQL.
class TestDbToolCommandLine : public QObject {
    Q_OBJECT
private slots:
    void sqlFolderChoice()
    {
        QTemporaryDir root;
        // bin is root/usr/bin, so with no folder given the one looked for is
        // root/usr/share/piecework. Until it exists, the source folder is the answer.
        const QString bin = root.filePath("usr/bin");
        QDir().mkpath(bin);
        QCOMPARE(sql_files::chooseFolder("/given", bin, "/src/db"), QStringLiteral("/given"));
        QCOMPARE(sql_files::chooseFolder("", bin, "/src/db"), QStringLiteral("/src/db"));
        QDir().mkpath(root.filePath("usr/share/piecework"));
        QCOMPARE(sql_files::chooseFolder("", bin, "/src/db"), root.filePath("usr/share/piecework"));
    }

    void commandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("stop"); // -1: parsed
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("password");
        const QStringList none;
        // Unset options fall back to database vesna_dev, no host and no built-in password.
        QTest::newRow("defaults") << QStringList{"status"} << none << -1 << "status"
                                  << "vesna_dev"
                                  << ""
                                  << "";
        QTest::newRow("PGDATABASE")
            << QStringList{"status"} << QStringList{"PGDATABASE=site"} << -1 << "status"
            << "site"
            << ""
            << "";
        QTest::newRow("-d over PGDATABASE") << QStringList{"upgrade", "-d", "other"}
                                            << QStringList{"PGDATABASE=site"} << -1 << "upgrade"
                                            << "other"
                                            << ""
                                            << "";
        QTest::newRow("-h is the host")
            << QStringList{"-h", "/run/pg", "status"} << none << -1 << "status"
            << "vesna_dev"
            << "/run/pg"
            << "";
        // A relative socket folder is made absolute against the current directory.
        QTest::newRow("a relative socket folder")
            << QStringList{"status", "--host", "run/pg"} << none << -1 << "status"
            << "vesna_dev" << QDir::current().filePath("run/pg") << "";
        QTest::newRow("password from the environment")
            << QStringList{"install"} << QStringList{"PIECEWORK_BUILTIN_PASSWORD=env"} << -1
            << "install"
            << "vesna_dev"
            << ""
            << "env";
        QTest::newRow("password option over the environment")
            << QStringList{"install", "--builtin-password", "opt"}
            << QStringList{"PIECEWORK_BUILTIN_PASSWORD=env"} << -1 << "install"
            << "vesna_dev"
            << ""
            << "opt";
        // --help stops with 0; every refused command line in the rows below stops with 2.
        QTest::newRow("help") << QStringList{"--help"} << none << 0 << ""
                              << ""
                              << ""
                              << "";
        QTest::newRow("no command") << QStringList{} << none << 2 << ""
                                    << ""
                                    << ""
                                    << "";
        QTest::newRow("unknown command") << QStringList{"drop"} << none << 2 << ""
                                         << ""
                                         << ""
                                         << "";
        QTest::newRow("status takes no dry run")
            << QStringList{"status", "--dry-run"} << none << 2 << ""
            << ""
            << ""
            << "";
        QTest::newRow("upgrade makes no stand-ins")
            << QStringList{"upgrade", "--with-stand-ins"} << none << 2 << ""
            << ""
            << ""
            << "";
        QTest::newRow("a word too many") << QStringList{"status", "now"} << none << 2 << ""
                                         << ""
                                         << ""
                                         << "";
        // A password given outright as empty is refused rather than taken as unset.
        QTest::newRow("an empty password")
            << QStringList{"install", "--builtin-password", ""} << none << 2 << ""
            << ""
            << ""
            << "";
    }
    void commandLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(int, stop);
        QProcessEnvironment env;
        // Each pair splits at its first '=' only, so a value may itself hold '='.
        for (const QString& pair : environment)
            env.insert(pair.section('=', 0, 0), pair.section('=', 1));
        // parse takes the list as the program receives it, with the program name first.
        arguments.prepend("piecework-db");
        // /nowhere/bin has no share folder beside it, so the SQL folder falls back to /src/db,
        // which every parsed row checks.
        const auto parsed = command_line::parse(arguments, env, {"/nowhere/bin", "/src/db"});
        if (stop >= 0) {
            QVERIFY(std::holds_alternative<CommandLineStop>(parsed));
            QCOMPARE(int(std::get<CommandLineStop>(parsed).code), stop);
            return;
        }
        // A refusal in a row meant to parse fails with the tool's own text rather than a bare
        // variant mismatch.
        if (const auto* refused = std::get_if<CommandLineStop>(&parsed))
            QFAIL(qPrintable(refused->text));
        const ToolOptions& options = std::get<ToolOptions>(parsed);
        QTEST(options.command, "command");
        QTEST(options.connection.database, "database");
        QTEST(options.connection.host, "host");
        QTEST(options.builtinPassword, "password");
        // No row sets a login, so every parsed row must keep sys.
        QCOMPARE(options.builtinLogin, QStringLiteral("sys"));
        QCOMPARE(options.sqlFolder, QStringLiteral("/src/db"));
    }
};

QTEST_GUILESS_MAIN(TestDbToolCommandLine)
#include "tst_DbToolCommandLine.moc"
