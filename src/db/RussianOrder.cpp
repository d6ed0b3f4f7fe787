/*
 * Orders two texts in three steps. It first looks at the script where their case-folded forms
 * first differ. It then uses a Russian collator that ignores case, built once per thread. It
 * finally compares exactly with case, so only identical texts compare equal.
 */
#include "RussianOrder.h"

#include <QCollator>
#include <QLocale>

namespace db {

namespace {

enum class Script { Other, Cyrillic, Latin };

Script scriptOf(QChar c)
{
    switch (c.script()) {
    case QChar::Script_Cyrillic:
        return Script::Cyrillic;
    case QChar::Script_Latin:
        return Script::Latin;
    default:
        return Script::Other;
    }
}

// Where the two texts first part, letter case aside: when a Cyrillic letter
// meets a Latin one there, the Cyrillic text comes first.
int scriptOrder(const QString& a, const QString& b)
{
    const QString x = a.toCaseFolded();
    const QString y = b.toCaseFolded();
    // Texts equal up to the shorter one's length give 0 here, and their order is left to the
    // collator.
    const qsizetype common = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (x[i] == y[i])
            continue;
        const Script sx = scriptOf(x[i]);
        const Script sy = scriptOf(y[i]);
        if (sx == Script::Cyrillic && sy == Script::Latin)
            return -1;
        if (sx == Script::Latin && sy == Script::Cyrillic)
            return 1;
        // Any other differing pair, such as a digit and a letter or two Cyrillic letters, is left
        // to the collator.
        return 0;
    }
    return 0;
}

} // namespace

int compareRussian(const QString& a, const QString& b)
{
    if (const int byScript = scriptOrder(a, b); byScript != 0)
        return byScript;
    static thread_local const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Russian, QLocale::Russia)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const int folded = collator.compare(a, b);
    if (folded != 0)
        return folded < 0 ? -1 : 1;
    // "А" and "а" collate equal, and then UTF-16 order puts the capital first.
    const int exact = QString::compare(a, b, Qt::CaseSensitive);
    return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

} // namespace db
