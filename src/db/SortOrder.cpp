/*
 * Compiles "field [ASC|DESC], ..." into keys made of a column index and a direction, and refuses
 * an unknown field or a third word. lessThan compares two rows key by key with compareValues, and
 * the first key that differs decides.
 */
#include "SortOrder.h"

#include "DatabaseError.h"
#include "RowFilter.h"

namespace db {

namespace {
DatabaseError refusedSort(const QString& text)
{
    return DatabaseError(QStringLiteral("Строки окна не удалось упорядочить."), {},
                         QStringLiteral("Ошибка в порядке сортировки \"%1\"").arg(text));
}
} // namespace

SortOrder SortOrder::compile(const QString& text, const QStringList& fieldNames)
{
    SortOrder order;
    // Empty parts are skipped, so "a,,b" and a trailing comma pass. Empty text gives no keys, and
    // then every pair of rows compares equal.
    const QStringList parts = text.split(u',', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QStringList words = part.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        Key key;
        key.field = indexOfField(fieldNames, words[0]);
        if (key.field < 0 || words.size() > 2)
            throw refusedSort(text);
        if (words.size() == 2) {
            if (words[1].compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0)
                key.descending = true;
            else if (words[1].compare(QStringLiteral("ASC"), Qt::CaseInsensitive) != 0)
                throw refusedSort(text);
        }
        order.m_keys.push_back(key);
    }
    return order;
}

bool SortOrder::lessThan(const QList<QVariant>& a, const QList<QVariant>& b) const
{
    for (const Key& key : m_keys) {
        const int c = compareValues(a.at(key.field), b.at(key.field));
        if (c != 0)
            return key.descending ? c > 0 : c < 0;
    }
    // Rows equal on every key give false both ways, as a strict ordering needs.
    return false;
}

} // namespace db
