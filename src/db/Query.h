#pragma once

#include "RowFilter.h"
#include "SortOrder.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace db {

class Connection;
struct StatementResult;

// A query with named parameters whose whole result is fetched on open. It
// keeps a current row (numbered from 1), a client-side filter and a
// client-side sort, both applied to the fetched rows without asking the server.
class Query : public QObject {
    Q_OBJECT
public:
    explicit Query(Connection& connection, const QString& sql = {}, QObject* parent = nullptr);

    Connection& connection() const { return *m_connection; }
    // Closes the query; it runs on `connection` from then on.
    void setConnection(Connection& connection);

    void setSql(const QString& sql); // closes the query
    QString sql() const { return m_sql; }
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return m_params.value(name.toLower()); }
    // Keeps the statement prepared on the connection, so that opening it again
    // sends no text and the server plans nothing: for the statements a window
    // runs over and over. Off by default.
    void setPrepared(bool prepared) { m_prepared = prepared; }
    bool isPrepared() const { return m_prepared; }

    // Throws DatabaseError; the query stays closed after a failure.
    void open();
    void close();
    // Fetches the rows again. After a failure the rows on show stay when the
    // parameters are those they were fetched with; otherwise the query closes.
    void reopen();
    bool isOpen() const { return m_open; }

    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString& name) const;

    int rowCount() const { return static_cast<int>(m_view.size()); }
    bool isEmpty() const { return m_view.empty(); }
    int rowNumber() const { return m_current + 1; } // 0 when there is no current row

    bool first();
    bool last();
    bool next();  // false at the last row, which stays current
    bool prior(); // false at the first row
    bool goToRow(int rowNumber);
    bool locate(const QString& field, const QVariant& value);

    QVariant value(const QString& field) const; // of the current row; null when there is none
    QString text(const QString& field) const;   // null reads as empty text
    int integer(const QString& field) const;    // throws ConversionError
    double number(const QString& field) const;  // throws ConversionError
    QDate date(const QString& field) const;
    bool isNull(const QString& field) const { return value(field).isNull(); }

    QVariant valueAt(int row, int column) const; // row of the visible rows, from 0

    void setFilter(const QString& filter);
    QString filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }

    // Dropped on every open.
    void setSort(const QString& sort);
    QString sort() const { return m_sortText; }

signals:
    void aboutToReset(); // the rows are about to change; resetDone() follows
    void resetDone();
    void opened();
    void closed();
    void rowsReordered(); // filter or sort changed the visible rows
    void currentRowChanged(int rowNumber);

private:
    [[nodiscard]] StatementResult run() const;
    void install(StatementResult& result);
    void applyView(const QString& filterText, bool filtered, const QString& sortText,
                   bool keepCurrentRecord);
    std::vector<int> visibleRows(const RowFilter& filter, const SortOrder& order) const;
    void setCurrent(int index);
    int requireField(const QString& field) const;

    Connection* m_connection;
    QString m_sql;
    QHash<QString, QVariant> m_params;
    QHash<QString, QVariant> m_openedParams; // those the rows on show were fetched with
    bool m_prepared = false;
    bool m_open = false;
    QStringList m_fields;
    std::vector<QList<QVariant>> m_rows;
    std::vector<int> m_view;
    int m_current = -1;
    QString m_filterText;
    bool m_filtered = false;
    QString m_sortText;
};

QString variantText(const QVariant& value);
// Throw ConversionError; `field` goes only into the error's detail for the log.
int variantInteger(const QVariant& value, const QString& field);
double variantNumber(const QVariant& value, const QString& field);

} // namespace db
