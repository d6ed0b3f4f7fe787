#pragma once

#include "engine/Value.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace report {

// What an expression reads while it is evaluated: the current row (by field
// position, see bind()) and the running sums of its SUM() calls.
struct EvalContext {
    const std::vector<Value>* row = nullptr;
    const std::vector<Value>* sums = nullptr;
    QChar decimalSeparator = QLatin1Char('.');
};

// A cell expression such as "IF(naimen=0,'Готовая продукция','Заготовки')" or
// "sd1+sd2+sd3". Literals: numbers, 'text' ('' for a quote), TRUE, FALSE.
// Operators: + (numbers add, texts concatenate), -, *, /, = <> < > <= >=,
// AND, OR, NOT. Functions, in any letter case: IF(c,a,b), STR(x), SUM(x).
// Field names are matched in any letter case too. Copies share the parsed
// tree and so its binding: parse once per layout run.
class Expression {
public:
    struct Node;

    // Nothing, with a message in error, when the text is not an expression.
    [[nodiscard]] static std::optional<Expression> parse(const QString& text,
                                                         QString* error = nullptr);

    // Resolves field names to positions in the row; false with a message in
    // error when a field is not there.
    [[nodiscard]] bool bind(const QStringList& fields, QString* error = nullptr);

    [[nodiscard]] Value evaluate(const EvalContext& context) const;

    // The SUM() calls, numbered from 0 in the order they appear: a footer adds
    // the argument of each over the rows it covers and hands the totals back
    // in EvalContext::sums.
    [[nodiscard]] int sumCount() const { return int(m_sums.size()); }
    [[nodiscard]] Value evaluateSumArgument(int sum, const EvalContext& context) const;

    [[nodiscard]] const QString& text() const { return m_text; }

private:
    Expression() = default;

    QString m_text;
    std::shared_ptr<Node> m_root;
    std::vector<Node*> m_fields;
    std::vector<const Node*> m_sums;
};

} // namespace report
