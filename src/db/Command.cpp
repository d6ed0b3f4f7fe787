/*
 * Holds a statement's text and its named parameters and runs it as a write through db::execute. It
 * can also ask the server for the first value of the first row. Each run takes its preparation
 * mode from m_prepared.
 */
#include "Command.h"

#include "DatabaseError.h"
#include "SqlExec.h"

namespace db {

Command::Command(Connection& connection, const QString& sql)
    : m_connection(connection)
    , m_sql(sql)
{
}

Preparation Command::preparation() const
{
    return m_prepared ? Preparation::Once : Preparation::EachRun;
}

void Command::setParam(const QString& name, const QVariant& value)
{
    // Names are lowercased, so "Id" and "id" share one slot and the later call overwrites the
    // earlier value.
    m_params.insert(name.toLower(), value);
}

int Command::execute()
{
    return int(
        db::execute(m_connection, m_sql, m_params, Rows::Ignore, Access::Write, preparation())
            .rowsAffected);
}

QVariant Command::insertReturningKey(const QString& keyColumn)
{
    // The key clause is appended to the stored text. For example, "insert into t(a) values(:a)"
    // runs as "insert into t(a) values(:a) returning id", so the text must not already end in a
    // returning clause.
    const StatementResult result =
        db::execute(m_connection, m_sql + QStringLiteral(" returning ") + keyColumn, m_params,
                    Rows::Read, Access::Write, preparation());
    // No rows, or a first row with no columns, is an error rather than a null key.
    if (result.rows.empty() || result.rows.front().isEmpty())
        throw DatabaseError(QStringLiteral("Сервер не вернул ключ новой строки"));
    return result.rows.front().front();
}

QVariant Command::executeForValue()
{
    const StatementResult result =
        db::execute(m_connection, m_sql, m_params, Rows::Read, Access::Write, preparation());
    if (result.rows.empty() || result.rows.front().isEmpty())
        throw DatabaseError(QStringLiteral("Сервер не вернул ответ на запрос"));
    return result.rows.front().front();
}

} // namespace db
