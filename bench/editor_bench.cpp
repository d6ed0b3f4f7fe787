// Opening the record editor in add mode and choosing a requisition: both
// lookup queries opened and the line list narrowed to the requisition through
// the data layer, against the same two statements run and fetched through
// libpq in the same process, the lines narrowed by a plain loop (the floor
// for any client), and through bare ODBC calls on the same driver (the floor
// for a client that goes through the driver).
#include "BareOdbc.h"
#include "BenchSupport.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "editor/LookupCombo.h"
#include "editor/RequisitionLink.h"
#include "records/EditorSql.h"

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <cstdio>
#include <libpq-fe.h>
#include <string>
#include <vector>

namespace {

// The data layer, its statements kept prepared, against bare ODBC calls on
// the same driver sending the statements' texts.
constexpr double DriverRatioGoal = 1.0;

// The large database of an earlier generation may lack the requisitions.
void ensureRequisitions(const std::string& host)
{
    const std::string info = "host=" + host + " port=5432 dbname=vesna_dev user=vesna_admin";
    PGconn* admin = PQconnectdb(info.c_str());
    QFile file(QStringLiteral(PIECEWORK_SOURCE_DIR "/db/bench/requisitions.sql"));
    if (PQstatus(admin) != CONNECTION_OK || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot add the requisitions: %s", PQerrorMessage(admin));
        std::exit(1);
    }
    PGresult* result = PQexec(admin, file.readAll().constData());
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s", PQresultErrorMessage(result));
        std::exit(1);
    }
    PQclear(result);
    PQfinish(admin);
}

PGresult* fetch(PGconn* pg, const QString& sql)
{
    PGresult* result = PQexec(pg, sql.toUtf8().constData());
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s", PQresultErrorMessage(result));
        std::exit(1);
    }
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string host = bench::requireEnv("PIECEWORK_BENCH_PGHOST");
    const int runs = 41;
    ensureRequisitions(host);

    const QString connectionString =
        db::buildConnectionString(db::builtInConnection(QString::fromStdString(host)));
    db::Connection connection;
    connection.setConnectionString(connectionString);
    connection.open();

    QWidget editor;
    RequisitionLink link(connection, &editor);
    // A requisition in the middle of the list, as an operator would scroll to.
    link.openForAdd();
    const int chosenRow = link.v_mnf_requisition.rowCount() / 2;
    QVariant chosenId;
    int requisitions = 0;
    int lines = 0;
    int fetchedLines = 0;
    const auto layerWork = [&] {
        link.close();
        link.openForAdd();
        link.LCB_id_doc->setCurrentIndex(chosenRow);
        emit link.LCB_id_doc->activated(chosenRow);
        link.requisitionChosen();
        requisitions = link.v_mnf_requisition.rowCount();
        lines = link.v_mnf_requisition_item.rowCount();
        chosenId = link.LCB_id_doc->key();
    };
    layerWork();

    bench::PgConnection pg(host);
    const std::string chosenText = chosenId.toString().toStdString();
    size_t checksum = 0;
    int floorLines = 0;
    const auto floorWork = [&] {
        PGresult* docs = fetch(pg.get(), editor_sql::requisitions());
        for (int r = 0; r < PQntuples(docs); ++r) {
            for (int c = 0; c < PQnfields(docs); ++c)
                checksum += PQgetlength(docs, r, c) + (PQgetvalue(docs, r, c)[0] != 0);
        }
        PGresult* items = fetch(pg.get(), editor_sql::requisitionLines());
        const int idDoc = PQfnumber(items, "id_doc");
        floorLines = 0;
        for (int r = 0; r < PQntuples(items); ++r) {
            for (int c = 0; c < PQnfields(items); ++c)
                checksum += PQgetlength(items, r, c) + (PQgetvalue(items, r, c)[0] != 0);
            if (chosenText == PQgetvalue(items, r, idDoc))
                ++floorLines;
        }
        PQclear(docs);
        PQclear(items);
    };

    bench::BareOdbcConnection odbc(connectionString.toStdU16String());
    bench::BareOdbcQuery bareDocs(odbc, editor_sql::requisitions().toStdU16String(),
                                  bench::Execution::Direct);
    bench::BareOdbcQuery bareItems(odbc, editor_sql::requisitionLines().toStdU16String(),
                                   bench::Execution::Direct);
    long bareRows = 0;
    const auto bareWork = [&] { bareRows = bareDocs.run(checksum) + bareItems.run(checksum); };

    // Turn about, so that every path meets the same load of a shared machine;
    // the ratios are the medians of each round's ratios, which a slow spell
    // of the machine leaves alone.
    const std::vector<std::vector<double>> times =
        bench::interleavedTimes(runs, {layerWork, floorWork, bareWork});
    const double layer = bench::median(times[0]);
    const double floor = bench::median(times[1]);
    const double driver = bench::median(times[2]);
    link.v_mnf_requisition_item.setFiltered(false);
    fetchedLines = link.v_mnf_requisition_item.rowCount();

    std::printf("requisitions offered: %d, lines fetched: %d, lines of the chosen one: %d (%d)\n",
                requisitions, fetchedLines, lines, floorLines);
    std::printf("data layer (ODBC): %.2f ms\n", layer);
    std::printf("libpq floor: %.2f ms (checksum %zu)\n", floor, checksum);
    std::printf("bare ODBC: %.2f ms (%ld rows), against libpq %.2f\n", driver, bareRows,
                bench::medianRatio(times[2], times[1]));
    // The driver is part of this stack, so bare ODBC on it is the floor the
    // data layer is held to; libpq shows what the driver itself costs.
    const double driverRatio = bench::medianRatio(times[0], times[2]);
    std::printf("ratio: %.2f (against libpq)\n", bench::medianRatio(times[0], times[1]));
    std::printf("driver ratio: %.2f (goal: at most %.1f, %s)\n", driverRatio, DriverRatioGoal,
                driverRatio <= DriverRatioGoal ? "met" : "not met");
    return 0;
}
