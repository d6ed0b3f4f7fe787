/*
 * Reads from the server the facts the tool plans with. These are: whether a database or role
 * exists, which kind of version table the database has and its recorded steps, who owns
 * accounts_dep, the built-in account, and, for install, the objects that would block it or that
 * are missing. target uses the maintenance session for the existence check and opens a session on
 * the target only when the target exists. Queries that take input pass it as $1 parameters.
 */
#include "DatabaseFacts.h"

#include "PgSession.h"
#include "RequiredObjects.h"

namespace database_facts {

namespace {

// Builds PostgreSQL array text from the names: {"accounts_dep","x"} gives "{accounts_dep,x}". No
// element is quoted.
QString arrayLiteral(const QStringList& names)
{
    return QLatin1Char('{') + names.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Objects that are not the server's own: any schema but public and the
// system ones, and whatever stands in public.
QStringList userObjects(PgSession& session)
{
    // user_ns drops information_schema and every pg_* schema. Each remaining schema other than
    // public is one line. Inside public, relations, functions and domain, enum, range and
    // multirange types are listed one by one. Extensions are listed too, except plpgsql.
    // Everything is sorted by its text.
    const QString sql = QStringLiteral(
        "with user_ns as (select oid, nspname from pg_namespace where nspname <> "
        "'information_schema' and nspname !~ '^pg_') "
        "select 'схема ' || nspname from user_ns where nspname <> 'public' "
        "union all select 'объект ' || n.nspname || '.' || c.relname from pg_class c "
        "join user_ns n on n.oid = c.relnamespace where n.nspname = 'public' "
        "union all select 'функция ' || n.nspname || '.' || p.proname from pg_proc p "
        "join user_ns n on n.oid = p.pronamespace where n.nspname = 'public' "
        "union all select 'тип ' || n.nspname || '.' || t.typname from pg_type t "
        "join user_ns n on n.oid = t.typnamespace where n.nspname = 'public' "
        "and t.typtype in ('d', 'e', 'r', 'm') "
        "union all select 'расширение ' || extname from pg_extension where extname <> 'plpgsql' "
        "order by 1");
    QStringList names;
    for (const PgSession::Row& row : session.rows(sql))
        names.append(row.value(0));
    return names;
}

// What the steps create outside their own schema.
QStringList ownObjectsPresent(PgSession& session)
{
    // Only public.iif is looked for. An empty list means none of it is there.
    const QString sql = QStringLiteral("select 'функция public.iif' from pg_proc "
                                       "where proname = 'iif' and pronamespace = "
                                       "'public'::regnamespace");
    QStringList names;
    for (const PgSession::Row& row : session.rows(sql))
        names.append(row.value(0));
    return names;
}

ExistingObjects existingObjects(PgSession& session)
{
    ExistingObjects existing;
    // The schema list goes in as the query's one parameter. Each row is kind and name; any kind
    // other than domain or table is filed as a column.
    const QList<PgSession::Row> rows = session.rows(required_objects::catalogueQuery(),
                                                    {arrayLiteral(required_objects::schemas())});
    for (const PgSession::Row& row : rows) {
        const QString& kind = row.value(0);
        if (kind == QLatin1String("domain"))
            existing.domains.insert(row.value(1));
        else if (kind == QLatin1String("table"))
            existing.tables.insert(row.value(1));
        else
            existing.columns.insert(row.value(1));
    }
    return existing;
}

} // namespace

bool databaseExists(PgSession& maintenance, const QString& database)
{
    // pg_database is shared by the whole server, so the maintenance session can answer for any
    // database name.
    return !maintenance
                .rows(QStringLiteral("select 1 from pg_database where datname = $1"), {database})
                .isEmpty();
}

bool roleExists(PgSession& session, const QString& role)
{
    return !session.rows(QStringLiteral("select 1 from pg_roles where rolname = $1"), {role})
                .isEmpty();
}

VersionTable versionTable(PgSession& session)
{
    // Lists the table's live user columns in attnum order, comma-joined. A missing table gives an
    // empty result, read as None. Anything but exactly these five names in this order counts as
    // Foreign, including an extra column or a reordering.
    const QString columns = session.value(
        QStringLiteral("select string_agg(a.attname, ',' order by a.attnum) from pg_attribute a "
                       "where a.attrelid = to_regclass('public.piecework_schema_version') "
                       "and a.attnum > 0 and not a.attisdropped"));
    if (columns.isEmpty())
        return VersionTable::None;
    return columns == QLatin1String("step,name,checksum,applied_at,applied_by")
               ? VersionTable::Ours
               : VersionTable::Foreign;
}

QList<AppliedStep> appliedSteps(PgSession& session)
{
    QList<AppliedStep> steps;
    for (const PgSession::Row& row : session.rows(QStringLiteral(
             "select step, name, checksum from public.piecework_schema_version order by step")))
        steps.append({row.value(0).toInt(), row.value(1), row.value(2)});
    return steps;
}

QString workshopOwner(PgSession& session)
{
    return session.value(QStringLiteral("select pg_get_userbyid(nspowner) from pg_namespace "
                                        "where nspname = 'accounts_dep'"));
}

QString builtinAccount(PgSession& session)
{
    const QString recorded =
        session.value(QStringLiteral("select to_regclass('piecework_audit.builtin_account') "
                                     "is not null"));
    // Accepts either text form of a boolean true. Without the builtin_account table, the owner of
    // accounts_dep is taken instead.
    if (recorded == QStringLiteral("t") || recorded == QStringLiteral("true"))
        return session.value(
            QStringLiteral("select login from piecework_audit.builtin_account limit 1"));
    return workshopOwner(session);
}

TargetFacts target(const ConnectionOptions& options, const QString& database,
                   PgSession& maintenance)
{
    TargetFacts facts;
    facts.database = database;
    facts.exists = databaseExists(maintenance, database);
    if (!facts.exists) {
        // A database that does not exist holds nothing, so every required object is reported
        // missing, and no connection to it is tried.
        facts.missingRequired = required_objects::missing(ExistingObjects{});
        return facts;
    }
    PgSession session(options, database);
    facts.versionTable = versionTable(session);
    if (facts.versionTable == VersionTable::Ours) {
        // The version is the highest recorded step; steps 1, 2 and 5 give 5. It stays 0 when there
        // are no rows or when the version table is not ours.
        for (const AppliedStep& step : appliedSteps(session))
            facts.version = std::max(facts.version, step.number);
    }
    facts.hasWorkshopSchema = !workshopOwner(session).isEmpty();
    facts.ownObjectsPresent = ownObjectsPresent(session);
    facts.userObjects = userObjects(session);
    facts.missingRequired = required_objects::missing(existingObjects(session));
    return facts;
}

} // namespace database_facts
