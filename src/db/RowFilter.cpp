/*
 * Compiles filter text into a tree of FilterNode with a recursive-descent Parser and tests fetched
 * rows against that tree. "or" binds more loosely than "and", which binds more loosely than "not"
 * and parentheses. Field names become column indexes and numeric literals become doubles at
 * compile time, so evaluate only walks the tree for each row. RowFilter owns the root, and an
 * empty text leaves no root, which matches every row. The sort shares compareValues and
 * indexOfField.
 */
#include "RowFilter.h"

#include "DatabaseError.h"
#include "RussianOrder.h"

#include <QDate>
#include <QDateTime>
#include <optional>
#include <vector>

namespace db {

// Leaf operations use field and literal. And and Or use left and right, and Not uses only left.
enum class FilterOp { Eq, Ne, Lt, Gt, Le, Ge, Like, IsNull, IsNotNull, And, Or, Not };

struct FilterNode {
    FilterOp op = FilterOp::Eq;
    // Column index into the fetched row, checked when parsed; stays -1 in And, Or and Not nodes.
    int field = -1;
    QVariant literal;
    std::optional<double> number; // of a numeric literal, read once for every row
    std::unique_ptr<FilterNode> left;
    std::unique_ptr<FilterNode> right;
};

namespace {

// Bool counts as numeric, so true and false compare as 1 and 0.
bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Any other value is read as trimmed text, so " 12 " gives 12 and "abc" fails.
bool toNumber(const QVariant& v, double& out)
{
    // Fetched numbers are doubles and ints: read without QVariant's conversions.
    switch (v.typeId()) {
    case QMetaType::Double:
        out = *static_cast<const double*>(v.constData());
        return true;
    case QMetaType::Int:
        out = *static_cast<const int*>(v.constData());
        return true;
    default:
        break;
    }
    if (isNumeric(v)) {
        out = v.toDouble();
        return true;
    }
    bool ok = false;
    out = v.toString().trimmed().toDouble(&ok);
    return ok;
}

// Holds references to the text and the field names, so it lives only as a temporary inside
// compile. Every parse step moves m_pos forward over the text.
class Parser {
public:
    Parser(const QString& text, const QStringList& fields)
        : m_text(text)
        , m_fields(fields)
    {
    }

    std::unique_ptr<FilterNode> parse()
    {
        auto node = parseOr();
        skipSpaces();
        // Text left after the outermost expression, such as a stray ")", is refused.
        if (m_pos < m_text.size())
            fail(QStringLiteral("лишний текст"));
        return node;
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        throw DatabaseError(QStringLiteral("Строки окна не удалось отобрать по условию."), {},
                            QStringLiteral("Ошибка в условии отбора \"%1\": %2").arg(m_text, what));
    }

    void skipSpaces()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // Matches a whole keyword in any case. "or(" matches "or", but "order" does not, because a
    // letter, digit or underscore follows.
    bool acceptWord(const QString& word)
    {
        skipSpaces();
        const qsizetype end = m_pos + word.size();
        if (end > m_text.size() ||
            m_text.mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        if (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'_'))
            return false;
        m_pos = end;
        return true;
    }

    // Matches exactly, with no word boundary check.
    bool acceptSymbol(const QString& symbol)
    {
        skipSpaces();
        if (m_text.mid(m_pos, symbol.size()) != symbol)
            return false;
        m_pos += symbol.size();
        return true;
    }

    std::unique_ptr<FilterNode> binary(FilterOp op, std::unique_ptr<FilterNode> l,
                                       std::unique_ptr<FilterNode> r)
    {
        auto node = std::make_unique<FilterNode>();
        node->op = op;
        node->left = std::move(l);
        node->right = std::move(r);
        return node;
    }

    std::unique_ptr<FilterNode> parseOr()
    {
        auto node = parseAnd();
        // Left-associative: "a=1 or b=2 or c=3" becomes Or(Or(a, b), c).
        while (acceptWord(QStringLiteral("or")))
            node = binary(FilterOp::Or, std::move(node), parseAnd());
        return node;
    }

    std::unique_ptr<FilterNode> parseAnd()
    {
        auto node = parseUnary();
        while (acceptWord(QStringLiteral("and")))
            node = binary(FilterOp::And, std::move(node), parseUnary());
        return node;
    }

    std::unique_ptr<FilterNode> parseUnary()
    {
        // Recursing here lets "not not a=1" nest. Inside parentheses the grammar starts again from
        // the loosest level.
        if (acceptWord(QStringLiteral("not")))
            return binary(FilterOp::Not, parseUnary(), nullptr);
        if (acceptSymbol(QStringLiteral("("))) {
            auto node = parseOr();
            if (!acceptSymbol(QStringLiteral(")")))
                fail(QStringLiteral("нет закрывающей скобки"));
            return node;
        }
        return parseComparison();
    }

    // Takes letters, digits, underscores and dots, and keeps what follows the last dot, so
    // "t.marka" names the field marka.
    QString parseIdentifier()
    {
        skipSpaces();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() &&
               (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_' || m_text[m_pos] == u'.'))
            ++m_pos;
        if (start == m_pos)
            fail(QStringLiteral("ожидалось имя поля"));
        QString name = m_text.mid(start, m_pos - start);
        const qsizetype dot = name.lastIndexOf(u'.');
        return dot >= 0 ? name.mid(dot + 1) : name;
    }

    QVariant parseLiteral()
    {
        skipSpaces();
        if (m_pos >= m_text.size())
            fail(QStringLiteral("ожидалось значение"));
        // Quoted text: a doubled quote stands for one, so 'O''Neil' reads as O'Neil. A text that
        // ends before the closing quote is refused.
        if (m_text[m_pos] == u'\'') {
            QString value;
            ++m_pos;
            while (true) {
                if (m_pos >= m_text.size())
                    fail(QStringLiteral("незакрытая кавычка"));
                if (m_text[m_pos] == u'\'') {
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'\'') {
                        value += u'\'';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                value += m_text[m_pos++];
            }
            return value;
        }
        // Otherwise an optional sign, then digits and dots read as a double: "-3.5" gives -3.5.
        // "1.2.3" or a bare word fails the conversion.
        const qsizetype start = m_pos;
        if (m_text[m_pos] == u'-' || m_text[m_pos] == u'+')
            ++m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.'))
            ++m_pos;
        bool ok = false;
        const double number = m_text.mid(start, m_pos - start).toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("ожидалось число или текст в кавычках"));
        return number;
    }

    std::unique_ptr<FilterNode> parseComparison()
    {
        const QString name = parseIdentifier();
        auto node = std::make_unique<FilterNode>();
        node->field = indexOfField(m_fields, name);
        if (node->field < 0)
            fail(QStringLiteral("нет поля %1").arg(name));
        // The field is followed by "is [not] null", by "like", or by a comparison symbol.
        if (acceptWord(QStringLiteral("is"))) {
            const bool negated = acceptWord(QStringLiteral("not"));
            if (!acceptWord(QStringLiteral("null")))
                fail(QStringLiteral("ожидалось null"));
            node->op = negated ? FilterOp::IsNotNull : FilterOp::IsNull;
            return node;
        }
        if (acceptWord(QStringLiteral("like"))) {
            node->op = FilterOp::Like;
            // A numeric pattern becomes its text, so like 5 matches "5".
            node->literal = parseLiteral().toString();
            return node;
        }
        // Two-character symbols are tried first, so "<=" is not taken as "<" followed by a literal
        // starting with "=".
        static const std::pair<const char*, FilterOp> ops[] = {
            {"<>", FilterOp::Ne}, {"!=", FilterOp::Ne}, {"<=", FilterOp::Le}, {">=", FilterOp::Ge},
            {"=", FilterOp::Eq},  {"<", FilterOp::Lt},  {">", FilterOp::Gt}};
        for (const auto& [symbol, op] : ops) {
            if (acceptSymbol(QString::fromLatin1(symbol))) {
                node->op = op;
                node->literal = parseLiteral();
                // Only an unquoted number gets the cached double. A quoted '5' stays text and goes
                // through compareValues.
                if (isNumeric(node->literal))
                    node->number = node->literal.toDouble();
                return node;
            }
        }
        fail(QStringLiteral("ожидалась операция сравнения"));
    }

    const QString& m_text;
    const QStringList& m_fields;
    qsizetype m_pos = 0;
};

bool evaluate(const FilterNode& node, const QList<QVariant>& row)
{
    switch (node.op) {
    case FilterOp::And:
        // && and || skip the right side once the left decides.
        return evaluate(*node.left, row) && evaluate(*node.right, row);
    case FilterOp::Or:
        return evaluate(*node.left, row) || evaluate(*node.right, row);
    case FilterOp::Not:
        return !evaluate(*node.left, row);
    default:
        break;
    }
    const QVariant& value = row.at(node.field);
    if (node.op == FilterOp::IsNull)
        return value.isNull();
    if (node.op == FilterOp::IsNotNull)
        return !value.isNull();
    // A null value fails every comparison, "<>" included, and "like".
    if (value.isNull())
        return false;
    if (node.op == FilterOp::Like)
        return likeMatch(value.toString(), node.literal.toString());

    int order = 0;
    double a = 0;
    if (node.number && toNumber(value, a)) {
        const double b = *node.number;
        order = a < b ? -1 : (a > b ? 1 : 0);
    } else if (node.number) {
        // A numeric literal against a value that is not a number: only "<>" holds. For the value
        // "abc", x<>5 is true and x=5 is false.
        return node.op == FilterOp::Ne;
    } else {
        // A text literal still compares as a number when the value is numeric: the value 12
        // against '9' gives 12 > 9.
        order = compareValues(value, node.literal);
    }
    switch (node.op) {
    case FilterOp::Eq:
        return order == 0;
    case FilterOp::Ne:
        return order != 0;
    case FilterOp::Lt:
        return order < 0;
    case FilterOp::Gt:
        return order > 0;
    case FilterOp::Le:
        return order <= 0;
    case FilterOp::Ge:
        return order >= 0;
    default:
        return false;
    }
}

} // namespace

// The first name that matches wins when names repeat apart from case.
int indexOfField(const QStringList& fieldNames, const QString& name)
{
    for (int i = 0; i < fieldNames.size(); ++i) {
        if (fieldNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int compareValues(const QVariant& a, const QVariant& b)
{
    // Two nulls are equal, and a null sorts before any value.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    double x = 0;
    double y = 0;
    // Compares as numbers when either side is numeric and both read as numbers. The int 10 against
    // the text "9" gives 1. Against "abc" it falls through to text.
    if ((isNumeric(a) || isNumeric(b)) && toNumber(a, x) && toNumber(b, y))
        return x < y ? -1 : (x > y ? 1 : 0);
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate() ? -1 : (a.toDate() > b.toDate() ? 1 : 0);
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime() ? -1 : (a.toDateTime() > b.toDateTime() ? 1 : 0);
    // Mixed or other types compare as their text.
    return compareRussian(a.toString(), b.toString());
}

// Matches the whole value. A % remembers where it stood, and on a mismatch the match returns there
// and lets % take one more character. Pattern "%b" against "abb": % then b fails at "a", % takes
// "a", b matches the first "b", the pattern runs out before "b" is left, % takes "ab", and b
// matches the last "b".
bool likeMatch(const QString& value, const QString& pattern)
{
    // % any run, _ any one character, \ takes the next character literally.
    struct Token {
        QChar c;
        bool literal;
    };
    std::vector<Token> tokens;
    // Both sides are case-folded, so 'ab%' matches "ABC".
    const QString p = pattern.toCaseFolded();
    for (qsizetype i = 0; i < p.size(); ++i) {
        // A trailing backslash has nothing to escape and matches a backslash.
        if (p[i] == u'\\' && i + 1 < p.size())
            tokens.push_back({p[++i], true});
        else
            tokens.push_back({p[i], false});
    }
    const QString v = value.toCaseFolded();
    size_t pi = 0;
    qsizetype vi = 0;
    std::optional<size_t> starP;
    qsizetype starV = 0;
    while (vi < v.size()) {
        if (pi < tokens.size() && !tokens[pi].literal && tokens[pi].c == u'%') {
            starP = pi++;
            starV = vi;
        } else if (pi < tokens.size() &&
                   ((!tokens[pi].literal && tokens[pi].c == u'_') || tokens[pi].c == v[vi])) {
            ++vi;
            ++pi;
        } else if (starP) {
            pi = *starP + 1;
            vi = ++starV;
        } else {
            return false;
        }
    }
    // Trailing % signs match the empty rest, so "ab%" matches "ab".
    while (pi < tokens.size() && !tokens[pi].literal && tokens[pi].c == u'%')
        ++pi;
    return pi == tokens.size();
}

RowFilter::RowFilter() = default;
RowFilter::~RowFilter() = default;
RowFilter::RowFilter(RowFilter&&) noexcept = default;
RowFilter& RowFilter::operator=(RowFilter&&) noexcept = default;

RowFilter RowFilter::compile(const QString& text, const QStringList& fieldNames)
{
    RowFilter filter;
    // Whitespace-only text also gives no root, and isEmpty is then true.
    if (!text.trimmed().isEmpty())
        filter.m_root = Parser(text, fieldNames).parse();
    return filter;
}

bool RowFilter::matches(const QList<QVariant>& row) const
{
    return !m_root || evaluate(*m_root, row);
}

} // namespace db
