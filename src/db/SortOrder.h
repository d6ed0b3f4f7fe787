#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace db {

// A client-side order given as text, "fio ASC" or "id_doc DESC, fio ASC".
class SortOrder {
public:
    struct Key {
        int field = -1;
        bool descending = false;
    };

    // Throws DatabaseError for an unknown field or direction.
    static SortOrder compile(const QString& text, const QStringList& fieldNames);

    bool isEmpty() const { return m_keys.empty(); }
    const std::vector<Key>& keys() const { return m_keys; }
    bool lessThan(const QList<QVariant>& a, const QList<QVariant>& b) const;

private:
    std::vector<Key> m_keys;
};

} // namespace db
