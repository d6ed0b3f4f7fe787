/*
 * Turns the process arguments into either ToolOptions or a CommandLineStop that carries an exit
 * code and the text to print. One table of option specs feeds both the QCommandLineParser and the
 * help text, so an option is declared in one place. parse handles --help first. It then finds the
 * command entry, checks the number of words after it against the entry's maxArguments, and checks
 * each given option against the connection options plus the entry's own list. Only after that does
 * it fill the connection, the SQL folder and the built-in account settings. The environment is
 * read only for the database name and the built-in password.
 */
#include "CommandLine.h"

#include "Commands.h"
#include "SqlFiles.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace command_line {

namespace {

// The names run short name first, then long name. longName always takes the last one as the long
// name, so a spec with a single name must give its long name.
struct OptionSpec {
    QStringList names;
    const char* description;
    const char* valueName; // nullptr: a switch
};

// -h is the host, as in psql, so help is --help only.
const QList<OptionSpec>& specs()
{
    // Built once, on the first call. The order here is the order of --help, and every option is
    // registered with the parser whichever command is used. Rejection per command happens later,
    // in parse.
    static const QList<OptionSpec> list{
        {{"h", "host"}, "сервер: имя, адрес или папка сокета (PGHOST)", "HOST"},
        {{"p", "port"}, "порт сервера (PGPORT)", "PORT"},
        {{"U", "username"}, "администратор сервера (PGUSER)", "USER"},
        {{"d", "dbname"}, "база (PGDATABASE, иначе vesna_dev)", "DBNAME"},
        {{"sslmode"},
         "шифрование соединения: disable, prefer, require, verify-ca, verify-full (PGSSLMODE)",
         "MODE"},
        {{"sslrootcert"},
         "файл сертификата центра, которым проверяется сервер (PGSSLROOTCERT)",
         "FILE"},
        {{"sql-dir"}, "папка с шагами схемы (steps/) и заготовками (stand-ins/)", "DIR"},
        {{"dry-run"}, "напечатать SQL и ничего не выполнять", nullptr},
        {{"with-stand-ins"},
         "создать и объекты других систем (для демонстрации и проверки)",
         nullptr},
        {{"builtin-login"}, "встроенная учётная запись клиента (sys)", "NAME"},
        {{"builtin-password"},
         "её пароль, когда её надо создать (лучше PIECEWORK_BUILTIN_PASSWORD)",
         "PASSWORD"},
        {{"role"}, "user add: роль (admin, economist, inspector, operator)", "ROLE"},
        {{"password-env"}, "user add: переменная окружения с паролем", "VAR"},
        {{"to"}, "restore: новая или пустая база, в которую восстановить копию", "NAME"},
        {{"help"}, "эта справка", nullptr},
    };
    return list;
}

// Options accepted with every command, whatever the command's entry lists. All of them are long
// names, because parse compares long names.
const QStringList connectionOptions{"host",    "port",        "username", "dbname",
                                    "sslmode", "sslrootcert", "sql-dir",  "help"};
const QStringList sslModes{"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};

// optionNames reports options as they were typed, so "-U admin" yields "U". This maps "U" to
// "username". A name found in no spec comes back unchanged.
QString longName(const QString& given)
{
    for (const OptionSpec& spec : specs())
        if (spec.names.contains(given))
            return spec.names.last();
    return given;
}

// libpq reads a host starting with / as a socket folder; a relative
// folder ("build/pgtest") means the same.
QString hostName(const QString& given)
{
    // "build/pgtest" becomes an absolute path under the current folder, so libpq reads it as a
    // socket folder. "/tmp" is already absolute, and "localhost" has no slash; both pass
    // unchanged.
    if (given.contains(QLatin1Char('/')) && !given.startsWith(QLatin1Char('/')))
        return QFileInfo(given).absoluteFilePath();
    return given;
}

// Every usage error exits with ExitCode::Usage and ends with the hint to run --help.
CommandLineStop usage(const QString& problem)
{
    return {ExitCode::Usage, problem + QStringLiteral("\nСправка: piecework-db --help")};
}

} // namespace

// Commands appear in table order with their names padded to 12 characters. Options are padded to
// 28 characters; a one-letter name gets "-" and any longer name gets "--". For example,
// {"h","host"} with value HOST shows as "-h, --host HOST".
QString helpText()
{
    QString text = QStringLiteral("piecework-db КОМАНДА [ПАРАМЕТРЫ]\n\nКоманды:\n");
    for (const CommandEntry& entry : commands::all())
        text += QStringLiteral("  %1  %2\n")
                    .arg(QString::fromLatin1(entry.name).leftJustified(12),
                         QString::fromUtf8(entry.summary));
    text += QStringLiteral("\nПараметры:\n");
    for (const OptionSpec& spec : specs()) {
        QStringList shown;
        for (const QString& name : spec.names)
            shown.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        QString left = shown.join(QStringLiteral(", "));
        if (spec.valueName)
            left += QLatin1Char(' ') + QString::fromLatin1(spec.valueName);
        text += QStringLiteral("  %1  %2\n")
                    .arg(left.leftJustified(28), QString::fromUtf8(spec.description));
    }
    // These codes must match the values in ExitCode.
    text += QStringLiteral(
        "\nКоды выхода: 0 готово (status: база в последней версии), 1 ошибка, 2 неверная "
        "команда,\n3 отказ (база не подходит, ничего не изменено), 4 есть недостающие шаги,\n"
        "5 база новее программы или её шаги изменены, 6 схема цеха не установлена,\n"
        "7 репликации нужно внимание (replication status).\n");
    return text;
}

std::variant<ToolOptions, CommandLineStop>
parse(const QStringList& arguments, const QProcessEnvironment& environment, const ToolPlace& place)
{
    QCommandLineParser parser;
    for (const OptionSpec& spec : specs()) {
        QCommandLineOption option(spec.names, QString::fromUtf8(spec.description));
        if (spec.valueName)
            option.setValueName(QString::fromLatin1(spec.valueName));
        parser.addOption(option);
    }
    // Fails on an unknown option or on a value option given without its value; Qt's error text
    // becomes the message.
    if (!parser.parse(arguments))
        return usage(parser.errorText());
    // Checked before the command, so "piecework-db --help" alone prints help and exits Done.
    if (parser.isSet(QStringLiteral("help")))
        return CommandLineStop{ExitCode::Done, helpText()};

    QStringList words = parser.positionalArguments();
    if (words.isEmpty())
        return usage(QStringLiteral("Не указана команда."));
    ToolOptions options;
    // The first positional word is the command; what is left in words becomes its arguments.
    options.command = words.takeFirst();
    const CommandEntry* entry = commands::find(options.command);
    if (!entry)
        return usage(QStringLiteral("Неизвестная команда: %1").arg(options.command));
    // Only an upper bound is checked here. With maxArguments 3, "user list" passes and "user add a
    // b c" is refused; too few words are for the command itself to refuse.
    if (words.size() > entry->maxArguments)
        return usage(QStringLiteral("Лишнее в командной строке: %1").arg(words.join(' ')));
    // This must run after the entry is found, because the allowed set depends on it. For example,
    // --to with install is refused, while --host is accepted with any command.
    for (const QString& given : parser.optionNames()) {
        const QString name = longName(given);
        if (!connectionOptions.contains(name) && !entry->options.contains(name))
            return usage(
                QStringLiteral("Команда %1 не принимает --%2.").arg(options.command, name));
    }
    options.arguments = words;
    options.connection.host = hostName(parser.value(QStringLiteral("host")));
    options.connection.port = parser.value(QStringLiteral("port"));
    options.connection.user = parser.value(QStringLiteral("username"));
    options.connection.sslMode = parser.value(QStringLiteral("sslmode"));
    // Checked only when --sslmode was given. Left empty, the mode is libpq's to decide.
    if (parser.isSet(QStringLiteral("sslmode")) && !sslModes.contains(options.connection.sslMode))
        return usage(QStringLiteral("Неизвестный режим шифрования: %1 (возможны: %2).")
                         .arg(options.connection.sslMode, sslModes.join(QStringLiteral(", "))));
    options.connection.sslRootCert = parser.value(QStringLiteral("sslrootcert"));
    // A relative certificate path is made absolute against the current folder.
    if (!options.connection.sslRootCert.isEmpty())
        options.connection.sslRootCert =
            QFileInfo(options.connection.sslRootCert).absoluteFilePath();
    // Precedence is -d, then PGDATABASE, then the default. An empty value at either level counts
    // as absent.
    options.connection.database = connection_options::databaseName(
        parser.value(QStringLiteral("dbname")), environment.value(QStringLiteral("PGDATABASE")));
    // The --sql-dir value, the executable's folder and the source tree's db folder all go to
    // sql_files::chooseFolder, which picks among them.
    options.sqlFolder = sql_files::chooseFolder(parser.value(QStringLiteral("sql-dir")),
                                                place.executableFolder, place.sourceSqlFolder);
    options.dryRun = parser.isSet(QStringLiteral("dry-run"));
    options.withStandIns = parser.isSet(QStringLiteral("with-stand-ins"));
    // An absent --builtin-login means "sys". An explicitly empty one is refused just below.
    options.builtinLogin = parser.isSet(QStringLiteral("builtin-login"))
                               ? parser.value(QStringLiteral("builtin-login"))
                               : QString::fromLatin1(defaultBuiltinLogin);
    if (options.builtinLogin.isEmpty())
        return usage(QStringLiteral("Пустое имя встроенной учётной записи."));
    // The option wins over PIECEWORK_BUILTIN_PASSWORD. An explicitly empty option is refused, but
    // an unset variable leaves the password empty. install then demands a password only if the
    // role must be created.
    options.builtinPassword = parser.isSet(QStringLiteral("builtin-password"))
                                  ? parser.value(QStringLiteral("builtin-password"))
                                  : environment.value(QStringLiteral("PIECEWORK_BUILTIN_PASSWORD"));
    if (parser.isSet(QStringLiteral("builtin-password")) && options.builtinPassword.isEmpty())
        return usage(QStringLiteral("Пустой пароль встроенной учётной записи."));
    // These three stay empty when not given. The per-command check above already limits --role and
    // --password-env to user, and --to to restore.
    options.userRole = parser.value(QStringLiteral("role"));
    options.passwordVariable = parser.value(QStringLiteral("password-env"));
    options.restoreTarget = parser.value(QStringLiteral("to"));
    return options;
}

} // namespace command_line
