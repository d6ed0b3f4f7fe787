#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The period and kind rules of the report window, apart from its widgets.
namespace report_period {

struct Period {
    QDate start; // inclusive
    QDate end;   // exclusive
};

// The whole calendar month before the month of `today`.
[[nodiscard]] Period previousMonth(const QDate& today);

// The title line of a printed report: the text, the start date, " по ", the end date.
[[nodiscard]] QString title(const QString& text, const Period& period);

// The client-side filter on the output kind for the item of the kind choice:
// none for "Все" (0), finished goods (1), blanks (2), every operation whose kind
// is not 0 counting as blanks, as its kind text reads.
[[nodiscard]] std::optional<QString> kindFilter(int kindIndex);

} // namespace report_period
