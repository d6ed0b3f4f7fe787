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
