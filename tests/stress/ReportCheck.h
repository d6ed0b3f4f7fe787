#pragma once

#include <QDate>
#include <QStringList>

namespace db {
class Connection;
}

// The worker report's totals over [from, to): each worker's quantity and sum
// as the report's own statement gives them, against the same sums taken
// straight from the records. Returns one line per worker that differs.
QStringList workerReportDifferences(db::Connection& connection, const QDate& from, const QDate& to);
