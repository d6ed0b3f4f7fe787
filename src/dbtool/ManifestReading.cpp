/*
 * Describes a live database as a BackupManifest through one session. It sets fixed text forms,
 * then reads the server version, the time, the database's own settings and the schema step. Each
 * table in accounts_dep, piecework_audit and public then gets a row count and checksum, and the
 * smena records get their totals. The same reading serves the source and a restored copy, so two
 * manifests can be compared field by field.
 */
#include "ManifestReading.h"

#include "PgSession.h"
#include "SqlText.h"

namespace manifest_reading {

namespace {

void fixTextForms(PgSession& session)
{
    // SET LOCAL lasts only to the end of the current transaction, so read must run inside one
    // transaction. Fixed date, zone, float, interval and bytea forms make t::text identical
    // whatever the server's defaults. The empty search_path makes regclass text schema-qualified.
    session.run(QStringLiteral("SET LOCAL search_path = ''; SET LOCAL datestyle = 'ISO, YMD'; "
                               "SET LOCAL TimeZone = 'UTC'; SET LOCAL extra_float_digits = 1; "
                               "SET LOCAL intervalstyle = 'postgres'; "
                               "SET LOCAL bytea_output = 'hex'"));
}

QStringList tableNames(PgSession& session)
{
    QStringList names;
    // relkind 'r' and 'p' are ordinary and partitioned tables. The qualified name serves both as
    // the manifest label and in the FROM clause below.
    for (const PgSession::Row& row : session.rows(QStringLiteral(
             "select c.oid::regclass::text from pg_class c join pg_namespace n on n.oid = "
             "c.relnamespace where n.nspname in ('accounts_dep', 'piecework_audit', 'public') "
             "and c.relkind in ('r', 'p') order by 1")))
        names.append(row.value(0));
    return names;
}

} // namespace

BackupManifest read(PgSession& session, const QString& database, const Progress& progress)
{
    fixTextForms(session);
    BackupManifest manifest;
    manifest.database = database;
    manifest.server =
        QStringLiteral("PostgreSQL ") + session.value(QStringLiteral("show server_version"));
    manifest.takenAt = session.value(QStringLiteral(
        "select to_char(now() at time zone 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')"));
    manifest.settings = session.value(QStringLiteral(
        "select coalesce(string_agg(c, ';' order by c), '') from pg_db_role_setting s "
        "join pg_database d on d.oid = s.setdatabase, unnest(s.setconfig) c "
        "where d.datname = current_database() and s.setrole = 0"));
    // Without the version table, schemaStep stays 0.
    if (!session.value(QStringLiteral("select to_regclass('public.piecework_schema_version')"))
             .isEmpty())
        manifest.schemaStep =
            session
                .value(QStringLiteral(
                    "select coalesce(max(step), 0) from public.piecework_schema_version"))
                .toInt();
    const QStringList names = tableNames(session);
    for (int i = 0; i < names.size(); ++i) {
        if (progress)
            progress(i + 1, int(names.size()), names[i]);
        const PgSession::Row sums =
            session
                .rows(QStringLiteral("select count(*), coalesce(md5(string_agg(md5(t::text), '' "
                                     "order by md5(t::text))), '') from %1 t")
                          .arg(names[i]))
                .value(0);
        manifest.tables.append({names[i], sums.value(0).toLongLong(), sums.value(1)});
    }
    // Without accounts_dep.smena, both totals stay empty. They are kept as numeric text, with the
    // money total rounded to 2 places, so nothing is lost to floating point.
    if (names.contains(QStringLiteral("accounts_dep.smena"))) {
        const PgSession::Row totals =
            session
                .rows(QStringLiteral("select coalesce(sum(kol_vo::numeric), 0)::text, "
                                     "coalesce(round(sum((kol_vo * cena)::numeric), 2), 0)::text "
                                     "from accounts_dep.smena"))
                .value(0);
        manifest.recordsQuantity = totals.value(0);
        manifest.recordsMoney = totals.value(1);
    }
    return manifest;
}

} // namespace manifest_reading
