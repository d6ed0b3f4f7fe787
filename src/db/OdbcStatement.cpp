/*
 * Runs one SQL statement directly on the ODBC connection handle that Qt's driver owns, without
 * going through QSqlQuery. runStatement takes the raw handle through connectionHandle and turns
 * each QVariant parameter into a BoundParameter. It then takes one of two paths: it allocates a
 * fresh statement handle and executes the text directly, or it takes a kept handle from the
 * connection's PreparedStatements and executes that. collect turns the driver's return code into a
 * StatementResult and reads the rows with readAllRows unless told to ignore them. A prepared run
 * that fails drops its handle, and a refused stale plan outside a transaction is retried once on a
 * newly prepared handle.
 */
#include "OdbcStatement.h"

#include "Connection.h"
#include "DatabaseError.h"
#include "OdbcDiagnostics.h"
#include "PreparedStatements.h"
#include "SqlDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QTime>
#include <memory>
#include <sqlext.h>

namespace db {

namespace {

// Only the QODBC driver's handle is an SQLHDBC, so a closed connection or any other driver is
// reported as no connection at all, before anything is sent.
SQLHDBC connectionHandle(Connection& connection)
{
    const QSqlDriver* driver = sqlDatabase(connection).driver();
    if (!connection.isOpen() || !driver ||
        qstrcmp(driver->metaObject()->className(), "QODBCDriver") != 0)
        throw DatabaseError(QStringLiteral("Нет подключения к БД"));
    const QVariant handle = driver->handle();
    // The size check guards the cast below: the variant's payload is read as an SQLHDBC only when
    // its type has exactly that size.
    if (!handle.isValid() || handle.metaType().sizeOf() != sizeof(SQLHDBC))
        throw DatabaseError(QStringLiteral("Нет подключения к БД"));
    return *static_cast<SQLHDBC const*>(handle.constData());
}

// Owns the statement handle of one direct execution and frees it when the scope ends, also when
// binding, executing or reading throws.
class StatementHandle {
public:
    explicit StatementHandle(SQLHDBC connection)
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &m_handle)))
            throw odbcError(SQL_HANDLE_DBC, connection);
    }
    ~StatementHandle() { SQLFreeHandle(SQL_HANDLE_STMT, m_handle); }
    StatementHandle(const StatementHandle&) = delete;
    StatementHandle& operator=(const StatementHandle&) = delete;
    SQLHSTMT get() const { return m_handle; }

private:
    SQLHSTMT m_handle = SQL_NULL_HSTMT;
};

// Keeps every parameter's value alive until the statement has run.
struct BoundParameter {
    // The defaults describe a text parameter; prepare keeps them for every value type it does not
    // map to a number, date or timestamp.
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN columnSize = 1;
    SQLINTEGER integer = 0;
    SQLBIGINT bigInteger = 0;
    SQLDOUBLE real = 0;
    SQL_DATE_STRUCT date{};
    SQL_TIMESTAMP_STRUCT timestamp{};
    std::u16string text;
    SQLLEN indicator = 0;

    // The driver reads from the returned member only when the statement executes. The
    // BoundParameter must therefore stay where it is, with its text unchanged, from binding until
    // the run ends.
    SQLPOINTER value()
    {
        switch (cType) {
        case SQL_C_SLONG:
            return &integer;
        case SQL_C_SBIGINT:
            return &bigInteger;
        case SQL_C_DOUBLE:
            return &real;
        case SQL_C_DATE:
            return &date;
        case SQL_C_TIMESTAMP:
            return &timestamp;
        default:
            return text.data();
        }
    }
};

// Chooses the C and SQL types from the variant's type id. Bool goes as an integer, 0 or 1, and
// unsigned 32-bit values widen to a 64-bit integer so that they fit.
void prepare(BoundParameter& p, const QVariant& value)
{
    // The driver talks ODBC 2 to Qt: dates and timestamps use the older codes.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        p.cType = SQL_C_SLONG;
        p.sqlType = SQL_INTEGER;
        p.integer = value.toInt();
        p.columnSize = 10;
        break;
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        p.cType = SQL_C_SBIGINT;
        p.sqlType = SQL_BIGINT;
        p.bigInteger = value.toLongLong();
        p.columnSize = 19;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        p.cType = SQL_C_DOUBLE;
        p.sqlType = SQL_DOUBLE;
        p.real = value.toDouble();
        p.columnSize = 15;
        break;
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        p.cType = SQL_C_DATE;
        p.sqlType = SQL_DATE;
        p.date = {SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day())};
        p.columnSize = 10;
        break;
    }
    case QMetaType::QDateTime: {
        const QDateTime t = value.toDateTime();
        p.cType = SQL_C_TIMESTAMP;
        p.sqlType = SQL_TIMESTAMP;
        // ODBC's fraction field counts nanoseconds: 250 ms becomes 250000000.
        p.timestamp = {SQLSMALLINT(t.date().year()),          SQLUSMALLINT(t.date().month()),
                       SQLUSMALLINT(t.date().day()),          SQLUSMALLINT(t.time().hour()),
                       SQLUSMALLINT(t.time().minute()),       SQLUSMALLINT(t.time().second()),
                       SQLUINTEGER(t.time().msec()) * 1000000};
        p.columnSize = 23;
        break;
    }
    // Everything else goes as UTF-16 text. The column size counts code units and is at least 1, so
    // an empty string still declares a valid size. The terminator is appended after the size is
    // taken, so it is not counted.
    default:
        p.text = value.toString().toStdU16String();
        p.columnSize = std::max<SQLULEN>(1, p.text.size());
        p.text.push_back(u'\0');
        break;
    }
    // A null variant binds as NULL under whatever type it has. Text gives its byte length without
    // the terminator: "abc" is stored as 4 units and sends (4 - 1) * 2 = 6. Fixed-size C types
    // take their size from the type, so 0 is enough.
    p.indicator = value.isNull()           ? SQL_NULL_DATA
                  : p.cType == SQL_C_WCHAR ? SQLLEN((p.text.size() - 1) * sizeof(char16_t))
                                           : 0;
}

// Parameters are numbered from 1 in list order, matching the '?' marks. A text buffer's length
// includes the terminator, so "abc" is bound with 8 bytes.
void bindParameters(SQLHSTMT statement, std::vector<BoundParameter>& bound)
{
    for (size_t i = 0; i < bound.size(); ++i) {
        BoundParameter& p = bound[i];
        const SQLLEN bufferLength =
            p.cType == SQL_C_WCHAR ? SQLLEN(p.text.size() * sizeof(char16_t)) : 0;
        if (!SQL_SUCCEEDED(SQLBindParameter(statement, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT,
                                            p.cType, p.sqlType, p.columnSize, 0, p.value(),
                                            bufferLength, &p.indicator)))
            throw odbcError(SQL_HANDLE_STMT, statement);
    }
}

// SQL_NO_DATA from an execution means nothing was affected and there is no result, so the driver
// is not asked for a count or for rows. rowsAffected stays -1 when the driver cannot give a count.
StatementResult collect(SQLHSTMT statement, SQLRETURN executed, Rows rows)
{
    StatementResult result;
    if (executed == SQL_NO_DATA) {
        result.rowsAffected = 0;
        return result;
    }
    if (!SQL_SUCCEEDED(executed))
        throw odbcError(SQL_HANDLE_STMT, statement);
    SQLLEN affected = -1;
    if (SQL_SUCCEEDED(SQLRowCount(statement, &affected)))
        result.rowsAffected = affected;
    if (rows == Rows::Ignore)
        return result;
    ResultRows read = readAllRows(statement);
    result.fields = std::move(read.fields);
    result.rows = std::move(read.rows);
    return result;
}

// A kept statement is looked up by its text and the types its parameters are
// bound with: the server plans it for those types.
QString preparedKey(const QString& sql, const std::vector<BoundParameter>& bound)
{
    // Layout: the text, a NUL, then two code units per parameter. The wide-text and big-integer
    // codes are negative, and adding 0x100 turns each one into a positive code unit. The same text
    // bound once with an int and once with a string thus gets two keys and two handles.
    QString key = sql;
    key.reserve(sql.size() + 1 + 2 * qsizetype(bound.size()));
    key += QChar(0);
    for (const BoundParameter& p : bound) {
        key += QChar(ushort(p.cType + 0x100));
        key += QChar(ushort(p.sqlType + 0x100));
    }
    return key;
}

// Leaves a kept statement ready for its next run however this one ends: its
// result closed. Its parameters stay bound to values that are gone, which the
// driver reads only when the statement runs: every run binds them all afresh
// first, so unbinding them each time would only cost the driver its work.
class ReadyForNextRun {
public:
    explicit ReadyForNextRun(SQLHSTMT statement)
        : m_statement(statement)
    {
    }
    // SQL_CLOSE discards any unread result, so the next SQLExecute on this handle does not find a
    // cursor still open.
    ~ReadyForNextRun() { SQLFreeStmt(m_statement, SQL_CLOSE); }
    ReadyForNextRun(const ReadyForNextRun&) = delete;
    ReadyForNextRun& operator=(const ReadyForNextRun&) = delete;

private:
    SQLHSTMT m_statement;
};

// SQLSTATE compared with the error's state in runStatement to recognise a kept plan whose result
// has changed.
constexpr char planResultChangedState[] = "0A000";

StatementResult runPrepared(Connection& connection, SQLHDBC dbc, const QString& sql,
                            std::vector<BoundParameter>& bound, Rows rows)
{
    PreparedStatements& prepared = connection.preparedStatements();
    // statementFor runs outside the try: when preparing fails, it has already freed its own handle
    // and there is nothing to forget.
    const SQLHSTMT statement = prepared.statementFor(dbc, preparedKey(sql, bound), sql);
    try {
        // Declared inside the try, so the cursor is closed before the catch frees the handle. Its
        // destructor also runs after collect has read every row.
        const ReadyForNextRun ready(statement);
        bindParameters(statement, bound);
        return collect(statement, SQLExecute(statement), rows);
    } catch (...) {
        // A failed run may leave the handle in a state the driver alone knows.
        prepared.forget(statement);
        throw;
    }
}

} // namespace

// The first diagnostic record is fetched with no message buffer only to learn whether any record
// exists; odbcError then builds the full error. A missing handle also yields the fallback.
DatabaseError connectionDiagnostics(Connection& connection, const DatabaseError& fallback)
{
    try {
        const SQLHDBC dbc = connectionHandle(connection);
        SQLWCHAR state[6];
        SQLINTEGER nativeError = 0;
        SQLSMALLINT length = 0;
        if (SQL_SUCCEEDED(
                SQLGetDiagRecW(SQL_HANDLE_DBC, dbc, 1, state, &nativeError, nullptr, 0, &length)))
            return odbcError(SQL_HANDLE_DBC, dbc);
    } catch (const DatabaseError&) {
    }
    return fallback;
}

StatementResult runStatement(Connection& connection, const QString& sql,
                             const QList<QVariant>& parameters, Rows rows, Preparation preparation)
{
    const SQLHDBC dbc = connectionHandle(connection);
    // Sized once before filling, so the elements never move after prepare and the pointers bound
    // to them stay valid, for both tries below.
    std::vector<BoundParameter> bound(parameters.size());
    for (qsizetype i = 0; i < parameters.size(); ++i)
        prepare(bound[i], parameters[i]);

    // The direct path passes the text length in UTF-16 code units. The handle is freed at the end
    // of the scope, after collect has read the rows.
    if (preparation == Preparation::EachRun) {
        StatementHandle statement(dbc);
        bindParameters(statement.get(), bound);
        std::u16string text = sql.toStdU16String();
        return collect(statement.get(),
                       SQLExecDirectW(statement.get(), reinterpret_cast<SQLWCHAR*>(text.data()),
                                      SQLINTEGER(text.size())),
                       rows);
    }
    try {
        return runPrepared(connection, dbc, sql, bound, rows);
    } catch (const DatabaseError& e) {
        // The server refuses a kept plan whose result has changed under it (the
        // schema upgraded while the program runs). Nothing ran; prepared anew
        // the statement answers, unless the refusal has ended a unit of work.
        if (e.sqlState() != QLatin1String(planResultChangedState) || connection.inTransaction())
            throw;
    }
    // The failed handle was forgotten in runPrepared, so statementFor prepares the text anew here.
    // If this second run fails as well, its error propagates.
    return runPrepared(connection, dbc, sql, bound, rows);
}

} // namespace db
