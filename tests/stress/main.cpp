// piecework_stress_operator run    --server HOSTS [--ports PORTS] --id K --seconds S
//                                  --dates D,.. --workers C,.. --out DIR [--pause-request FILE]
// piecework_stress_operator report --server HOSTS [--ports PORTS] --from DATE --to DATE
//
// HOSTS is a socket folder, or several servers as the settings name them
// ("127.0.0.1,127.0.0.1" with a port each in PORTS): the operator then works
// on whichever takes writes, as the client does. `run` acts as one operator
// for S seconds and writes its tally to OUT/op-K.stats, its acceptances to
// OUT/op-K.accepted and every save it made to OUT/op-K.saves. With
// --pause-request, once FILE exists, the next save stops before its commit,
// writes the new record's key to OUT/op-K.paused and waits to be killed.
// `report` prints the workers whose report totals differ from the records,
// and their number last.
#include "AcceptanceLog.h"
#include "EditorWrites.h"
#include "Operator.h"
#include "ReportCheck.h"
#include "SaveLog.h"
#include "SharedWorkshop.h"
#include "Tally.h"
#include "core/DataModule.h"
#include "core/MessageService.h"
#include "db/ConnectionString.h"
#include "db/DatabaseError.h"
#include "db/ServerList.h"
#include "records/RecordActions.h"
#include "records/RecordStore.h"
#include "timesheet/TimesheetStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QThread>

#include <cstdio>

namespace {

// What the client would show in message boxes goes to the tally; every
// deletion question is answered yes.
class TallyMessages : public MessageService {
public:
    Tally* tally = nullptr;
    void showError(const QString& text, const QString&) override
    {
        if (tally)
            tally->shown(text);
    }
    void showNote(const QString&, const QString&) override {}
    bool askDelete(const QString&) override { return true; }
    bool askQuestion(const QString&, const QString&) override { return true; }
};

QList<QDate> datesFrom(const QString& list)
{
    QList<QDate> dates;
    for (const QString& text : list.split(u',', Qt::SkipEmptyParts))
        dates.append(QDate::fromString(text, Qt::ISODate));
    return dates;
}

QList<int> numbersFrom(const QString& list)
{
    QList<int> numbers;
    for (const QString& text : list.split(u',', Qt::SkipEmptyParts))
        numbers.append(text.toInt());
    return numbers;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// The built-in account on the servers of --server and --ports.
QString connectionString(const QCommandLineParser& args)
{
    db::ConnectionParams params = db::builtInConnection({});
    const QString ports = args.value(QStringLiteral("ports"));
    db::setServers(params, args.value(QStringLiteral("server")),
                   ports.isEmpty() ? QString::number(db::defaultPort) : ports);
    return db::buildConnectionString(params);
}

int runOperator(const QCommandLineParser& args)
{
    const QString id = args.value(QStringLiteral("id"));
    const QString out = args.value(QStringLiteral("out"));
    TallyMessages messages;
    DataModule data(messages);
    data.ADO_DB.setConnectionString(connectionString(args));
    data.ADO_DB.open();
    const SharedWorkshop shop =
        SharedWorkshop::read(data.ADO_DB, datesFrom(args.value(QStringLiteral("dates"))),
                             numbersFrom(args.value(QStringLiteral("workers"))));

    Tally tally;
    messages.tally = &tally;
    TimesheetStore timesheet(data);
    RecordStore records(data, timesheet);
    RecordActions actions(data, messages, timesheet);
    EditorWrites writes(data, messages);
    AcceptanceLog acceptances(data.ADO_DB,
                              out + QStringLiteral("/op-") + id + QStringLiteral(".accepted"));
    Operator op({data, timesheet, records, actions, writes, acceptances, tally, shop,
                 static_cast<quint32>(id.toUInt() * 7919 + QDateTime::currentMSecsSinceEpoch())});
    SaveLog saves(id, out + QStringLiteral("/op-") + id + QStringLiteral(".saves"));
    data.ADO_DB.setUnitSettled([&](const QString& key, db::UnitOutcome outcome) {
        saves.note(op.intent(), op.attempt(), op.action(), key, outcome);
    });

    const QString pauseRequest = args.value(QStringLiteral("pause-request"));
    const qint64 millis = args.value(QStringLiteral("seconds")).toLongLong() * 1000;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < millis) {
        if (!pauseRequest.isEmpty() && QFile::exists(pauseRequest)) {
            try {
                op.saveAndPause([&](int recordId) {
                    writeFile(out + QStringLiteral("/op-") + id + QStringLiteral(".paused"),
                              QByteArray::number(recordId) + '\n');
                    for (;;)
                        QThread::sleep(1);
                });
            } catch (...) {
                // The server was away: try the paused save again with the next action.
                QThread::msleep(100);
                continue;
            }
        }
        op.act();
        // A server that is away answers at once: do not spin while it is.
        if (tally.lastWasConnectionLoss())
            QThread::msleep(100);
    }

    QString stats;
    QTextStream stream(&stats);
    tally.write(stream);
    stream.flush();
    writeFile(out + QStringLiteral("/op-") + id + QStringLiteral(".stats"), stats.toUtf8());
    return 0;
}

int checkReport(const QCommandLineParser& args)
{
    db::Connection connection;
    connection.setConnectionString(connectionString(args));
    connection.open();
    const QStringList differences = workerReportDifferences(
        connection, QDate::fromString(args.value(QStringLiteral("from")), Qt::ISODate),
        QDate::fromString(args.value(QStringLiteral("to")), Qt::ISODate));
    for (const QString& line : differences)
        std::printf("%s\n", qPrintable(line));
    std::printf("%lld\n", static_cast<long long>(differences.size()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.addPositionalArgument(QStringLiteral("mode"), QStringLiteral("run or report"));
    for (const char* name : {"server", "ports", "id", "seconds", "dates", "workers", "out",
                             "pause-request", "from", "to"})
        args.addOption(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    args.process(app);
    const QString mode = args.positionalArguments().value(0);
    try {
        if (mode == QStringLiteral("run"))
            return runOperator(args);
        if (mode == QStringLiteral("report"))
            return checkReport(args);
        std::fprintf(stderr, "usage: piecework_stress_operator run|report OPTIONS\n");
        return 2;
    } catch (const db::DatabaseError& e) {
        std::fprintf(stderr, "stress operator: %s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "stress operator: %s\n", e.what());
    }
    return 1;
}
