#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// What the workshop's routines, views and client read from the enterprise's
// other systems: the shared domains and, per table, the columns used.
struct RequiredTable {
    QString schema;
    QString table;
    QStringList columns;
};

// What the database holds of those, as read from its catalogue.
struct ExistingObjects {
    QSet<QString> domains; // "public.t_id"
    QSet<QString> tables;  // "mnf_doc.doc"
    QSet<QString> columns; // "mnf_doc.doc.b_closed"
};

namespace required_objects {

QStringList domains();
QList<RequiredTable> tables();

// Every required object the database lacks, named for the administrator
// ("таблица mnf_doc.doc", "столбец mnf_doc.doc.b_closed", "домен public.t_id");
// a missing table's columns are not listed again.
QStringList missing(const ExistingObjects& existing);

// The catalogue query that fills ExistingObjects: rows of (kind, name), kind
// 'domain', 'table' or 'column'; $1 the schemas of the required tables.
QString catalogueQuery();
QStringList schemas();

} // namespace required_objects
