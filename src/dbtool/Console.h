#pragma once

#include <QTextStream>

// Where a command writes: out for what was asked (the report, the SQL of a
// dry run), err for refusals, errors and notes.
struct Console {
    QTextStream& out;
    QTextStream& err;
};
