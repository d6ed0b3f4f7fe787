#pragma once

#include "engine/Expression.h"

#include <vector>

namespace report {

struct Expression::Node {
    enum class Kind { Literal, Field, Negate, Not, Binary, If, Str, Sum };
    enum class Op {
        Add,
        Subtract,
        Multiply,
        Divide,
        Equal,
        NotEqual,
        Less,
        Greater,
        LessEqual,
        GreaterEqual,
        And,
        Or
    };

    Kind kind = Kind::Literal;
    Op op = Op::Add;
    Value literal;
    QString name;   // of a field
    int index = -1; // field position in the row, or the number of a SUM()
    std::vector<std::shared_ptr<Node>> args;
};

} // namespace report
