/*
 * Tests how the command line is sorted into None, Version or Help before anything else runs, and
 * the text printed for each. Arguments pass through a real argc/argv, encoded as UTF-8, with the
 * program name first.
 */
#include "app/EarlyRequest.h"

#include <QTest>

#include <vector>

class tst_EarlyRequest : public QObject {
    Q_OBJECT
private slots:
    void request_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("expected");
        // The enum goes through int because the data column is int.
        const int none = int(EarlyRequest::None);
        QTest::newRow("no arguments") << QStringList{} << none;
        QTest::newRow("version") << QStringList{"--version"} << int(EarlyRequest::Version);
        QTest::newRow("help") << QStringList{"--help"} << int(EarlyRequest::Help);
        QTest::newRow("short help") << QStringList{"-h"} << int(EarlyRequest::Help);
        // A server and a database keep their meaning, whatever they are called.
        QTest::newRow("server and database") << QStringList{"--version", "db"} << none;
        QTest::newRow("one server argument") << QStringList{"srv"} << none;
        // Only the whole word counts.
        QTest::newRow("no prefix match") << QStringList{"--versions"} << none;
    }
    void request()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, expected);
        // The vector of bytes owns the text that argv points into. It is filled completely before
        // any pointer is taken, and it outlives the call.
        std::vector<QByteArray> storage{"piecework"};
        for (const QString& argument : arguments)
            storage.push_back(argument.toUtf8());
        std::vector<const char*> argv;
        for (const QByteArray& argument : storage)
            argv.push_back(argument.constData());
        QCOMPARE(int(earlyRequest(int(argv.size()), argv.data())), expected);
    }

    void versionTextNamesReleaseAndBuild()
    {
        // Release "1.2.3" and build "20261213.3600" give one line: the name, the release and the
        // build in brackets.
        QCOMPARE(earlyRequestText(EarlyRequest::Version, "1.2.3", "20261213.3600"),
                 QStringLiteral("piecework 1.2.3 (сборка 20261213.3600)\n"));
        QVERIFY(earlyRequestText(EarlyRequest::Help, "1.2.3", "x").startsWith("Использование"));
        QVERIFY(earlyRequestText(EarlyRequest::None, "1.2.3", "x").isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_EarlyRequest)
#include "tst_EarlyRequest.moc"
