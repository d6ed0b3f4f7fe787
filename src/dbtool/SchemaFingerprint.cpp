/*
 * Reads a sorted fingerprint of the accounts_dep schema from the server's catalogue, diffs two
 * such fingerprints and renders the difference as text. read runs a single union query that yields
 * one line per relation, column, constraint, index, routine, view, trigger and listed schema.
 * Routine and view bodies are reduced to an md5 of their definition, so any change to a body
 * alters the line without putting the whole text in it. compare needs both lists sorted the way
 * read sorts them. describe turns the result into a bounded report.
 */
#include "SchemaFingerprint.h"

#include "PgSession.h"

#include <algorithm>

namespace schema_fingerprint {

namespace {

// Names print schema-qualified under an empty search path, whatever the
// database's own setting says.
const char* fingerprintSql = R"(
select line from (
  select format('таблица %s (%s)', c.oid::regclass, c.relkind) as line
    from pg_class c
   where c.relnamespace = 'accounts_dep'::regnamespace and c.relkind in ('r', 'p', 'v', 'm', 'S', 'f')
  union all
  select format('столбец %s.%s %s%s%s%s', c.oid::regclass, a.attname,
                format_type(a.atttypid, a.atttypmod),
                case when a.attnotnull then ' not null' else '' end,
                case a.attidentity when 'a' then ' identity always'
                                   when 'd' then ' identity by default' else '' end,
                coalesce(' default ' || pg_get_expr(d.adbin, d.adrelid), ''))
    from pg_attribute a
    join pg_class c on c.oid = a.attrelid
    left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum
   where c.relnamespace = 'accounts_dep'::regnamespace and c.relkind in ('r', 'p', 'v', 'm', 'f')
     and a.attnum > 0 and not a.attisdropped
  union all
  select format('ключ %s.%s %s', c.oid::regclass, k.conname, pg_get_constraintdef(k.oid))
    from pg_constraint k join pg_class c on c.oid = k.conrelid
   where c.relnamespace = 'accounts_dep'::regnamespace
  union all
  select 'индекс ' || pg_get_indexdef(i.indexrelid)
    from pg_index i join pg_class c on c.oid = i.indrelid
   where c.relnamespace = 'accounts_dep'::regnamespace
  union all
  select format('функция %s, текст %s', p.oid::regprocedure, md5(pg_get_functiondef(p.oid)))
    from pg_proc p
   where p.pronamespace = 'accounts_dep'::regnamespace
      or (p.pronamespace = 'public'::regnamespace and p.proname = 'iif')
  union all
  select format('представление %s, текст %s', c.oid::regclass, md5(pg_get_viewdef(c.oid)))
    from pg_class c
   where c.relnamespace = 'accounts_dep'::regnamespace and c.relkind in ('v', 'm')
  union all
  select 'триггер ' || pg_get_triggerdef(t.oid)
    from pg_trigger t join pg_class c on c.oid = t.tgrelid
   where c.relnamespace = 'accounts_dep'::regnamespace and not t.tgisinternal
  union all
  select 'схема ' || n.nspname
    from pg_namespace n where n.nspname in ('accounts_dep', 'piecework_audit')
) f)";

} // namespace

QStringList read(PgSession& session)
{
    // This must run before the query: regclass and regprocedure print a name without its schema
    // when the name is visible on the search path. With an empty path every name comes out
    // qualified, so lines from different databases compare equal.
    session.run(QStringLiteral("SET search_path = ''"));
    QStringList lines;
    for (const PgSession::Row& row : session.rows(QString::fromUtf8(fingerprintSql)))
        lines.append(row.value(0));
    session.run(QStringLiteral("RESET search_path"));
    // std::sort uses QString's operator<, which compares UTF-16 code units. A reference list must
    // be sorted the same way, because compare relies on sorted input.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Both inputs must be sorted ascending, or std::set_difference gives wrong results. Duplicates
// count by multiplicity: a line present twice in the reference and once in the database appears
// once in missing.
Difference compare(const QStringList& database, const QStringList& reference)
{
    Difference difference;
    std::set_difference(reference.begin(), reference.end(), database.begin(), database.end(),
                        std::back_inserter(difference.missing));
    std::set_difference(database.begin(), database.end(), reference.begin(), reference.end(),
                        std::back_inserter(difference.extra));
    return difference;
}

QString describe(const Difference& difference, qsizetype limit)
{
    QStringList lines;
    for (const QString& line : difference.missing)
        lines.append(QStringLiteral("  нет в базе: ") + line);
    for (const QString& line : difference.extra)
        lines.append(QStringLiteral("  лишнее в базе: ") + line);
    // Missing lines come before extra ones, so truncation drops extra entries first. Example: with
    // limit 3 and five lines, three are kept and "… и ещё 2" is appended, giving four lines. With
    // limit 0, only the trailer remains.
    if (lines.size() > limit) {
        const qsizetype more = lines.size() - limit;
        lines.resize(limit);
        lines.append(QStringLiteral("  … и ещё %1").arg(more));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace schema_fingerprint
