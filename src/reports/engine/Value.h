#pragma once

#include <QString>
#include <QVariant>

namespace report {

// A value of a report expression: a field of the current row, a literal, a sum
// or a computed result.
struct Value {
    enum class Type { Null, Integer, Float, Text, Boolean };

    Type type = Type::Null;
    qint64 integer = 0;
    double real = 0.0;
    QString text;

    static Value fromVariant(const QVariant& variant);
    static Value ofInteger(qint64 v) { return {Type::Integer, v, 0.0, {}}; }
    static Value ofFloat(double v) { return {Type::Float, 0, v, {}}; }
    static Value ofText(QString v) { return {Type::Text, 0, 0.0, std::move(v)}; }
    static Value ofBoolean(bool v) { return {Type::Boolean, v ? 1 : 0, 0.0, {}}; }

    [[nodiscard]] bool isNull() const { return type == Type::Null; }
    [[nodiscard]] bool isNumber() const
    {
        return type == Type::Integer || type == Type::Float || type == Type::Boolean;
    }
    // Null counts as zero in arithmetic, so that an empty cell does not blank a total.
    [[nodiscard]] double toDouble() const;
    [[nodiscard]] bool isTrue() const;
    // Equal as group values: same kind of value and same content.
    [[nodiscard]] bool sameAs(const Value& other) const;
};

} // namespace report
