#pragma once

#include "ExitCode.h"
#include "ToolOptions.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <variant>

// Why the command line leads to no command: a usage error or --help, with
// the text to print.
struct CommandLineStop {
    ExitCode code;
    QString text;
};

// Where the tool stands, for finding its SQL.
struct ToolPlace {
    QString executableFolder;
    QString sourceSqlFolder; // the db/ folder of the tree it was built from
};

namespace command_line {

// arguments[0] is the program. PGDATABASE and PIECEWORK_BUILTIN_PASSWORD are
// read from environment; the rest of the connection is left to libpq.
std::variant<ToolOptions, CommandLineStop>
parse(const QStringList& arguments, const QProcessEnvironment& environment, const ToolPlace& place);

QString helpText();

inline constexpr const char* defaultBuiltinLogin = "sys";

} // namespace command_line
