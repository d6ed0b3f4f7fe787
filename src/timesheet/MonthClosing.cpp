/*
 * Asks the server about closed months through the piecework_audit schema. isClosed counts the
 * month's row in closed_month, problems reads the server function month_problems with shift
 * numbers and worker names joined in, and close and open call the server's close_month and
 * open_month. Each call builds its own statement on the shared connection and keeps nothing
 * afterwards. Only isClosed turns one of two server states into an empty answer; every other
 * database error, and any error from the other three calls, reaches the caller.
 */
#include "MonthClosing.h"

#include "db/Command.h"
#include "db/DatabaseError.h"
#include "db/Query.h"

namespace {

// A database from before closed months has neither the schema nor the table.
bool isMissingRelation(const db::DatabaseError& error)
{
    // The state is compared in upper case, so a code reported in lower-case letters still matches.
    const QString state = error.sqlState().toUpper();
    return state == QStringLiteral("42P01") || state == QStringLiteral("3F000");
}

// The year and month are bound parameters, but the function name is joined into the statement
// text; both callers below pass a fixed literal.
void runMonthFunction(db::Connection& connection, const QString& function, int year, int month)
{
    db::Command command(connection, QStringLiteral("select piecework_audit.") + function +
                                        QStringLiteral("(:year, :month)"));
    command.setParam(QStringLiteral("year"), year);
    command.setParam(QStringLiteral("month"), month);
    command.execute();
}

} // namespace

std::optional<bool> MonthClosing::isClosed(int year, int month)
{
    db::Query query(m_connection,
                    QStringLiteral("select count(*) as cnt from piecework_audit.closed_month "
                                   "where year = :year and month = :month"));
    query.setParam(QStringLiteral("year"), year);
    query.setParam(QStringLiteral("month"), month);
    try {
        query.open();
    } catch (const db::DatabaseError& error) {
        // Any other database error is rethrown unchanged, so only these two states give
        // std::nullopt.
        if (isMissingRelation(error))
            return std::nullopt;
        throw;
    }
    // Any count above zero reads as closed, so a month with duplicate rows still reads as closed.
    return query.integer(QStringLiteral("cnt")) > 0;
}

std::vector<MonthProblem> MonthClosing::problems(int year, int month)
{
    // The name comes from the person whose s_code, cast to an integer only when it is digits with
    // optional spaces, equals w_id; the regex keeps the cast from failing, and a code with letters
    // gives an empty name. Missing shift ids give 0 for shift, record and hours, and kind desc
    // puts "unaccepted" before "over_24h" for the same day and worker.
    db::Query query(
        m_connection,
        QStringLiteral(
            "select p.kind, p.data, p.w_id, coalesce(p.smena_id, 0) as smena_id, "
            "coalesce(p.hours, 0) as hours, coalesce(s.smena, 0) as smena, "
            "coalesce((select person.s_caption from cmn_contractor.person person "
            "where case when person.s_code ~ '^ *[0-9]{1,9} *$' then person.s_code::integer end "
            "= p.w_id limit 1), '') as fio "
            "from piecework_audit.month_problems(:year, :month) p "
            "left join accounts_dep.smena s on s.id = p.smena_id "
            "order by p.data, fio, p.w_id, p.kind desc, smena, p.smena_id"));
    query.setParam(QStringLiteral("year"), year);
    query.setParam(QStringLiteral("month"), month);
    query.open();
    std::vector<MonthProblem> problems;
    problems.reserve(size_t(query.rowCount()));
    for (bool more = query.first(); more; more = query.next()) {
        MonthProblem problem;
        // Any kind text other than "over_24h" is read as Unaccepted.
        problem.kind = query.text(QStringLiteral("kind")) == QStringLiteral("over_24h")
                           ? MonthProblem::Kind::Over24Hours
                           : MonthProblem::Kind::Unaccepted;
        problem.date = query.date(QStringLiteral("data"));
        problem.workerId = query.integer(QStringLiteral("w_id"));
        problem.workerName = query.text(QStringLiteral("fio"));
        problem.shift = query.integer(QStringLiteral("smena"));
        problem.recordId = query.integer(QStringLiteral("smena_id"));
        problem.hours = query.integer(QStringLiteral("hours"));
        problems.push_back(std::move(problem));
    }
    return problems;
}

void MonthClosing::close(int year, int month)
{
    runMonthFunction(m_connection, QStringLiteral("close_month"), year, month);
}

void MonthClosing::open(int year, int month)
{
    runMonthFunction(m_connection, QStringLiteral("open_month"), year, month);
}

namespace month_closing {
QString monthText(int year, int month)
{
    // The month is padded to two digits and followed by the year: year 2023, month 7 gives
    // "07.2023".
    return QStringLiteral("%1.%2").arg(month, 2, 10, QLatin1Char('0')).arg(year);
}
} // namespace month_closing
