#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

// How the norm grid shows and reads its values in the user's locale.
namespace norm_format {

// "#0.00#": at least two and at most three decimals, no digit grouping,
// the locale's decimal separator.
QString price(double value, const QLocale& locale = QLocale());

// The full value as it is edited: up to 15 significant digits, the locale's
// decimal separator.
QString editText(double value, const QLocale& locale = QLocale());

// Reads a typed cell. An empty text is null. Throws db::ConversionError
// naming the field for a text that is not a whole number / not a number.
QVariant wholeNumber(const QString& text, const QString& field);
QVariant number(const QString& text, const QString& field, const QLocale& locale = QLocale());

} // namespace norm_format
