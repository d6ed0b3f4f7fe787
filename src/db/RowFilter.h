#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace db {

struct FilterNode;

// A client-side filter over fetched rows, written as text:
//   id_doc=0    fio like 'Ab%'    i_id=7 and marka like 'X%'    naimen=1
// Comparisons (=, <>, !=, <, >, <=, >=, like, is [not] null) join with and/or,
// not and parentheses. Text literals are single-quoted with quotes doubled
// (see quoteText). "like" takes % and _ and ignores letter case. A null field
// value matches no comparison but "is null".
class RowFilter {
public:
    RowFilter();
    ~RowFilter();
    RowFilter(RowFilter&&) noexcept;
    RowFilter& operator=(RowFilter&&) noexcept;

    // Throws DatabaseError for a malformed text or an unknown field.
    static RowFilter compile(const QString& text, const QStringList& fieldNames);

    bool isEmpty() const { return !m_root; }
    bool matches(const QList<QVariant>& row) const;

private:
    std::unique_ptr<FilterNode> m_root;
};

// Shared by the filter and the sort: field names are matched ignoring case,
// as the grids and filters name them in either case (MARKA, marka).
int indexOfField(const QStringList& fieldNames, const QString& name);

// Orders two field values the way the filter and the sort compare them:
// nulls first, numbers by value, dates by date, text by text.
int compareValues(const QVariant& a, const QVariant& b);

bool likeMatch(const QString& value, const QString& pattern);

} // namespace db
