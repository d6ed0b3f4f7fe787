// Opens the report window on the demo database, presses "Диаграмма" over the
// previous month, or from FROM to TO (dd.MM.yyyy), and saves a picture of the
// chart window.
//   piecework_chart_screenshot SERVER FILE [FROM TO]
#include "chart/OutputChartWindow.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/MessageService.h"
#include "core/ProgramLifetime.h"
#include "db/ConnectionString.h"
#include "reports/ReportWindow.h"
#include "ui/RussianTexts.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <cstdio>

namespace {

// Prints messages to stderr and counts errors, so main fails when any error was shown; both
// questions answer no.
class PrintedMessages : public MessageService {
public:
    void showError(const QString& text, const QString& title) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        ++errors;
    }
    void showNote(const QString& text, const QString& title) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    }
    bool askDelete(const QString&) override { return false; }
    bool askQuestion(const QString&, const QString&) override { return false; }

    int errors = 0;
};

// Gives ProgramLifetime a termination handler that does nothing.
class NoLifetime : public ProgramLifetime {
protected:
    void onTerminate(int) override {}
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Any count other than SERVER FILE or SERVER FILE FROM TO prints the usage and exits with 2.
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: piecework_chart_screenshot SERVER FILE [FROM TO]\n");
        return 2;
    }
    installRussianTexts(app);
    const QString server = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);

    PrintedMessages messages;
    SystemClock clock;
    NoLifetime lifetime;
    DataModule data(messages);
    AppContext context{data, messages, clock, lifetime, AppConfig{}, BuildStamp{}};
    // Exits with 1 when the guard reports that setting or opening the connection failed.
    if (!context.guard.run([&] {
            data.ADO_DB.setConnectionString(
                db::buildConnectionString(db::builtInConnection(server)));
            data.ADO_DB.open();
        }))
        return 1;

    ReportWindow reports(context);
    reports.prepare();
    if (argc == 5) {
        const QString format = QStringLiteral("dd.MM.yyyy");
        reports.DTPicker1->setDate(QDate::fromString(QString::fromLocal8Bit(argv[3]), format));
        reports.DTPicker2->setDate(QDate::fromString(QString::fromLocal8Bit(argv[4]), format));
    }
    bool saved = false;
    // The chart window comes here instead of being shown normally; it is sized, shown and given
    // one round of events so it is painted before grab takes the picture.
    reports.setShowChart([&](OutputChartWindow& window) {
        window.resize(1200, 940);
        window.show();
        QApplication::processEvents();
        saved = window.grab().save(file, "PNG");
    });
    reports.Button8->click();
    // Fails when no picture was saved or any error message was shown, even if a picture was
    // written.
    if (!saved || messages.errors > 0) {
        std::fprintf(stderr, "no picture written to %s\n", qPrintable(file));
        return 1;
    }
    std::printf("%s\n", qPrintable(file));
    return 0;
}
