/*
 * Converts norm values between doubles and locale text. price and editText format values for
 * display and editing. wholeNumber and number parse typed text into a null or typed QVariant and
 * throw db::ConversionError for bad input.
 */
#include "NormFormat.h"

#include "db/DatabaseError.h"
#include "rules/NumberFormat.h"
#include "ui/NumberFields.h"

#include <cmath>

namespace norm_format {

namespace {
QLocale ungrouped(QLocale locale)
{
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}
} // namespace

QString price(double value, const QLocale& locale)
{
    // Three decimals with one trailing zero chopped gives two or three: 12.5 becomes "12.500" then
    // "12.50", while 12.125 keeps all three.
    QString text = ungrouped(locale).toString(value, 'f', 3);
    if (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

QString editText(double value, const QLocale& locale)
{
    return rules::formatSqlNumber(value).replace(u'.', locale.decimalPoint());
}

QVariant wholeNumber(const QString& text, const QString& field)
{
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType::fromType<int>());
    return decimal_input::requireWhole(text, field);
}

QVariant number(const QString& text, const QString& field, const QLocale& locale)
{
    QString normalized = text.trimmed();
    if (normalized.isEmpty())
        return QVariant(QMetaType::fromType<double>());
    // The locale's separator becomes a dot so that parseDecimal sees one format: with a comma
    // locale, "1,5" becomes "1.5".
    normalized.replace(locale.decimalPoint(), QStringLiteral("."));
    if (const std::optional<double> value = rules::parseDecimal(normalized)) {
        // A negative price would take money off every record at this norm.
        if (*value < 0)
            throw db::ConversionError(
                QStringLiteral("Поле «%1» не может быть отрицательным!").arg(field));
        return *value;
    }
    throw db::ConversionError(
        QStringLiteral("\"%1\" не является числом (%2)").arg(text.trimmed(), field));
}

} // namespace norm_format
