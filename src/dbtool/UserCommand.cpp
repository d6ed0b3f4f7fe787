/*
 * Implements the user subcommands add, role, remove and list over the program's four server group
 * roles. user dispatches on the first argument. Each action validates the command line before
 * connecting, then queries pg_roles and pg_auth_members and issues role DDL with names quoted
 * through sql_text. The accountRoles table maps command-line words to group roles. Command-line
 * errors carry ExitCode::Usage plus a pointer to the help; refusals carry ExitCode::Refused.
 */
#include "Commands.h"

#include "DatabaseFacts.h"
#include "PgSession.h"
#include "SqlText.h"
#include "ToolError.h"

#include <QProcessEnvironment>

#include <array>
#include <optional>

namespace commands {

namespace {

struct AccountRole {
    const char* word;  // as the command line names it
    const char* group; // the server's group role
};

// This order is the order roleOf tests membership, and the first match wins. It is also the order
// of names in allGroups.
constexpr std::array<AccountRole, 4> accountRoles{{
    {"admin", "piecework_admin"},
    {"economist", "piecework_economist"},
    {"inspector", "piecework_inspector"},
    {"operator", "piecework_operator"},
}};

ToolError usage(const QString& problem)
{
    return {ExitCode::Usage, problem + QStringLiteral("\nСправка: piecework-db --help")};
}

// Matching is exact and case-sensitive. An unknown word throws a usage error.
QString groupOf(const QString& word)
{
    for (const AccountRole& role : accountRoles)
        if (word == QLatin1String(role.word))
            return QString::fromLatin1(role.group);
    throw usage(QStringLiteral("Неизвестная роль: %1 (admin, economist, inspector или operator).")
                    .arg(word));
}

QString allGroups()
{
    QStringList names;
    for (const AccountRole& role : accountRoles)
        names.append(QString::fromLatin1(role.group));
    return names.join(QStringLiteral(", "));
}

// The account's role word, or nothing when it belongs to none of the groups;
// throws when there is no such login.
std::optional<QString> roleOf(PgSession& session, const QString& name)
{
    // rolcanlogin is compared as text with "true". A role that exists but cannot log in is
    // reported the same way as one that does not exist.
    const QList<PgSession::Row> found = session.rows(
        QStringLiteral("select rolcanlogin::text from pg_roles where rolname = $1"), {name});
    if (found.isEmpty() || found.first().value(0) != QStringLiteral("true"))
        throw ToolError{ExitCode::Refused, QStringLiteral("Нет учётной записи %1.").arg(name)};
    // pg_auth_members holds only direct grants, so this finds only groups the account was granted
    // directly.
    for (const AccountRole& role : accountRoles) {
        const QString member = session.value(
            QStringLiteral("select exists (select from pg_auth_members m join "
                           "pg_roles g on g.oid = m.roleid join pg_roles u on u.oid "
                           "= m.member where g.rolname = $1 and u.rolname = $2)::text"),
            {QString::fromLatin1(role.group), name});
        if (member == QStringLiteral("true"))
            return QString::fromLatin1(role.word);
    }
    return std::nullopt;
}

// Every workplace of the built-in mode works as the built-in account, so it
// is neither removed nor given another role.
void refuseBuiltinAccount(PgSession& session, const QString& name, const QString& what)
{
    if (database_facts::builtinAccount(session) == name)
        throw ToolError{
            ExitCode::Refused,
            QStringLiteral("%1 — встроенная учётная запись клиента: %2.").arg(name, what)};
}

QString requiredName(const ToolOptions& options)
{
    // arguments[0] is the action, so the account name is the second word.
    if (options.arguments.size() < 2 || options.arguments.at(1).isEmpty())
        throw usage(QStringLiteral("Не указано имя учётной записи."));
    return options.arguments.at(1);
}

void requireWords(const ToolOptions& options, int count)
{
    // count includes the action word. Example: "user remove bob extra" allows 2 words, has 3, and
    // reports "extra".
    if (options.arguments.size() > count)
        throw usage(QStringLiteral("Лишнее в командной строке: %1")
                        .arg(options.arguments.mid(count).join(u' ')));
}

ExitCode add(const ToolOptions& options, Console& console)
{
    requireWords(options, 2);
    const QString name = requiredName(options);
    // All command-line checks come before connecting, so usage errors need no server.
    if (options.userRole.isEmpty())
        throw usage(QStringLiteral("Не указана роль: --role admin|economist|inspector|operator."));
    const QString group = groupOf(options.userRole);
    if (options.passwordVariable.isEmpty())
        throw usage(
            QStringLiteral("Не указана переменная окружения с паролем: --password-env ИМЯ."));
    const QString password =
        QProcessEnvironment::systemEnvironment().value(options.passwordVariable);
    // An unset variable and an empty one are both refused.
    if (password.isEmpty())
        throw usage(QStringLiteral("Переменная окружения %1 пуста или не задана.")
                        .arg(options.passwordVariable));
    PgSession session(options.connection, options.connection.database);
    // Any existing role, including group roles without login, makes the count non-zero and refuses
    // the name.
    if (session.value(QStringLiteral("select count(*) from pg_roles where rolname = $1"), {name}) !=
        QStringLiteral("0"))
        throw ToolError{ExitCode::Refused,
                        QStringLiteral("Учётная запись %1 уже есть на сервере.").arg(name)};
    // group is inserted unquoted; it only ever comes from accountRoles, whose names are plain
    // lowercase identifiers.
    const QString account = sql_text::quoteIdentifier(name);
    // One simple query is one transaction: the account comes with its group
    // and its right to connect, or not at all.
    session.run(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2; GRANT %3 TO %1; "
                               "GRANT CONNECT ON DATABASE %4 TO %1;")
                    .arg(account, sql_text::quoteLiteral(session.passwordVerifier(password, name)),
                         group, sql_text::quoteIdentifier(options.connection.database)));
    console.out << QStringLiteral("Создана учётная запись %1 (%2).").arg(name, options.userRole)
                << Qt::endl;
    return ExitCode::Done;
}

ExitCode changeRole(const ToolOptions& options, Console& console)
{
    requireWords(options, 3);
    const QString name = requiredName(options);
    if (options.arguments.size() < 3)
        throw usage(QStringLiteral("Не указана роль: admin, economist, inspector или operator."));
    const QString word = options.arguments.at(2);
    const QString group = groupOf(word);
    PgSession session(options.connection, options.connection.database);
    // roleOf is called only for its throw on a name without a login role. Its result is ignored,
    // so an account in none of the groups can still be given one.
    roleOf(session, name);
    if (session.value(QStringLiteral("select rolsuper::text from pg_roles where rolname = $1"),
                      {name}) == QStringLiteral("true"))
        throw ToolError{ExitCode::Refused,
                        QStringLiteral("%1 — суперпользователь сервера: для программы он "
                                       "администратор при любой роли, роль не меняется.")
                            .arg(name)};
    refuseBuiltinAccount(session, name, QStringLiteral("её роль не меняется"));
    const QString account = sql_text::quoteIdentifier(name);
    // All four groups are revoked and the chosen one granted in one query. On success, the chosen
    // group is the only one of the four the account keeps directly.
    session.run(
        QStringLiteral("REVOKE %1 FROM %2; GRANT %3 TO %2;").arg(allGroups(), account, group));
    console.out << QStringLiteral("Учётная запись %1: роль %2.").arg(name, word) << Qt::endl;
    return ExitCode::Done;
}

ExitCode remove(const ToolOptions& options, Console& console)
{
    requireWords(options, 2);
    const QString name = requiredName(options);
    PgSession session(options.connection, options.connection.database);
    // roleOf has already thrown for a non-login name. nullopt here means a login that belongs to
    // none of the groups, and such a login is not dropped.
    if (!roleOf(session, name))
        throw ToolError{
            ExitCode::Refused,
            QStringLiteral("%1 не учётная запись программы: она не удалена.").arg(name)};
    refuseBuiltinAccount(session, name, QStringLiteral("она не удалена"));
    // The history names accounts as text, so their entries outlive them.
    session.run(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM %2; DROP ROLE %2;")
                    .arg(sql_text::quoteIdentifier(options.connection.database),
                         sql_text::quoteIdentifier(name)));
    console.out << QStringLiteral("Учётная запись %1 удалена.").arg(name) << Qt::endl;
    return ExitCode::Done;
}

ExitCode list(const ToolOptions& options, Console& console)
{
    requireWords(options, 1);
    PgSession session(options.connection, options.connection.database);
    // The strongest group wins, as the server itself decides.
    const QList<PgSession::Row> rows = session.rows(QStringLiteral(
        "select u.rolname, (array_agg(replace(g.rolname, 'piecework_', '') order by "
        "array_position(array['piecework_admin', 'piecework_inspector', 'piecework_operator', "
        "'piecework_economist'], g.rolname::text)))[1] from pg_roles u join pg_auth_members m on "
        "m.member = u.oid join pg_roles g on g.oid = m.roleid where u.rolcanlogin and g.rolname in "
        "('piecework_admin', 'piecework_economist', 'piecework_inspector', "
        "'piecework_operator') group by u.rolname order by u.rolname"));
    for (const PgSession::Row& row : rows)
        console.out << row.value(0) << u'\t' << row.value(1) << Qt::endl;
    return ExitCode::Done;
}

} // namespace

ExitCode user(const ToolOptions& options, Console& console)
{
    // value(0) gives an empty string when there are no arguments, which leads to the "no action"
    // message below.
    const QString action = options.arguments.value(0);
    if (action == QStringLiteral("add"))
        return add(options, console);
    if (action == QStringLiteral("role"))
        return changeRole(options, console);
    if (action == QStringLiteral("remove"))
        return remove(options, console);
    if (action == QStringLiteral("list"))
        return list(options, console);
    throw usage(action.isEmpty()
                    ? QStringLiteral("Не указано действие: user add, role, remove или list.")
                    : QStringLiteral("Неизвестное действие: user %1").arg(action));
}

} // namespace commands
