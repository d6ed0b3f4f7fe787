#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
} // namespace db

// What would be wrong to close in a month, as the server finds it.
struct MonthProblem {
    enum class Kind { Unaccepted, Over24Hours };
    Kind kind = Kind::Unaccepted;
    QDate date;
    int workerId = 0;
    QString workerName;
    int shift = 0;    // of an unaccepted record; 0 for a day over 24 hours
    int recordId = 0; // of an unaccepted record; 0 for a day over 24 hours
    int hours = 0;    // the record's hours, or the day's over all shifts
};

// Closing and opening a month of the records. The server decides who may and
// writes the history; the client only asks. Nothing here is kept between
// calls: each answer is the server's at that moment.
class MonthClosing {
public:
    explicit MonthClosing(db::Connection& connection)
        : m_connection(connection)
    {
    }

    // Whether the month is closed; nothing when the server keeps no closed
    // months (a database without the closing step).
    [[nodiscard]] std::optional<bool> isClosed(int year, int month);
    // The month's records still unaccepted and the days on which a worker has
    // more than 24 hours over all shifts, by date and worker.
    [[nodiscard]] std::vector<MonthProblem> problems(int year, int month);
    // Throw DatabaseError with the server's refusal (SQLSTATE PW001): a month
    // already closed or not closed, an account that may not.
    void close(int year, int month);
    void open(int year, int month);

private:
    db::Connection& m_connection;
};

namespace month_closing {
// "03.2024", as the server names a month in its refusals.
QString monthText(int year, int month);
} // namespace month_closing
