#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// The one exception type for failures of the database layer. It carries the
// server's own message so that the user sees what the server said, and the
// SQLSTATE the driver reported with it (empty for the layer's own refusals).
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, const QString& sqlState = {},
                           const QString& detail = {});

    QString message() const { return m_message; }
    QString sqlState() const { return m_sqlState; }
    // Technical words for the error log only (a column name, a statement).
    QString detail() const { return m_detail; }

private:
    QString m_message;
    QString m_sqlState;
    QString m_detail;
};

// The connection could not be opened. message() is the driver's or libpq's text
// of why (the server out of reach, a refused certificate or account, ...).
class ConnectFailed : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// The connection broke and was opened again; the statement that failed was
// not repeated, because it may have written already or belonged to a unit of
// work the server has rolled back. message() is the driver's text of the break.
class ConnectionRestored : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// The connection broke while the server may already have kept the write: at
// the commit of a unit of work, or under a statement that writes outside one;
// it was opened again, or no server takes writes yet. Repeating the action
// could write it twice.
class OutcomeUnknown : public ConnectionRestored {
public:
    using ConnectionRestored::ConnectionRestored;
};

// The connection broke at the commit of a unit of work, was opened again, and
// the server says the unit's key is not there: nothing of it was kept, so
// the action may be repeated without writing anything twice.
class SaveNotMade : public ConnectionRestored {
public:
    using ConnectionRestored::ConnectionRestored;
};

// The connection broke and could not be opened again. message() is the
// driver's text of the failed attempt.
class ConnectionUnavailable : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// The program's own refusal raised on the server: a rule of the roles or of
// closed months, its message already written for the operator.
inline constexpr const char* serverRefusalState = "PW001";
// That message alone, without what the driver and the server put around it
// ("ERROR:", the driver's prefixes, the CONTEXT of where it was raised).
QString serverRefusalText(const QString& driverText);

// The statement waited for another session's lock longer than the session's
// lock timeout, or asked for a lock without waiting, and was cancelled.
inline constexpr const char* lockNotAvailableState = "55P03";
// What the operator reads then, alone.
QString lockNotAvailableText();

// A failed statement as the error to throw. The program's refusals and a lock
// not granted read as one plain sentence, the driver's text kept as the detail
// for the log; any other error carries the driver's text as its message.
DatabaseError statementError(const QString& sqlState, const QString& driverText);

// A value of a field that cannot be read as the requested type
// (for example a person's code that is not a whole number).
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message, const QString& detail = {});
    QString message() const { return m_message; }
    QString detail() const { return m_detail; }

private:
    QString m_message;
    QString m_detail;
};

} // namespace db
