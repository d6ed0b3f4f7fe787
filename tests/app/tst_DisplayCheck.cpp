/*
 * Checks how the program decides whether a graphical display is there, in two ways. One test
 * passes platform names and display values straight to graphicalDisplayFound. The other starts the
 * built program with every display variable removed. It then compares the program's exit status,
 * its exit code, the exact text on standard error and the empty standard output. The program is
 * pointed at a settings file in a temporary folder, and that file must not appear afterwards.
 */
#include "app/DisplayCheck.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestDisplayCheck : public QObject {
    Q_OBJECT
private slots:
    // Each row has four columns: the QT_QPA_PLATFORM value, the X11 display, the Wayland display
    // and whether a usable display counts as found. An empty platform accepts either display.
    void displayOfTheNamedPlatform_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("x11");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<bool>("found");
        QTest::newRow("none named, no display") << ""
                                                << ""
                                                << "" << false;
        QTest::newRow("none named, X11") << ""
                                         << ":0"
                                         << "" << true;
        QTest::newRow("none named, Wayland") << ""
                                             << ""
                                             << "wayland-0" << true;
        // A named platform needs its own display. Here a Wayland display alone does not stand in
        // for X11, so the answer is false.
        QTest::newRow("X11 named without its display") << "xcb"
                                                       << ""
                                                       << "wayland-0" << false;
        // Text after the colon is options to the platform and does not change which display it
        // needs: xcb with ":1" is found.
        QTest::newRow("X11 named with options") << "xcb:nomitshm"
                                                << ":1"
                                                << "" << true;
        QTest::newRow("Wayland named without its display") << "wayland"
                                                           << ":0"
                                                           << "" << false;
        // A semicolon list is found when a later entry's display exists, even though the first
        // entry's display is missing.
        QTest::newRow("Wayland, then X11") << "wayland;xcb"
                                           << ":0"
                                           << "" << true;
        QTest::newRow("Wayland's EGL variant") << "wayland-egl"
                                               << ""
                                               << "wayland-1" << true;
        // Platforms that draw without a display server count as found with both display values
        // empty.
        QTest::newRow("offscreen needs none") << "offscreen"
                                              << ""
                                              << "" << true;
        QTest::newRow("framebuffer needs none") << "linuxfb"
                                                << ""
                                                << "" << true;
    }
    void displayOfTheNamedPlatform()
    {
        QFETCH(QString, platform);
        QFETCH(QString, x11);
        QFETCH(QString, wayland);
        QFETCH(bool, found);
        QCOMPARE(graphicalDisplayFound(platform, x11, wayland), found);
    }

    // Started without a display, the program says so in words and ends with
    // 1, instead of Qt's abort and its advice to reinstall.
    void programWithoutDisplaySaysSoAndEnds_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::newRow("no platform named") << QString();
        QTest::newRow("X11 named") << "xcb";
    }
    void programWithoutDisplaySaysSoAndEnds()
    {
        QFETCH(QString, platform);
        // The folder is removed when the test ends. It only gives the child a settings path that
        // the test can check afterwards.
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // All three come from the test's own session. Left in place, a desktop would hand the
        // child a display, and it would start normally instead of failing.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        // A null platform, as in the first row, leaves the variable unset rather than set to an
        // empty value.
        if (!platform.isNull())
            environment.insert("QT_QPA_PLATFORM", platform);
        // Nothing of the user's settings, should the program get that far.
        environment.insert("PIECEWORK_CONFIG", home.filePath("piecework.ini"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(PIECEWORK_PROGRAM, {});
        // Twenty seconds at most, so a program that hangs fails the test instead of blocking it.
        QVERIFY(program.waitForFinished(20000));
        // A normal exit rules out Qt's abort, which would end as a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
                 QStringLiteral(
                     "piecework: программе нужен графический дисплей (X11 или Wayland), а он "
                     "не найден. Запустите программу в графическом сеансе рабочего стола.\n"));
        QVERIFY(program.readAllStandardOutput().isEmpty());
        QVERIFY(!QFile::exists(home.filePath("piecework.ini")));
    }
};

// No application with widgets is created, so this test itself runs without a display.
QTEST_GUILESS_MAIN(TestDisplayCheck)
#include "tst_DisplayCheck.moc"
