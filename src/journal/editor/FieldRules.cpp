#include "FieldRules.h"

#include "PieceRate.h"
#include "rules/NumberFormat.h"
#include "rules/OutputKind.h"

#include <QKeyEvent>

namespace field_rules {

QString operationText(const QString& mark, const QString& type, int naimen)
{
    return mark.trimmed() + QStringLiteral("; ") + type.trimmed() + QStringLiteral("; ") +
           outputKindText(naimen);
}

QString emptyAsZero(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("0") : text;
}

bool digitAllowed(const QString& typed)
{
    if (typed == QStringLiteral("\b"))
        return true;
    return typed.size() == 1 && typed.at(0) >= u'0' && typed.at(0) <= u'9';
}

std::optional<QString> quantityRefusal(double quantity, double required, int rejects)
{
    if (quantity > required && required > 0)
        return QStringLiteral("Количество изделий не может быть больше требуемого!");
    if (rejects > quantity)
        return QStringLiteral("Брак не может быть больше количества изделий!");
    return std::nullopt;
}

float consumptionFactor(const QString& goodsName, double mass, double colourQuantity)
{
    const bool paint = goodsName.toUpper().contains(QStringLiteral("RAL"));
    return static_cast<float>(rules::roundHalfEven(paint ? colourQuantity : mass, 4));
}

double proposedConsumption(double quantity, float factor)
{
    return rules::roundHalfEven(quantity * piece_rate::decimalValue(factor), 4);
}

std::optional<QString> consumptionRefusal(double consumption, double lotRemainder)
{
    if (rules::roundHalfEven(consumption, 3) > rules::roundHalfEven(lotRemainder, 3))
        return QStringLiteral("Расход ТМЦ не может быть больше партии!");
    if (!(consumption > 0))
        return QStringLiteral("Расход ТМЦ не может быть 0!");
    return std::nullopt;
}

} // namespace field_rules

bool DigitKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Paste))
        return true;
    if (key->key() == Qt::Key_Backspace)
        return false;
    const QString typed = key->text();
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return false; // arrows, Delete, Enter, Esc, Tab, shortcuts
    return !field_rules::digitAllowed(typed);
}
