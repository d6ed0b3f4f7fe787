/*
 * Finds the PostgreSQL ODBC driver to connect with. installedOdbcDrivers asks the driver manager
 * for its driver names, and choosePostgresDriver compares them, case ignored, with the known names
 * in their order. postgresDriver computes that choice once per run. driverOfConnectionString and
 * missingDriverText let a caller check a connection string's DRIVER against the installed list and
 * tell the operator what to install.
 */
#include "OdbcDrivers.h"

#include "OdbcColumns.h"

#include <QRegularExpression>
#include <iterator>
#include <sqlext.h>

namespace db {

const QStringList& postgresDriverNames()
{
    static const QStringList names = {QStringLiteral("PostgreSQL Unicode(x64)"),
                                      QStringLiteral("PostgreSQL UNICODE")};
    return names;
}

QStringList installedOdbcDrivers()
{
    QStringList drivers;
    SQLHENV environment = SQL_NULL_HENV;
    // If no environment handle can be allocated, the empty list makes choosePostgresDriver report
    // that nothing is installed.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        return drivers;
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                  0);
    // Lengths in characters; the names come as UTF-16 on both platforms.
    SQLWCHAR name[256];
    SQLWCHAR attributes[1024];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDriversW(environment, direction, name, SQLSMALLINT(std::size(name)),
                                     &nameLength, attributes, SQLSMALLINT(std::size(attributes)),
                                     &attributesLength))) {
        // nameLength can exceed the buffer when a name was cut short, so at most 255 characters
        // are taken.
        drivers << textOf(name, qMin<qsizetype>(nameLength, std::size(name) - 1));
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return drivers;
}

bool driverInstalled(const QString& driver, const QStringList& installed)
{
    // Only the wanted name is trimmed; the installed names are compared as listed.
    return installed.contains(driver.trimmed(), Qt::CaseInsensitive);
}

QString choosePostgresDriver(const QStringList& installed)
{
    for (const QString& wanted : postgresDriverNames()) {
        if (driverInstalled(wanted, installed))
            return wanted;
    }
    return {};
}

QString postgresDriver()
{
    // The lambda runs once, so later calls return the same name even if drivers are installed
    // during the run.
    static const QString chosen = [] {
        const QString installed = choosePostgresDriver(installedOdbcDrivers());
        return installed.isEmpty() ? postgresDriverNames().constLast() : installed;
    }();
    return chosen;
}

QString driverOfConnectionString(const QString& connectionString)
{
    // Captures the braced value after DRIVER= at the start or after a ';'. For example,
    // "Driver={PostgreSQL UNICODE};Server=h" gives "PostgreSQL UNICODE"; a value written without
    // braces is not matched.
    static const QRegularExpression driver(QStringLiteral(R"((?:^|;)\s*DRIVER\s*=\s*\{([^}]*)\})"),
                                           QRegularExpression::CaseInsensitiveOption);
    return driver.match(connectionString).captured(1).trimmed();
}

QString missingDriverText(const QString& driver)
{
    return QStringLiteral("Драйвер ODBC «%1» не установлен. Установите драйвер PostgreSQL ODBC "
                          "(psqlODBC): на Windows — его 64-разрядную версию, «%2»; или укажите "
                          "установленный драйвер ключом driver в разделе [database] файла "
                          "настроек.")
        .arg(driver, postgresDriverNames().constFirst());
}

} // namespace db
