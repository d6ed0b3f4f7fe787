/*
 * Converts query values into report values and defines their arithmetic, truth and grouping
 * equality. Integer kinds become Integer, and unsigned values above the qint64 maximum become
 * Float. Dates become text in day.month.year form, and anything unrecognised becomes its string
 * form. Nulls stay Null and read as zero and false.
 */
#include "engine/Value.h"

#include <QDate>
#include <QDateTime>
#include <limits>

namespace report {

Value Value::fromVariant(const QVariant& variant)
{
    if (variant.isNull())
        return {};
    switch (variant.metaType().id()) {
    case QMetaType::Bool:
        return ofBoolean(variant.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return ofInteger(variant.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = variant.toULongLong();
        // Values up to the qint64 maximum stay exact integers. Only larger ones lose precision as
        // a double.
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            return ofFloat(double(u));
        return ofInteger(qint64(u));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return ofFloat(variant.toDouble());
    case QMetaType::QDate:
        // Dates turn into text here, so they group and compare as strings.
        return ofText(variant.toDate().toString(QStringLiteral("dd.MM.yyyy")));
    case QMetaType::QDateTime:
        return ofText(variant.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    default:
        return ofText(variant.toString());
    }
}

double Value::toDouble() const
{
    switch (type) {
    case Type::Integer:
    case Type::Boolean:
        return double(integer);
    case Type::Float:
        return real;
    case Type::Text: {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        return ok ? v : 0.0;
    }
    case Type::Null:
        break;
    }
    return 0.0;
}

bool Value::isTrue() const
{
    switch (type) {
    case Type::Integer:
    case Type::Boolean:
        return integer != 0;
    case Type::Float:
        return real != 0.0;
    case Type::Text:
        // Any non-empty text is true, including "0".
        return !text.isEmpty();
    case Type::Null:
        break;
    }
    return false;
}

bool Value::sameAs(const Value& other) const
{
    // A null equals only another null.
    if (isNull() || other.isNull())
        return isNull() && other.isNull();
    // Text never equals a number: "1" and Integer 1 differ.
    if (type == Type::Text || other.type == Type::Text)
        return type == other.type && text == other.text;
    // Integer and Boolean compare by their integer field, so true equals Integer 1.
    if (type != Type::Float && other.type != Type::Float)
        return integer == other.integer;
    // When one side is Float both compare as doubles, so Integer 2 equals Float 2.0.
    return toDouble() == other.toDouble();
}

} // namespace report
