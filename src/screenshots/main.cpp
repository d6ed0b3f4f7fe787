// Draws the windows the guides show, offscreen, from the demo database filled
// for the pictures, and saves each as a PNG of a fixed name:
//   piecework_screenshots SERVER FOLDER   the pictures into FOLDER
//   piecework_screenshots --date          the demo's today they need (YYYY-MM-DD),
//                                         for db/demo/seed.sql and pictures.sql
#include "PictureRun.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/MessageService.h"
#include "core/ProgramLifetime.h"
#include "db/ConnectionString.h"
#include "ui/RussianTexts.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QStyleFactory>
#include <cstdio>
#include <cstring>

namespace {

// Every message is printed; an error spoils the run, a note does not.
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

class NoLifetime : public ProgramLifetime {
protected:
    void onTerminate(int) override {}
};

// The same pictures on every machine and run: no display, one style, one
// time zone for the client and the server's session, one language.
void fixSurroundings()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");
    qputenv("PGTZ", "UTC");
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    qunsetenv("QT_STYLE_OVERRIDE");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_FONT_DPI");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--date") == 0) {
        std::printf("%s\n", qPrintable(PictureRun::today().toString(Qt::ISODate)));
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: piecework_screenshots SERVER FOLDER | --date\n");
        return 2;
    }
    fixSurroundings();
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The font scripts/deps installs, named: a desktop with more fonts would
    // otherwise draw the default one with whatever it prefers.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), QApplication::font().pointSize()));
    // A blinking text cursor would be drawn or not by the moment of the grab.
    QApplication::setCursorFlashTime(0);
    QApplication::setEffectEnabled(Qt::UI_General, false);
    installRussianTexts(app);
    const QString server = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }

    PrintedMessages messages;
    ManualClock clock(QDateTime(PictureRun::today(), QTime(10, 30)));
    NoLifetime lifetime;
    DataModule data(messages);
    AppConfig config;
    config.connection = db::builtInConnection(server);
    // The release stamp the login window shows, fixed with the date.
    const BuildStamp stamp{PictureRun::today().year() * 10000 + PictureRun::today().month() * 100 +
                               PictureRun::today().day(),
                           30600};
    AppContext context{data, messages, clock, lifetime, config, stamp};
    if (!context.guard.run([&] {
            data.ADO_DB.setConnectionString(db::buildConnectionString(config.connection));
            data.ADO_DB.open();
        }))
        return 1;

    PictureRun run(context, server, folder);
    const bool drawn = run.run();
    if (!drawn || messages.errors > 0) {
        std::fprintf(stderr, "the pictures in %s are not complete\n", qPrintable(folder));
        return 1;
    }
    for (const QString& name : run.written())
        std::printf("%s\n", qPrintable(QDir(folder).filePath(name)));
    return 0;
}
