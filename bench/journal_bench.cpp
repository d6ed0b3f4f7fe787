// Loading one date of the journal: the four shift queries opened and fully
// fetched through the data layer, against the same four statements run and
// fetched through libpq in the same process (the floor for any client) and
// through bare ODBC calls on the same driver (the floor for this client).
#include "BareOdbc.h"
#include "BenchSupport.h"
#include "core/DataModuleSql.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/NamedParameters.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>
#include <sqlext.h>
#include <vector>

namespace {

// The data layer, its statements kept prepared, against bare ODBC calls on the
// same driver sending the statements' texts.
constexpr double DriverRatioGoal = 0.95;

std::string libpqText(const QString& sql)
{
    const db::PositionalSql positional = db::toPositional(sql);
    QString text = positional.sql;
    int number = 0;
    QString numbered;
    for (const QChar c : text)
        numbered += c == u'?' ? QStringLiteral("$%1").arg(++number) : QString(c);
    return numbered.toStdString();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const std::string host = bench::requireEnv("PIECEWORK_BENCH_PGHOST");
    const int runs = 101;

    const QString connectionString =
        db::buildConnectionString(db::builtInConnection(QString::fromStdString(host)));
    db::Connection connection;
    connection.setConnectionString(connectionString);
    connection.open();

    // The busiest recent date of the generated data.
    db::Query busiest(connection,
                      "select data from accounts_dep.smena where data > current_date - 60 "
                      "group by data order by count(*) desc, data desc limit 1");
    busiest.open();
    const QDate date = busiest.date("data");
    std::printf("journal date: %s\n", qPrintable(date.toString(Qt::ISODate)));

    std::vector<std::unique_ptr<db::Query>> queries;
    for (int shift = 1; shift <= 4; ++shift) {
        queries.push_back(std::make_unique<db::Query>(connection, sql::journalShift(shift)));
        queries.back()->setPrepared(true); // as the journal keeps them
        queries.back()->setParam("data", date);
        queries.back()->setParam("ok", "ta");
    }
    int rows = 0;
    const auto dataLayer = [&] {
        rows = 0;
        for (auto& q : queries)
            q->close();
        for (auto& q : queries) {
            q->open();
            rows += q->rowCount();
        }
    };

    bench::PgConnection pg(host);
    std::vector<std::string> texts;
    for (int shift = 1; shift <= 4; ++shift)
        texts.push_back(libpqText(sql::journalShift(shift)));
    const std::string dateText = date.toString(Qt::ISODate).toStdString();
    size_t checksum = 0;
    int libpqRows = 0;
    const auto libpq = [&] {
        libpqRows = 0;
        for (const std::string& text : texts) {
            const char* values[] = {dateText.c_str(), "ta"};
            PGresult* result =
                PQexecParams(pg.get(), text.c_str(), 2, nullptr, values, nullptr, nullptr, 0);
            if (PQresultStatus(result) != PGRES_TUPLES_OK) {
                std::fprintf(stderr, "%s", PQresultErrorMessage(result));
                std::exit(1);
            }
            const int n = PQntuples(result);
            const int columns = PQnfields(result);
            for (int r = 0; r < n; ++r) {
                for (int c = 0; c < columns; ++c)
                    checksum += PQgetlength(result, r, c) + (PQgetvalue(result, r, c)[0] != 0);
            }
            libpqRows += n;
            PQclear(result);
        }
    };

    // The same statements through the driver alone: one statement handle
    // each, parameters and columns bound once, every row fetched into the
    // bound buffers. Sent as text on every run, as the data layer does, they
    // set the floor; prepared once they show what the server's parsing and
    // planning cost.
    bench::BareOdbcConnection odbc(connectionString.toStdU16String());
    const SQL_DATE_STRUCT odbcDate{SQLSMALLINT(date.year()), SQLUSMALLINT(date.month()),
                                   SQLUSMALLINT(date.day())};
    const auto bareQueries = [&](bench::Execution execution) {
        std::vector<std::unique_ptr<bench::BareOdbcQuery>> bare;
        for (int shift = 1; shift <= 4; ++shift) {
            bare.push_back(std::make_unique<bench::BareOdbcQuery>(
                odbc, db::toPositional(sql::journalShift(shift)).sql.toStdU16String(), execution));
            bare.back()->setParameters(odbcDate, u"ta");
        }
        return bare;
    };
    const auto direct = bareQueries(bench::Execution::Direct);
    const auto prepared = bareQueries(bench::Execution::Prepared);
    long odbcRows = 0;
    long preparedRows = 0;
    const auto bareOdbc = [&] {
        odbcRows = 0;
        for (const auto& q : direct)
            odbcRows += q->run(checksum);
    };
    const auto preparedOdbc = [&] {
        preparedRows = 0;
        for (const auto& q : prepared)
            preparedRows += q->run(checksum);
    };

    const std::vector<double> medians =
        bench::interleavedMedians(runs, {dataLayer, libpq, bareOdbc, preparedOdbc});
    const double layer = medians[0];
    const double floor = medians[1];
    const double driver = medians[2];
    if (rows != libpqRows || rows != odbcRows || rows != preparedRows) {
        std::fprintf(stderr, "the paths read different rows: %d, %d, %ld, %ld\n", rows, libpqRows,
                     odbcRows, preparedRows);
        return 1;
    }

    std::printf("rows per load: %d (%d rounds, paths interleaved)\n", rows, runs);
    std::printf("data layer (ODBC): %.2f ms\n", layer);
    std::printf("bare ODBC: %.2f ms (prepared once: %.2f ms)\n", driver, medians[3]);
    std::printf("libpq floor: %.2f ms (checksum %zu)\n", floor, checksum);
    // The driver is part of this stack, so bare ODBC on it, sending the texts
    // each time, is the floor the data layer is held to; libpq shows what the
    // driver itself costs.
    std::printf("ratio: %.2f (against libpq)\n", layer / floor);
    std::printf("driver ratio: %.2f (goal: at most %.2f, %s)\n", layer / driver, DriverRatioGoal,
                layer / driver <= DriverRatioGoal ? "met" : "not met");
    return 0;
}
