/*
 * Holds the whole result of a read statement in memory and gives its views a current row, a filter
 * and a sort over it. open runs the statement through execute with the named parameters, and
 * install replaces the fields and rows. m_view maps each visible position to an index into m_rows,
 * and m_current is a position in m_view or -1. Filter and sort changes rebuild m_view through
 * applyView without running the statement again. Every change of rows is bracketed by aboutToReset
 * and resetDone, then followed by opened, closed or rowsReordered and by currentRowChanged.
 */
#include "Query.h"

#include "Connection.h"
#include "DatabaseError.h"
#include "SqlExec.h"
#include "rules/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace db {

namespace {
// Tells the query's views that its rows are about to change and, however the
// change ends, that they have changed.
class ResetNotice {
public:
    // The destructor's signal fires even when the change throws halfway, so views never stay in
    // the middle of a reset.
    explicit ResetNotice(Query& query)
        : m_query(query)
    {
        emit m_query.aboutToReset();
    }
    ~ResetNotice() { emit m_query.resetDone(); }
    ResetNotice(const ResetNotice&) = delete;
    ResetNotice& operator=(const ResetNotice&) = delete;

private:
    Query& m_query;
};
} // namespace

Query::Query(Connection& connection, const QString& sql, QObject* parent)
    : QObject(parent)
    , m_connection(&connection)
    , m_sql(sql)
{
}

void Query::setSql(const QString& sql)
{
    // Closed first, so the rows on show never belong to a different statement.
    close();
    m_sql = sql;
}

void Query::setConnection(Connection& connection)
{
    close();
    m_connection = &connection;
}

void Query::setParam(const QString& name, const QVariant& value)
{
    // Names are kept lower-cased: setting "Id" and then "ID" replaces the same value.
    m_params.insert(name.toLower(), value);
}

void Query::open()
{
    // An open query is not run again; reopen does that.
    if (m_open)
        return;
    StatementResult result = run();
    install(result);
}

StatementResult Query::run() const
{
    return execute(*m_connection, m_sql, m_params, Rows::Read, Access::Read,
                   m_prepared ? Preparation::Once : Preparation::EachRun);
}

// The filter is compiled before ResetNotice: when it is refused, install throws with no signal
// sent and no state changed. The sort is dropped and rows come in the server's order.
void Query::install(StatementResult& result)
{
    // A kept filter that does not fit the new fields leaves the query closed.
    const RowFilter filter =
        m_filtered ? RowFilter::compile(m_filterText, result.fields) : RowFilter();
    {
        const ResetNotice notice(*this);
        m_fields = std::move(result.fields);
        m_rows = std::move(result.rows);
        m_sortText.clear();
        m_view = visibleRows(filter, SortOrder());
        m_current = m_view.empty() ? -1 : 0;
        m_open = true;
        // Remembered so that reopen can tell whether a failed run was asked the same question.
        m_openedParams = m_params;
    }
    emit opened();
    emit currentRowChanged(rowNumber());
}

void Query::close()
{
    if (!m_open)
        return;
    {
        const ResetNotice notice(*this);
        m_open = false;
        m_rows.clear();
        m_view.clear();
        m_current = -1;
        m_sortText.clear();
    }
    emit closed();
    // 0 reports that there is no current row.
    emit currentRowChanged(0);
}

void Query::reopen()
{
    if (!m_open) {
        open();
        return;
    }
    // A failed run leaves the old rows when the parameters match the last open. A failed install,
    // such as a kept filter that does not fit the new fields, closes the query.
    StatementResult result;
    try {
        result = run();
    } catch (...) {
        // The rows on show stay while they still answer the same question.
        if (m_params != m_openedParams)
            close();
        throw;
    }
    try {
        install(result);
    } catch (...) {
        close();
        throw;
    }
}

int Query::fieldIndex(const QString& name) const
{
    return indexOfField(m_fields, name);
}

int Query::requireField(const QString& field) const
{
    const int index = fieldIndex(field);
    // The error names the missing field in its detail.
    if (index < 0)
        throw DatabaseError(QStringLiteral("Данные окна не содержат нужного значения."), {},
                            QStringLiteral("Поле \"%1\" не найдено").arg(field));
    return index;
}

void Query::setCurrent(int index)
{
    // Signals only on an actual change.
    if (index == m_current)
        return;
    m_current = index;
    emit currentRowChanged(rowNumber());
}

bool Query::first()
{
    if (m_view.empty())
        return false;
    setCurrent(0);
    return true;
}

bool Query::last()
{
    if (m_view.empty())
        return false;
    setCurrent(rowCount() - 1);
    return true;
}

bool Query::next()
{
    // With no rows, m_current is -1 and rowCount is 0, so this returns false.
    if (m_current + 1 >= rowCount())
        return false;
    setCurrent(m_current + 1);
    return true;
}

bool Query::prior()
{
    if (m_current <= 0)
        return false;
    setCurrent(m_current - 1);
    return true;
}

bool Query::goToRow(int number)
{
    // Row numbers start at 1: number 3 selects view position 2.
    if (number < 1 || number > rowCount())
        return false;
    setCurrent(number - 1);
    return true;
}

bool Query::locate(const QString& field, const QVariant& value)
{
    // Searches the visible rows in view order and stops at the first value that compares equal. A
    // missing field throws even when there are no rows.
    const int column = requireField(field);
    for (int i = 0; i < rowCount(); ++i) {
        if (compareValues(m_rows[m_view[i]].at(column), value) == 0) {
            setCurrent(i);
            return true;
        }
    }
    return false;
}

QVariant Query::value(const QString& field) const
{
    // With no current row every field reads as null, also before the first open.
    if (m_current < 0)
        return {};
    const int column = requireField(field);
    return m_rows[m_view[m_current]].at(column);
}

QVariant Query::valueAt(int row, int column) const
{
    // Row is a view position; out-of-range positions or columns read as null rather than throwing.
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows[m_view[row]].at(column);
}

QString Query::text(const QString& field) const
{
    return variantText(value(field));
}

int Query::integer(const QString& field) const
{
    return variantInteger(value(field), field);
}

double Query::number(const QString& field) const
{
    return variantNumber(value(field), field);
}

QDate Query::date(const QString& field) const
{
    const QVariant v = value(field);
    // A timestamp gives its date part, so either column type reads as a date.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

void Query::setFilter(const QString& filter)
{
    // When filtering is on and the query is open, the filter is applied now and may throw with
    // nothing changed. Otherwise it is only stored, to be compiled when filtering starts or at the
    // next open.
    if (m_filtered && m_open)
        applyView(filter, m_filtered, m_sortText, false);
    else
        m_filterText = filter;
}

void Query::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    if (m_open)
        applyView(m_filterText, on, m_sortText, false);
    else
        m_filtered = on;
}

void Query::setSort(const QString& sort)
{
    if (m_open)
        applyView(m_filterText, m_filtered, sort, true);
    else
        m_sortText = sort;
}

// Changes nothing when the filter or the sort text is refused.
void Query::applyView(const QString& filterText, bool filtered, const QString& sortText,
                      bool keepCurrentRecord)
{
    // Both texts are compiled before any state changes, so a refusal leaves everything as it was.
    // currentRecord is an index into m_rows, not a view position.
    const RowFilter filter = filtered ? RowFilter::compile(filterText, m_fields) : RowFilter();
    const SortOrder order = SortOrder::compile(sortText, m_fields);
    const int currentRecord = m_current >= 0 ? m_view[m_current] : -1;
    {
        const ResetNotice notice(*this);
        m_view = visibleRows(filter, order);
        m_filterText = filterText;
        m_filtered = filtered;
        m_sortText = sortText;
        m_current = m_view.empty() ? -1 : 0;
        // Only a sort keeps the current record: when record 7 sits at position 2 and moves to
        // position 5, m_current becomes 5. A filter change goes back to the first row.
        if (keepCurrentRecord && currentRecord >= 0) {
            const auto it = std::find(m_view.begin(), m_view.end(), currentRecord);
            if (it != m_view.end())
                m_current = static_cast<int>(it - m_view.begin());
        }
    }
    emit rowsReordered();
    emit currentRowChanged(rowNumber());
}

std::vector<int> Query::visibleRows(const RowFilter& filter, const SortOrder& order) const
{
    std::vector<int> view;
    view.reserve(m_rows.size());
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        if (filter.matches(m_rows[i]))
            view.push_back(i);
    }
    if (!order.isEmpty()) {
        // A stable sort keeps the server's order among rows whose keys compare equal.
        std::stable_sort(view.begin(), view.end(),
                         [&](int a, int b) { return order.lessThan(m_rows[a], m_rows[b]); });
    }
    return view;
}

QString variantText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return value.toString();
}

// Null gives 0. A double is rounded half away from zero, so 2.5 gives 3. Any other type is trimmed
// and parsed as text: " 12 " gives 12, while "12.0" throws ConversionError.
int variantInteger(const QVariant& value, const QString& field)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    int result = 0;
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        ok = std::isfinite(d) && std::fabs(d) < 2147483648.0;
        result = ok ? static_cast<int>(std::llround(d)) : 0;
    } else {
        result = value.toString().trimmed().toInt(&ok);
    }
    if (!ok)
        throw ConversionError(
            QStringLiteral("Значение в базе данных не является целым числом: \"%1\".")
                .arg(value.toString()),
            QStringLiteral("поле %1").arg(field));
    return result;
}

double variantNumber(const QVariant& value, const QString& field)
{
    if (value.isNull())
        return 0;
    // Only these three types convert directly; every other type, including other integer types,
    // goes through parseDecimal on its text.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toDouble();
    default:
        break;
    }
    if (const std::optional<double> number = rules::parseDecimal(value.toString()))
        return *number;
    throw ConversionError(
        QStringLiteral("Значение в базе данных не является числом: \"%1\".").arg(value.toString()),
        QStringLiteral("поле %1").arg(field));
}

} // namespace db
