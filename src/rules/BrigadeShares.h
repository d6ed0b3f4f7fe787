#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// How a brigade's output is divided among its members, and what a member's
// hours and labour-participation coefficient (KTU) may be. No widgets.
namespace brigade_shares {

// In the order the brigade area offers them; Equal is the division of before.
enum class Division { Equal, Hours, Ktu, HoursKtu };

QStringList divisionCaptions(); // "поровну", "по часам", "по КТУ", "по часам и КТУ"
QString caption(Division division); // as offered to the operator
QString code(Division division);    // as the server names it: "equal", "hours", ...
std::optional<Division> fromCode(const QString& code);
// Whether the members' hours decide anything: every way but Equal needs them.
bool needsHours(Division division);

inline constexpr double maxKtu = 3.0;

// A field's text read for writing, or the refusal in the operator's words.
struct HoursReading {
    std::optional<int> hours; // nothing: the field was emptied, no hours given
    std::optional<QString> refusal;
};
struct KtuReading {
    double ktu = 1.0;
    std::optional<QString> refusal;
};

// Whole hours above 0; an empty field takes the hours away. The upper bound,
// the shift's length, is the server's to check at the moment it writes.
HoursReading readHours(const QString& text);
// A number above 0 and at most 3, with at most two decimals, comma or point.
KtuReading readKtu(const QString& text);

// As the fields show them: "" for no hours, a KTU with a decimal comma ("1,25", "1").
QString hoursText(const std::optional<int>& hours);
QString ktuText(double ktu);

} // namespace brigade_shares
