#pragma once

#include <QString>

// The output kind of an operation as its lists and exports name it: 0 is
// finished goods, anything else counts as blanks.
inline QString outputKindText(int naimen)
{
    return naimen == 0 ? QStringLiteral("Готовая продукция") : QStringLiteral("Заготовки");
}

// The item of a kind drop-down list that stands for the kind.
inline int outputKindIndex(int naimen)
{
    return naimen == 0 ? 0 : 1;
}

// The client-side filter on the column naimen that keeps the rows of one kind
// item (0 finished goods, 1 blanks). It takes exactly the rows whose kind text
// names that kind, so that the two kinds together are all the rows.
inline QString outputKindFilter(int kindIndex)
{
    return kindIndex == 0 ? QStringLiteral("naimen=0") : QStringLiteral("naimen<>0");
}
