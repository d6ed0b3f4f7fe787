/*
 * Entry point of piecework-db. It parses the arguments and the environment, then either prints the
 * parser's stop text (to stdout when its code is Done, otherwise to stderr) or runs the chosen
 * command and turns its ExitCode into the process status. Any std::exception that escapes is
 * printed on stderr and gives the Failed status.
 */
#include "dbtool/CommandLine.h"
#include "dbtool/Commands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    Console console{out, err};
    try {
        const auto parsed = command_line::parse(
            app.arguments(), QProcessEnvironment::systemEnvironment(),
            {QCoreApplication::applicationDirPath(), QStringLiteral(PIECEWORK_SOURCE_SQL_DIR)});
        if (const auto* stop = std::get_if<CommandLineStop>(&parsed)) {
            (stop->code == ExitCode::Done ? out : err) << stop->text << Qt::endl;
            return exitStatus(stop->code);
        }
        return exitStatus(commands::run(std::get<ToolOptions>(parsed), console));
    } catch (const std::exception& error) {
        err << "piecework-db: " << error.what() << Qt::endl;
        return exitStatus(ExitCode::Failed);
    }
}
