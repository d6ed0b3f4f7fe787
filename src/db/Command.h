#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace db {

class Connection;

// A statement that returns no rows: its text may be replaced before each use.
class Command {
public:
    explicit Command(Connection& connection, const QString& sql = {});

    void setSql(const QString& sql) { m_sql = sql; }
    QString sql() const { return m_sql; }
    void setParam(const QString& name, const QVariant& value);

    // Throws DatabaseError. Returns the number of rows the statement touched.
    int execute();
    // Runs an insert and returns the key of the very row it inserted.
    QVariant insertReturningKey(const QString& keyColumn = QStringLiteral("id"));
    // Runs a statement that writes and answers with one value, as a server
    // function does that returns the key of what it wrote.
    QVariant executeForValue();

private:
    Connection& m_connection;
    QString m_sql;
    QHash<QString, QVariant> m_params;
};

} // namespace db
