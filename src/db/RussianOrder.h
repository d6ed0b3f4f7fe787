#pragma once

#include <QString>

namespace db {

// Compares two texts as a Russian reader orders names: Cyrillic letters
// before Latin ones, Ё with Е, letter case aside (told apart only when all
// else is equal). The system's collation alone does not hold everywhere:
// Windows puts Latin before Cyrillic. Returns <0, 0 or >0.
int compareRussian(const QString& a, const QString& b);

} // namespace db
