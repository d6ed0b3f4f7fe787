/*
 * Lists the domains, tables and columns that the workshop's schema reads from the existing
 * database, and reports which of them a catalogue lookup did not find. catalogueQuery returns
 * names in the same dotted forms that missing looks up in ExistingObjects. Those forms are
 * schema.name for domains and tables, and schema.table.column for columns. Each absent object
 * becomes one human-readable line.
 */
#include "RequiredObjects.h"

namespace required_objects {

QStringList domains()
{
    // Schema-qualified, to match the domain names the catalogue query returns.
    return {QStringLiteral("public.t_id"), QStringLiteral("public.t_integer"),
            QStringLiteral("public.t_float"), QStringLiteral("public.t_code"),
            QStringLiteral("public.t_date")};
}

QList<RequiredTable> tables()
{
    // Each entry gives the schema, the table, then the columns read from it; mnf_doc and
    // cmn_gds_and_srv each hold several of the listed tables.
    return {
        {"cmn_contractor", "person", {"id", "s_code", "s_caption", "b_employee"}},
        {"hrms_staffpos", "staffpos", {"id", "s_caption"}},
        {"hrms_movement", "movement", {"id_employee", "id_staffpos", "d_begin", "d_end"}},
        {"mnf_doc", "doc", {"id", "s_number", "d_date", "b_closed"}},
        {"mnf_doc", "doc_item", {"id", "id_doc", "n_line", "id_gds", "f_qty"}},
        {"cmn_gds_and_srv",
         "gds",
         {"id", "s_code", "s_caption", "s_group_tmc", "s_unit", "id_izdel"}},
        {"cmn_gds_and_srv",
         "consignment",
         {"id", "id_gds", "s_heat_no", "s_store", "f_qty", "d_date"}},
        {"cmn_gds_and_srv", "gds_attr", {"id", "f_mass", "f_min_qty", "f_color_qty"}},
    };
}

QStringList schemas()
{
    QStringList names;
    // Removes duplicates in first-seen order: cmn_contractor, hrms_staffpos, hrms_movement,
    // mnf_doc, cmn_gds_and_srv.
    for (const RequiredTable& table : tables())
        if (!names.contains(table.schema))
            names.append(table.schema);
    return names;
}

QStringList missing(const ExistingObjects& existing)
{
    QStringList names;
    for (const QString& domain : domains())
        if (!existing.domains.contains(domain))
            names.append(QStringLiteral("домен ") + domain);
    for (const RequiredTable& table : tables()) {
        const QString tableName = table.schema + QLatin1Char('.') + table.table;
        if (!existing.tables.contains(tableName)) {
            names.append(QStringLiteral("таблица ") + tableName);
            // A missing table produces one line, with no further line for each of its columns.
            continue;
        }
        for (const QString& column : table.columns) {
            const QString columnName = tableName + QLatin1Char('.') + column;
            if (!existing.columns.contains(columnName))
                names.append(QStringLiteral("столбец ") + columnName);
        }
    }
    return names;
}

// $1 is a text array of schema names, as schemas() lists them, while domains are read from every
// schema. relkind r, p, v, m and f are ordinary, partitioned and foreign tables, views, and
// materialized views. attnum > 0 leaves out system columns, and attisdropped leaves out dropped
// columns.
QString catalogueQuery()
{
    // Views stand in for tables as well: the workshop only reads them.
    return QStringLiteral(
        "select 'domain', n.nspname || '.' || t.typname from pg_type t "
        "join pg_namespace n on n.oid = t.typnamespace where t.typtype = 'd' "
        "union all "
        "select 'table', n.nspname || '.' || c.relname from pg_class c "
        "join pg_namespace n on n.oid = c.relnamespace "
        "where c.relkind in ('r', 'p', 'v', 'm', 'f') and n.nspname = any($1::text[]) "
        "union all "
        "select 'column', n.nspname || '.' || c.relname || '.' || a.attname from pg_attribute a "
        "join pg_class c on c.oid = a.attrelid join pg_namespace n on n.oid = c.relnamespace "
        "where c.relkind in ('r', 'p', 'v', 'm', 'f') and n.nspname = any($1::text[]) "
        "and a.attnum > 0 and not a.attisdropped");
}

} // namespace required_objects
