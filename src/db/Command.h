#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace db {

class Connection;
enum class Preparation;

// A statement that returns no rows: its text may be replaced before each use.
class Command {
public:
    explicit Command(Connection& connection, const QString& sql = {});

    void setSql(const QString& sql) { m_sql = sql; }
    QString sql() const { return m_sql; }
    void setParam(const QString& name, const QVariant& value);
    // Keeps the statement prepared on the connection: for statements run over
    // and over. Off by default.
    void setPrepared(bool prepared) { m_prepared = prepared; }

    // Throws DatabaseError. Returns the number of rows the statement touched.
    int execute();
    // Runs an insert and returns the key of the very row it inserted.
    QVariant insertReturningKey(const QString& keyColumn = QStringLiteral("id"));
    // Runs a statement that writes and answers with one value, as a server
    // function does that returns the key of what it wrote.
    QVariant executeForValue();

private:
    [[nodiscard]] Preparation preparation() const;

    Connection& m_connection;
    QString m_sql;
    QHash<QString, QVariant> m_params;
    bool m_prepared = false;
};

} // namespace db
