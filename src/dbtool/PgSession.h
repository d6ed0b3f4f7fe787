#pragma once

#include "ConnectionOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct pg_conn;
struct pg_result;

// One libpq session. Every failure throws ToolError with the server's words.
class PgSession {
public:
    using Row = QStringList; // a NULL reads as an empty string

    PgSession(const ConnectionOptions& options, const QString& database);

    [[nodiscard]] QList<Row> rows(const QString& sql, const QStringList& params = {});
    [[nodiscard]] QString value(const QString& sql, const QStringList& params = {});
    // A text of one or more statements, as a step file holds them.
    void run(const QString& sql);

    [[nodiscard]] QString serverDescription() const;
    // The server's own form of a password (SCRAM), so the password itself
    // is neither printed nor sent.
    [[nodiscard]] QString passwordVerifier(const QString& password, const QString& role);

private:
    struct Closer {
        void operator()(pg_conn* connection) const;
    };
    std::unique_ptr<pg_conn, Closer> m_connection;
    QString m_database;
};
