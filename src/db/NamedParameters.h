#pragma once

#include <QString>
#include <QStringList>

namespace db {

struct PositionalSql {
    QString sql;       // the text with every ":name" replaced by '?'
    QStringList names; // the parameter names in order of appearance (repeats included)
};

// Turns ":name" placeholders into ODBC's positional '?'. Casts such as
// "::t_integer", quoted strings and identifiers, comments and dollar-quoted
// bodies are left alone.
PositionalSql toPositional(const QString& sql);

} // namespace db
