/*
 * Connects tests to the server named by PIECEWORK_TEST_PGHOST, either as the built-in account or
 * as vesna_admin. Admin runs statements and reads single values. It resets the schemas to a small
 * fixture with sequences moved past the fixture's keys, snapshots records and ends another
 * connection's session. ServerOutOfReach ends a client's session and points it where no server
 * listens, until back restores the remembered connection string.
 */
#include "TestDatabase.h"

#include "db/Command.h"
#include "db/Query.h"

#include <QtTest>

namespace testdb {

QString host()
{
    const QString value = qEnvironmentVariable("PIECEWORK_TEST_PGHOST");
    // qFatal aborts the run, so running outside ctest stops at once.
    if (value.isEmpty())
        qFatal("PIECEWORK_TEST_PGHOST is not set: run the tests through ctest");
    return value;
}

db::ConnectionParams adminParams(const QString& server)
{
    // Only database, server, user and an empty password are given; the other fields keep their
    // defaults.
    return {QStringLiteral("vesna_dev"), server, QStringLiteral("vesna_admin"), QString()};
}

db::ConnectionParams sysParams()
{
    return db::builtInConnection(host());
}

void openAs(db::Connection& connection, const db::ConnectionParams& params)
{
    connection.setConnectionString(db::buildConnectionString(params));
    connection.open();
}

Admin::Admin(const QString& server)
{
    openAs(connection, adminParams(server));
}

QString Admin::recordsSnapshot()
{
    // Lists the rows of smena, smena_gds_use and person_temp ordered by id, with the tables
    // separated by |; an empty table gives an empty part, e.g. 1:2:3:t|| for one smena row and
    // nothing elsewhere.
    return scalar("select (select coalesce(string_agg(format('%s:%s:%s:%s', id, w_id, kol_vo, ok), "
                  "',' order by id), '') from accounts_dep.smena) || '|' || (select coalesce("
                  "string_agg(format('%s:%s:%s', id, id_smena, f_qty_use), ',' order by id), '') "
                  "from accounts_dep.smena_gds_use) || '|' || (select coalesce(string_agg("
                  "format('%s:%s:%s', id, id_smena, id_person), ',' order by id), '') from "
                  "accounts_dep.person_temp)")
        .toString();
}

void Admin::exec(const QString& sql)
{
    db::Command command(connection, sql);
    command.execute();
}

QVariant Admin::scalar(const QString& sql)
{
    db::Query query(connection, sql);
    query.open();
    // The first column of the first row.
    return query.valueAt(0, 0);
}

void Admin::reset()
{
    // Every base table of the six schemas, quoted and joined with commas for a single truncate.
    const QString tables =
        scalar(QStringLiteral("select string_agg(format('%I.%I', table_schema, table_name), ', ') "
                              "from information_schema.tables where table_type = 'BASE TABLE' and "
                              "table_schema in ('accounts_dep', 'cmn_contractor', 'hrms_movement', "
                              "'hrms_staffpos', 'mnf_doc', 'cmn_gds_and_srv')"))
            .toString();
    // restart identity resets their sequences, and cascade also empties tables that reference
    // them.
    exec(QStringLiteral("truncate ") + tables + QStringLiteral(" restart identity cascade"));
    const char* fixture[] = {
        "insert into cmn_contractor.person(id, s_code, s_caption, b_employee) values "
        "(1, '101', 'Иванов И.И.', true), (2, '102', 'Петров П.П.', true), "
        "(3, '103', 'Сидоров С.С.', true), (4, '104', 'Абрамов А.А.', true)",
        "insert into accounts_dep.izdel(id, marka, nom, massa) values "
        "(1, 'КП-120', 'Кронштейн', 0.5), (2, 'ПС-40', 'Панель', 0.25)",
        "insert into accounts_dep.vid_oper(id, vid) values (1, 'Резка'), (2, 'Сварка')",
        "insert into accounts_dep.oper(id, vid, naimen, i_id) values (1, 1, 0, 1), (2, 2, 1, 2)",
        "insert into accounts_dep.norm(o_id, norma, price, prize) values (1, 10, 12.5, 0), "
        "(2, 5, 20, 0)",
    };
    // Runs in the array's order, so persons, products and operation kinds exist before the
    // operations and norms that refer to them; each serial sequence then gets max + 1 as its next
    // value, e.g. 5 after person ids 1 to 4, or 1 for an empty table.
    for (const char* statement : fixture)
        exec(QString::fromUtf8(statement));
    // The fixture wrote its own keys: move every key sequence past them.
    exec(QStringLiteral(
        "do $$ declare r record; s text; begin "
        "for r in select table_schema, table_name, column_name from information_schema.columns "
        "where table_schema in ('accounts_dep', 'cmn_contractor', 'hrms_movement', "
        "'hrms_staffpos', 'mnf_doc', 'cmn_gds_and_srv') loop "
        "s := pg_get_serial_sequence(format('%I.%I', r.table_schema, r.table_name), "
        "r.column_name); "
        "if s is not null then execute format('select setval(%L, coalesce((select max(%I) from "
        "%I.%I), 0)::bigint + 1, false)', s, r.column_name, r.table_schema, r.table_name); end if; "
        "end loop; end $$"));
    // No month closed and no history, not even of the fixture's reference books.
    exec(QStringLiteral("truncate piecework_audit.history, piecework_audit.closed_month "
                        "restart identity"));
}

int backendPid(db::Connection& connection)
{
    // The server-side process id of that connection's session.
    db::Query pid(connection, QStringLiteral("select pg_backend_pid() as pid"));
    pid.open();
    return pid.integer(QStringLiteral("pid"));
}

void Admin::endSessionOf(db::Connection& client)
{
    const int pid = backendPid(client);
    // Waits up to 5000 ms for the session to end; if it does not end, the run is aborted.
    if (!scalar(QStringLiteral("select pg_terminate_backend(%1, 5000)").arg(pid)).toBool())
        qFatal("the session %d did not end", pid);
}

ServerOutOfReach::ServerOutOfReach(db::Connection& client, Admin& admin)
    : m_client(client)
    , m_reachable(client.connectionString())
{
    db::ConnectionParams nowhere = sysParams();
    // A folder of the test server's own machine that holds no server: a
    // program under Wine hands it on to the host's driver as it is.
    nowhere.server = host() + QStringLiteral("/out-of-reach");
    // The client's open session is ended first, so the unreachable settings are all it has left.
    admin.endSessionOf(client);
    client.setConnectionString(db::buildConnectionString(nowhere));
}

void ServerOutOfReach::back()
{
    // Only the string is restored; the client is not reopened here.
    m_client.setConnectionString(m_reachable);
}

} // namespace testdb
