/*
 * A recursive-descent parser that turns expression text into a Node tree, with one method per
 * precedence level from the loosest to the tightest: OR, AND, NOT, a single comparison, + and −, *
 * and /, unary sign, then primaries (brackets, strings, numbers, calls, TRUE/FALSE, field names).
 * Each method returns null on failure, and its callers pass that null up. fail() keeps only the
 * first message. All methods share the single cursor m_pos. take() and takeWord() skip spaces
 * first and move the cursor only on a match.
 */
#include "ExpressionParser.h"

namespace report {

namespace {

using Node = Expression::Node;
using NodePtr = std::shared_ptr<Node>;

// QChar::isLetter accepts any script, Cyrillic included; digits may follow but cannot start a
// name.
bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

NodePtr binary(Node::Op op, NodePtr left, NodePtr right)
{
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::Binary;
    node->op = op;
    node->args = {std::move(left), std::move(right)};
    return node;
}

NodePtr unary(Node::Kind kind, NodePtr operand)
{
    auto node = std::make_shared<Node>();
    node->kind = kind;
    node->args = {std::move(operand)};
    return node;
}

} // namespace

ExpressionParser::ExpressionParser(const QString& text)
    : m_text(text)
{
}

NodePtr ExpressionParser::parse()
{
    NodePtr root = parseOr();
    if (!root)
        return nullptr;
    skipSpace();
    if (m_pos < m_text.size())
        return fail(QStringLiteral("лишний текст в позиции %1").arg(m_pos + 1));
    return root;
}

NodePtr ExpressionParser::parseOr()
{
    NodePtr left = parseAnd();
    // The loop builds a left-leaning tree, "a OR b OR c" as (a OR b) OR c. A failed right side
    // turns left into null, which ends the loop.
    while (left && takeWord(u"OR")) {
        NodePtr right = parseAnd();
        left = right ? binary(Node::Op::Or, left, right) : nullptr;
    }
    return left;
}

NodePtr ExpressionParser::parseAnd()
{
    NodePtr left = parseNot();
    while (left && takeWord(u"AND")) {
        NodePtr right = parseNot();
        left = right ? binary(Node::Op::And, left, right) : nullptr;
    }
    return left;
}

NodePtr ExpressionParser::parseNot()
{
    // NOT binds looser than comparisons, so "NOT a = b" is NOT (a = b); the recursion also allows
    // NOT NOT x.
    if (takeWord(u"NOT")) {
        NodePtr operand = parseNot();
        return operand ? unary(Node::Kind::Not, operand) : nullptr;
    }
    return parseComparison();
}

NodePtr ExpressionParser::parseComparison()
{
    // Only one comparison is taken, so in "a<b<c" the trailing "<c" is left over and reported as
    // extra text or a missing bracket.
    NodePtr left = parseAdditive();
    if (!left)
        return nullptr;
    // Two-character tokens come before their one-character prefixes, so "<=" is not read as "<"
    // followed by "=".
    static const std::pair<QStringView, Node::Op> operators[] = {
        {u"<>", Node::Op::NotEqual}, {u"<=", Node::Op::LessEqual}, {u">=", Node::Op::GreaterEqual},
        {u"=", Node::Op::Equal},     {u"<", Node::Op::Less},       {u">", Node::Op::Greater},
    };
    for (const auto& [token, op] : operators) {
        if (take(token)) {
            NodePtr right = parseAdditive();
            return right ? binary(op, left, right) : nullptr;
        }
    }
    return left;
}

NodePtr ExpressionParser::parseAdditive()
{
    NodePtr left = parseTerm();
    // Left-associative like OR: "a-b-c" is (a-b)-c.
    while (left) {
        Node::Op op;
        if (take(u"+"))
            op = Node::Op::Add;
        else if (take(u"-"))
            op = Node::Op::Subtract;
        else
            break;
        NodePtr right = parseTerm();
        left = right ? binary(op, left, right) : nullptr;
    }
    return left;
}

NodePtr ExpressionParser::parseTerm()
{
    NodePtr left = parseUnary();
    while (left) {
        Node::Op op;
        if (take(u"*"))
            op = Node::Op::Multiply;
        else if (take(u"/"))
            op = Node::Op::Divide;
        else
            break;
        NodePtr right = parseUnary();
        left = right ? binary(op, left, right) : nullptr;
    }
    return left;
}

NodePtr ExpressionParser::parseUnary()
{
    // Unary minus binds tighter than * and /, so "-a*b" is (-a)*b; a unary plus is simply dropped.
    if (take(u"-")) {
        NodePtr operand = parseUnary();
        return operand ? unary(Node::Kind::Negate, operand) : nullptr;
    }
    if (take(u"+"))
        return parseUnary();
    return parsePrimary();
}

NodePtr ExpressionParser::parsePrimary()
{
    skipSpace();
    if (m_pos >= m_text.size())
        return fail(QStringLiteral("выражение оборвано"));
    const QChar c = m_text.at(m_pos);
    if (take(u"(")) {
        NodePtr inner = parseOr();
        if (inner && !take(u")"))
            return fail(QStringLiteral("нет закрывающей скобки"));
        return inner;
    }
    if (c == QLatin1Char('\''))
        return parseString();
    // A number may begin with its point, as in ".5".
    if (c.isDigit() || c == QLatin1Char('.'))
        return parseNumber();
    if (!isIdentifierStart(c))
        return fail(QStringLiteral("неожиданный знак «%1» в позиции %2").arg(c).arg(m_pos + 1));

    const QString name = identifier();
    skipSpace();
    // A name followed by "(", even after spaces, is a function call. Otherwise TRUE and FALSE, in
    // any case, are literals, so a field by either name cannot be reached.
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('('))
        return parseCall(name);
    auto node = std::make_shared<Node>();
    if (name.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
        node->literal = Value::ofBoolean(true);
    } else if (name.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
        node->literal = Value::ofBoolean(false);
    } else {
        node->kind = Node::Kind::Field;
        node->name = name;
    }
    return node;
}

NodePtr ExpressionParser::parseCall(const QString& name)
{
    // IF takes three arguments, STR and SUM one each; names are matched after upper-casing.
    const QString upper = name.toUpper();
    auto node = std::make_shared<Node>();
    int arity = 1;
    if (upper == QLatin1String("IF")) {
        node->kind = Node::Kind::If;
        arity = 3;
    } else if (upper == QLatin1String("STR")) {
        node->kind = Node::Kind::Str;
    } else if (upper == QLatin1String("SUM")) {
        node->kind = Node::Kind::Sum;
    } else {
        return fail(QStringLiteral("неизвестная функция %1").arg(name));
    }
    // parsePrimary has already seen the "(", so this only consumes it.
    take(u"(");
    for (int i = 0; i < arity; ++i) {
        if (i > 0 && !take(u","))
            return fail(QStringLiteral("функции %1 нужно аргументов: %2").arg(name).arg(arity));
        NodePtr arg = parseOr();
        if (!arg)
            return nullptr;
        node->args.push_back(std::move(arg));
    }
    // A surplus argument leaves a "," where ")" is expected, so it fails with the same
    // argument-count message.
    if (!take(u")"))
        return fail(QStringLiteral("функции %1 нужно аргументов: %2").arg(name).arg(arity));
    return node;
}

NodePtr ExpressionParser::parseNumber()
{
    const qsizetype start = m_pos;
    // There is no exponent form: the digits stop at the first letter, so "1e5" leaves "e5" behind
    // as a name.
    while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
        ++m_pos;
    bool isFloat = false;
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('.')) {
        isFloat = true;
        ++m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
            ++m_pos;
    }
    const QString digits = m_text.mid(start, m_pos - start);
    bool ok = false;
    auto node = std::make_shared<Node>();
    if (!isFloat) {
        node->literal = Value::ofInteger(digits.toLongLong(&ok));
        // An integer too long for qint64 (say 20 digits) is read as a double instead.
        if (!ok)
            node->literal = Value::ofFloat(digits.toDouble(&ok));
    } else {
        node->literal = Value::ofFloat(digits.toDouble(&ok));
    }
    if (!ok)
        return fail(QStringLiteral("неверное число «%1»").arg(digits));
    return node;
}

NodePtr ExpressionParser::parseString()
{
    ++m_pos; // the opening quote
    QString text;
    while (m_pos < m_text.size()) {
        const QChar c = m_text.at(m_pos++);
        if (c != QLatin1Char('\'')) {
            text += c;
        } else if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\'')) {
            text += c;
            ++m_pos;
        } else {
            auto node = std::make_shared<Node>();
            node->literal = Value::ofText(text);
            return node;
        }
    }
    // Reached the end of the text without a closing quote.
    return fail(QStringLiteral("строка не закрыта кавычкой"));
}

void ExpressionParser::skipSpace()
{
    while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
        ++m_pos;
}

bool ExpressionParser::take(QStringView token)
{
    skipSpace();
    // Tokens match exactly; word operators go through takeWord for case and word boundaries.
    if (QStringView(m_text).mid(m_pos).startsWith(token)) {
        m_pos += token.size();
        return true;
    }
    return false;
}

// Matches regardless of letter case, but only as a whole word: in "ORDER" the D after OR is part
// of a name, so OR is not taken.
bool ExpressionParser::takeWord(QStringView word)
{
    skipSpace();
    const QStringView rest = QStringView(m_text).mid(m_pos);
    if (!rest.startsWith(word, Qt::CaseInsensitive))
        return false;
    if (rest.size() > word.size() && isIdentifierPart(rest.at(word.size())))
        return false;
    m_pos += word.size();
    return true;
}

QString ExpressionParser::identifier()
{
    const qsizetype start = m_pos;
    while (m_pos < m_text.size() && isIdentifierPart(m_text.at(m_pos)))
        ++m_pos;
    return m_text.mid(start, m_pos - start);
}

NodePtr ExpressionParser::fail(const QString& message)
{
    // Only the first failure is kept.
    if (m_error.isEmpty())
        m_error = message;
    return nullptr;
}

} // namespace report
