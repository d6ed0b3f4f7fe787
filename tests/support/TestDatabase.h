#pragma once

#include "db/Connection.h"
#include "db/ConnectionString.h"

#include <QString>
#include <QVariant>

namespace testdb {

// The socket folder of the test server (PIECEWORK_TEST_PGHOST).
QString host();
db::ConnectionParams adminParams();
db::ConnectionParams sysParams();
void openAs(db::Connection& connection, const db::ConnectionParams& params);

// A connection as the cluster's administrator, for preparing and inspecting data.
class Admin {
public:
    Admin();
    void exec(const QString& sql);
    QVariant scalar(const QString& sql);
    int count(const QString& sql) { return scalar(sql).toInt(); }

    // Empties every table and puts back the small common fixture:
    // workers 101-104, products 1-2, operation types 1-2, operations 1-2.
    void reset();

    db::Connection connection;
};

} // namespace testdb
