/*
 * Evaluates parsed expression trees against a row. parse() hands the text to ExpressionParser,
 * then walks the tree once to list its Field nodes and number its SUM() nodes. bind() then writes
 * each field's row position into its node, and evaluate() reads the row and the sums through
 * EvalContext. evaluateSumArgument() evaluates just the argument of one SUM(), so a band can add
 * it up row by row. Arithmetic stays in 64-bit integers until a float, a division or an overflow
 * moves it to double.
 */
#include "engine/Expression.h"

#include "ExpressionNode.h"
#include "ExpressionParser.h"
#include "engine/ReportNumberFormat.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

using Node = Expression::Node;

// Pre-order walk: a SUM() is numbered before any SUM() inside its argument, and "SUM(a)+SUM(b)"
// numbers them 0 and 1.
void collect(Node* node, std::vector<Node*>& fields, std::vector<const Node*>& sums)
{
    if (node->kind == Node::Kind::Field)
        fields.push_back(node);
    if (node->kind == Node::Kind::Sum) {
        node->index = int(sums.size());
        sums.push_back(node);
    }
    for (const auto& arg : node->args)
        collect(arg.get(), fields, sums);
}

Value arithmetic(Node::Op op, const Value& a, const Value& b)
{
    // A null is not Float, so it joins the integer path as 0: null + 5 gives the integer 5.
    const bool integers = a.type != Value::Type::Float && b.type != Value::Type::Float;
    if (integers && op != Node::Op::Divide) {
        const qint64 x = a.isNull() ? 0 : a.integer;
        const qint64 y = b.isNull() ? 0 : b.integer;
        qint64 r = 0;
        bool overflow = false;
        if (op == Node::Op::Add)
            overflow = __builtin_add_overflow(x, y, &r);
        else if (op == Node::Op::Subtract)
            overflow = __builtin_sub_overflow(x, y, &r);
        else
            overflow = __builtin_mul_overflow(x, y, &r);
        // An overflow falls through to doubles instead of wrapping, so the largest qint64 plus 1
        // comes out as a float near 9.22e18.
        if (!overflow)
            return Value::ofInteger(r);
    }
    const double x = a.toDouble();
    const double y = b.toDouble();
    switch (op) {
    case Node::Op::Add:
        return Value::ofFloat(x + y);
    case Node::Op::Subtract:
        return Value::ofFloat(x - y);
    case Node::Op::Multiply:
        return Value::ofFloat(x * y);
    // Division always goes through doubles, so 7/2 gives 3.5, not 3.
    default:
        // Nothing to print rather than an infinity.
        return y == 0.0 ? Value() : Value::ofFloat(x / y);
    }
}

// -1, 0 or 1; nothing when a null takes part (a null equals only a null).
std::optional<int> compare(const Value& a, const Value& b)
{
    if (a.isNull() || b.isNull()) {
        if (a.isNull() && b.isNull())
            return 0;
        return std::nullopt;
    }
    // Two texts compare by QString::compare, which is case-sensitive.
    if (a.type == Value::Type::Text && b.type == Value::Type::Text)
        return a.text.compare(b.text) < 0 ? -1 : (a.text == b.text ? 0 : 1);
    // Text against a non-text: if the trimmed text reads as a number, the numeric comparison below
    // is used ('12' = 12 is true). Otherwise both sides are turned into text with '.' and compared
    // as strings, so 'abc' against 5 compares "abc" with "5".
    if (a.type == Value::Type::Text || b.type == Value::Type::Text) {
        const Value& textual = a.type == Value::Type::Text ? a : b;
        bool ok = false;
        textual.text.trimmed().toDouble(&ok);
        if (!ok) {
            const QString x = ReportNumberFormat::text(a, QLatin1Char('.'));
            const QString y = ReportNumberFormat::text(b, QLatin1Char('.'));
            return x < y ? -1 : (x == y ? 0 : 1);
        }
    }
    // Integers compare exactly only when neither side is float or text, avoiding rounding through
    // double.
    if (a.type != Value::Type::Float && b.type != Value::Type::Float &&
        a.type != Value::Type::Text && b.type != Value::Type::Text)
        return a.integer < b.integer ? -1 : (a.integer == b.integer ? 0 : 1);
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (x == y ? 0 : 1);
}

Value comparison(Node::Op op, const Value& a, const Value& b)
{
    const std::optional<int> c = compare(a, b);
    // A null against a non-null makes every operator false except <>, which is true.
    if (!c)
        return Value::ofBoolean(op == Node::Op::NotEqual);
    switch (op) {
    case Node::Op::Equal:
        return Value::ofBoolean(*c == 0);
    case Node::Op::NotEqual:
        return Value::ofBoolean(*c != 0);
    case Node::Op::Less:
        return Value::ofBoolean(*c < 0);
    case Node::Op::Greater:
        return Value::ofBoolean(*c > 0);
    case Node::Op::LessEqual:
        return Value::ofBoolean(*c <= 0);
    default:
        return Value::ofBoolean(*c >= 0);
    }
}

Value evaluateNode(const Node& node, const EvalContext& context)
{
    switch (node.kind) {
    case Node::Kind::Literal:
        return node.literal;
    case Node::Kind::Field:
        // An unbound field (index -1) or a row too short gives null instead of failing.
        if (context.row && node.index >= 0 && node.index < int(context.row->size()))
            return (*context.row)[node.index];
        return {};
    case Node::Kind::Negate: {
        const Value v = evaluateNode(*node.args[0], context);
        // A float just flips sign; anything else goes through 0 − v, so negating the smallest
        // qint64 overflows into a float.
        if (v.type == Value::Type::Float)
            return Value::ofFloat(-v.real);
        return arithmetic(Node::Op::Subtract, Value::ofInteger(0), v);
    }
    case Node::Kind::Not:
        return Value::ofBoolean(!evaluateNode(*node.args[0], context).isTrue());
    case Node::Kind::If:
        // Only the chosen branch is evaluated.
        return evaluateNode(*node.args[evaluateNode(*node.args[0], context).isTrue() ? 1 : 2],
                            context);
    case Node::Kind::Str:
        return Value::ofText(ReportNumberFormat::text(evaluateNode(*node.args[0], context),
                                                      context.decimalSeparator));
    case Node::Kind::Sum:
        // With no sums in the context, as while totals are being gathered, a SUM() reads as null.
        if (context.sums && node.index < int(context.sums->size()))
            return (*context.sums)[node.index];
        return {};
    case Node::Kind::Binary:
        break;
    }

    const Value a = evaluateNode(*node.args[0], context);
    // AND and OR stop early: the right side is not evaluated when the left already decides, and
    // the result is always a boolean.
    if (node.op == Node::Op::And && !a.isTrue())
        return Value::ofBoolean(false);
    if (node.op == Node::Op::Or && a.isTrue())
        return Value::ofBoolean(true);
    const Value b = evaluateNode(*node.args[1], context);
    switch (node.op) {
    case Node::Op::And:
    case Node::Op::Or:
        return Value::ofBoolean(b.isTrue());
    case Node::Op::Add:
        // A text on either side makes + join the two text forms, with the context's decimal
        // separator: 'No ' + 5 gives "No 5".
        if (a.type == Value::Type::Text || b.type == Value::Type::Text)
            return Value::ofText(ReportNumberFormat::text(a, context.decimalSeparator) +
                                 ReportNumberFormat::text(b, context.decimalSeparator));
        return arithmetic(node.op, a, b);
    case Node::Op::Subtract:
    case Node::Op::Multiply:
    case Node::Op::Divide:
        return arithmetic(node.op, a, b);
    default:
        return comparison(node.op, a, b);
    }
}

} // namespace

// The parse error is wrapped with the whole expression text. collect() runs once here, so field
// and SUM() lists match the stored tree.
std::optional<Expression> Expression::parse(const QString& text, QString* error)
{
    ExpressionParser parser(text);
    std::shared_ptr<Node> root = parser.parse();
    if (!root) {
        if (error)
            *error = QStringLiteral("Ошибка в выражении «%1»: %2").arg(text, parser.error());
        return std::nullopt;
    }
    Expression expression;
    expression.m_text = text;
    expression.m_root = std::move(root);
    collect(expression.m_root.get(), expression.m_fields, expression.m_sums);
    return expression;
}

// Names match regardless of letter case, and the first matching field wins. The position is
// written into the shared node itself, and binding stops at the first missing field.
bool Expression::bind(const QStringList& fields, QString* error)
{
    for (Node* field : m_fields) {
        const auto it = std::find_if(fields.cbegin(), fields.cend(), [&](const QString& f) {
            return f.compare(field->name, Qt::CaseInsensitive) == 0;
        });
        field->index = it == fields.cend() ? -1 : int(it - fields.cbegin());
        if (field->index < 0) {
            if (error)
                *error =
                    QStringLiteral("Ошибка в выражении «%1»: нет поля %2").arg(m_text, field->name);
            return false;
        }
    }
    return true;
}

Value Expression::evaluate(const EvalContext& context) const
{
    return evaluateNode(*m_root, context);
}

Value Expression::evaluateSumArgument(int sum, const EvalContext& context) const
{
    // at() throws on a SUM() number that is out of range.
    return evaluateNode(*m_sums.at(sum)->args[0], context);
}

} // namespace report
