#pragma once

#include "ExpressionNode.h"

namespace report {

// Recursive descent over the expression text; builds the node tree.
class ExpressionParser {
public:
    explicit ExpressionParser(const QString& text);

    // Nothing, with a message in error(), when the text is not an expression.
    [[nodiscard]] std::shared_ptr<Expression::Node> parse();
    [[nodiscard]] const QString& error() const { return m_error; }

private:
    using NodePtr = std::shared_ptr<Expression::Node>;

    NodePtr parseOr();
    NodePtr parseAnd();
    NodePtr parseNot();
    NodePtr parseComparison();
    NodePtr parseAdditive();
    NodePtr parseTerm();
    NodePtr parseUnary();
    NodePtr parsePrimary();
    NodePtr parseCall(const QString& name);
    NodePtr parseNumber();
    NodePtr parseString();

    void skipSpace();
    bool take(QStringView token);
    bool takeWord(QStringView word);
    QString identifier();
    NodePtr fail(const QString& message);

    QString m_text;
    qsizetype m_pos = 0;
    QString m_error;
};

} // namespace report
