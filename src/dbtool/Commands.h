#pragma once

#include "Console.h"
#include "ExitCode.h"
#include "ToolOptions.h"

#include <QStringList>

#include <span>

// One entry per command: a new command is one more entry in commands().
struct CommandEntry {
    const char* name;
    const char* summary;
    QStringList options;  // long names of the options it takes beyond the connection's
    int maxArguments = 0; // words after the command
    ExitCode (*run)(const ToolOptions& options, Console& console);
};

namespace commands {

std::span<const CommandEntry> all();
const CommandEntry* find(const QString& name);

// Runs the command; a ToolError becomes its message on err and its exit code.
ExitCode run(const ToolOptions& options, Console& console);

ExitCode install(const ToolOptions& options, Console& console);
ExitCode upgrade(const ToolOptions& options, Console& console);
ExitCode status(const ToolOptions& options, Console& console);
ExitCode adopt(const ToolOptions& options, Console& console);
// backup FILE | restore FILE --to NAME | verify FILE
ExitCode backup(const ToolOptions& options, Console& console);
ExitCode restore(const ToolOptions& options, Console& console);
ExitCode verify(const ToolOptions& options, Console& console);
// replication status
ExitCode replication(const ToolOptions& options, Console& console);
// user add NAME --role ROLE --password-env VAR | role NAME ROLE | remove NAME | list
ExitCode user(const ToolOptions& options, Console& console);

} // namespace commands
