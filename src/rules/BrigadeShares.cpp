/*
 * Keeps one table that pairs each brigade division with its server code and operator caption, and
 * reads and shows a member's hours and KTU. Lookups by division index the table by the enum's
 * value, and lookups by code scan it. The readers return a value or the operator's refusal, and
 * the text functions write values back in forms the readers accept.
 */
#include "BrigadeShares.h"

#include "NumberFormat.h"

#include <QRegularExpression>
#include <array>

namespace brigade_shares {

namespace {
struct Way {
    Division division;
    const char* code;
    const char* caption;
};
// Entries must stay in the enum's order, because wayOf casts the division to an index:
// Division::Ktu (2) finds the third entry.
const std::array<Way, 4> ways = {{
    {Division::Equal, "equal", "поровну"},
    {Division::Hours, "hours", "по часам"},
    {Division::Ktu, "ktu", "по КТУ"},
    {Division::HoursKtu, "hours_ktu", "по часам и КТУ"},
}};

const Way& wayOf(Division division)
{
    return ways[static_cast<std::size_t>(division)];
}
} // namespace

QStringList divisionCaptions()
{
    QStringList captions;
    for (const Way& way : ways)
        captions << QString::fromUtf8(way.caption);
    return captions;
}

QString caption(Division division)
{
    return QString::fromUtf8(wayOf(division).caption);
}

QString code(Division division)
{
    return QString::fromLatin1(wayOf(division).code);
}

// An unknown code, the empty one included, gives nothing rather than a default way.
std::optional<Division> fromCode(const QString& code)
{
    for (const Way& way : ways)
        if (code == QLatin1String(way.code))
            return way.division;
    return std::nullopt;
}

bool needsHours(Division division)
{
    return division != Division::Equal;
}

HoursReading readHours(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // The pattern allows at most six digits, so toInt cannot overflow. Signs, inner spaces and
    // decimals are refused here, and "0" is caught just below.
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,6}$"));
    if (!whole.match(trimmed).hasMatch())
        return {std::nullopt,
                QStringLiteral("Часы члена бригады пишутся целым числом, а введено «%1».")
                    .arg(trimmed)};
    const int hours = trimmed.toInt();
    if (hours <= 0)
        return {std::nullopt, QStringLiteral("Часы члена бригады должны быть больше 0.")};
    return {hours, std::nullopt};
}

KtuReading readKtu(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QString range = QStringLiteral("КТУ должен быть больше 0 и не больше 3");
    if (trimmed.isEmpty())
        return {1.0, range + QStringLiteral(": укажите его (обычно 1).")};
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,3}([.,][0-9]*)?$"));
    if (!decimal.match(trimmed).hasMatch())
        return {1.0,
                QStringLiteral("КТУ — число с запятой, например 1,2; введено «%1».").arg(trimmed)};
    const int separator = trimmed.indexOf(QRegularExpression(QStringLiteral("[.,]")));
    // The pattern allows any number of decimals, so they are counted here: "1,234" has three after
    // the separator and is refused.
    if (separator >= 0 && trimmed.size() - separator - 1 > 2)
        return {1.0, QStringLiteral("КТУ пишется не больше чем с двумя знаками после запятой.")};
    const double ktu = rules::parseDecimal(trimmed).value_or(0.0);
    if (ktu <= 0 || ktu > maxKtu)
        return {1.0, range + QStringLiteral(", а введено %1.").arg(rules::formatGeneral(ktu))};
    return {ktu, std::nullopt};
}

QString hoursText(const std::optional<int>& hours)
{
    return hours ? QString::number(*hours) : QString();
}

QString ktuText(double ktu)
{
    return rules::formatGeneral(rules::roundHalfEven(ktu, 2));
}

} // namespace brigade_shares
