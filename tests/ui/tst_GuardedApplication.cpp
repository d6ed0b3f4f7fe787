/*
 * Checks that an exception thrown inside a Qt event handler, where no caller can catch it, is
 * caught by GuardedApplication's event dispatch and passed to the ErrorGuard. The guard shows it
 * through the scripted message sink and appends it to the ErrorLog, and the window stays usable
 * afterwards. The tests also pin down the log format: tab-separated time, window name and text,
 * one entry per error. A log that cannot be written must still let the error be shown. main builds
 * a GuardedApplication rather than a plain one, so the cast in the first test holds.
 */
#include "ScriptedMessages.h"
#include "core/ErrorGuard.h"
#include "core/ErrorLog.h"
#include "db/DatabaseError.h"
#include "ui/GuardedApplication.h"

#include <QDialog>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A Qt virtual override that fails, as a grid committing a cell can.
class FailingWidget : public QWidget {
protected:
    void mousePressEvent(QMouseEvent*) override
    {
        throw db::DatabaseError(QStringLiteral("ERROR: permission denied for table norm"));
    }
};

} // namespace

// The application's event dispatch is the last stop for an error that
// escaped every handler: it reaches the error display and the program runs on.
class TestGuardedApplication : public QObject {
    Q_OBJECT
private slots:
    void errorFromAVirtualOverrideReachesTheErrorDisplay()
    {
        ScriptedMessages messages;
        ErrorGuard guard(messages);
        QTemporaryDir folder;
        ErrorLog log(folder.filePath("state/errors.log"));
        guard.setLog(&log);
        guard.setWindowNamer([] { return QStringLiteral("TForm31 «Нормы»"); });
        // Valid only because main constructs a GuardedApplication, so the downcast of the running
        // instance is sound.
        auto& app = static_cast<GuardedApplication&>(*QCoreApplication::instance());
        app.setErrorGuard(&guard);

        QDialog window;
        auto* failing = new FailingWidget;
        failing->setParent(&window);
        failing->resize(50, 50);
        window.show();
        // Two clicks show that dispatch carries on after the first error, and that the second
        // error is caught and recorded as well.
        QTest::mouseClick(failing, Qt::LeftButton);
        QTest::mouseClick(failing, Qt::LeftButton);

        QCOMPARE(messages.errors.size(), 2);
        QCOMPARE(messages.errors[0].title, QStringLiteral("Ошибка"));
        QCOMPARE(messages.errors[0].text,
                 QStringLiteral("ERROR: permission denied for table norm"));
        // Hiding the window after the errors confirms it still responds normally.
        window.hide(); // the window is still whole
        QVERIFY(!window.isVisible());

        QFile file(log.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines =
            QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // One log line per click, so two errors give exactly two lines.
        QCOMPARE(lines.size(), 2);
        const QStringList fields = lines[0].split(u'\t');
        QCOMPARE(fields.size(), 3);
        QVERIFY(QDateTime::fromString(fields[0], "yyyy-MM-dd HH:mm:ss").isValid());
        QCOMPARE(fields[1], QStringLiteral("TForm31 «Нормы»"));
        QCOMPARE(fields[2], QStringLiteral("ERROR: permission denied for table norm"));
        // The guard is a local that dies when this test ends, so the application must drop its
        // pointer before then.
        app.setErrorGuard(nullptr);
    }

    void multiLineErrorsStayOneEntry()
    {
        QTemporaryDir folder;
        ErrorLog log(folder.filePath("errors.log"));
        // An empty window name is written as "-". Each embedded newline is followed by four
        // spaces, so the continuation stays inside the same entry.
        log.write(QDateTime(QDate(2026, 12, 1), QTime(9, 30)), {},
                  QStringLiteral("Связь потеряна\nserver closed the connection"));
        QFile file(log.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(QString::fromUtf8(file.readAll()),
                 QStringLiteral("2026-12-01 09:30:00\t-\tСвязь потеряна\n    server closed the "
                                "connection\n"));
    }

    void logThatCannotBeWrittenHidesNothing()
    {
        ScriptedMessages messages;
        ErrorGuard guard(messages);
        // No directory can be created under /proc, so every write to this log fails.
        ErrorLog log(QStringLiteral("/proc/no-such-place/errors.log"));
        guard.setLog(&log);
        // run returns false when the action throws, and the error is still shown exactly once even
        // though logging it failed.
        QVERIFY(!guard.run([] { throw db::DatabaseError(QStringLiteral("отказ")); }));
        QCOMPARE(messages.errors.size(), 1);
    }
};

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    TestGuardedApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_GuardedApplication.moc"
