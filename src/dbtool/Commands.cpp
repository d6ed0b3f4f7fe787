/*
 * Keeps the fixed table of commands: name, help line, extra options, maximum word count and the
 * function to run. The command line parser and the help text both read it through all() and
 * find(). run looks the command up by name and calls its function. A ToolError thrown from the
 * function is turned into its message on err and its exit code.
 */
#include "Commands.h"

#include "ToolError.h"

#include <array>

namespace commands {

namespace {

// The count in the array type is the number of entries listed; adding a command means raising it.
const std::array<CommandEntry, 9>& table()
{
    static const std::array<CommandEntry, 9> entries{{
        {"install",
         "создать схему цеха в базе (и саму базу, если её нет)",
         {QStringLiteral("dry-run"), QStringLiteral("with-stand-ins"),
          QStringLiteral("builtin-login"), QStringLiteral("builtin-password")},
         0,
         &install},
        {"upgrade", "применить недостающие шаги схемы", {QStringLiteral("dry-run")}, 0, &upgrade},
        {"adopt",
         "принять базу, сделанную до этой программы: сверить схему со шагами и записать их",
         {},
         0,
         &adopt},
        {"backup",
         "FILE: копия базы (pg_dump) и опись рядом с ней (FILE.manifest.json)",
         {},
         1,
         &backup},
        {"restore",
         "FILE --to ИМЯ: восстановить копию в новую или пустую базу и сверить с описью",
         {QStringLiteral("to")},
         1,
         &restore},
        {"verify",
         "FILE: восстановить копию в проверочную базу, сверить и удалить",
         {},
         1,
         &verify},
        {"replication",
         "status: основной сервер и резервные, синхронность, отставание",
         {},
         1,
         &replication},
        {"status", "показать сервер, базу, версию схемы и недостающие шаги", {}, 0, &status},
        {"user",
         "учётные записи: add ИМЯ --role РОЛЬ --password-env ПЕРЕМЕННАЯ, role ИМЯ РОЛЬ, "
         "remove ИМЯ, list",
         {QStringLiteral("role"), QStringLiteral("password-env")},
         3,
         &user},
    }};
    return entries;
}

} // namespace

std::span<const CommandEntry> all()
{
    return table();
}

const CommandEntry* find(const QString& name)
{
    // A linear search with exact, case-sensitive matching; the table has only a few entries.
    for (const CommandEntry& entry : table())
        if (name == QLatin1String(entry.name))
            return &entry;
    return nullptr;
}

ExitCode run(const ToolOptions& options, Console& console)
{
    // The command is looked up again, so ToolOptions built without parse still gets an unknown
    // command reported as a usage error.
    const CommandEntry* entry = find(options.command);
    if (!entry) {
        console.err << QStringLiteral("Неизвестная команда: %1").arg(options.command) << Qt::endl;
        return ExitCode::Usage;
    }
    try {
        return entry->run(options, console);
    } catch (const ToolError& error) {
        // out is flushed before the error is written, so report lines already produced appear
        // before the error when both streams go to one terminal.
        console.out.flush();
        console.err << error.message << Qt::endl;
        return error.code;
    }
}

} // namespace commands
