/*
 * Writes shift records in units of work that also post or recount the hour timesheet day cells
 * they touch, and closes the three shift timesheet views so they reload. Insert and update share
 * the SmenaIU command: each sets its SQL, then bind fills the common parameters. Update first
 * reads the saved row through m_saved and returns before any write when it is gone or differs from
 * what the operator saw. Corrections read their basis through m_correctionBasis and run m_correct,
 * turning a server refusal into words instead of an exception.
 */
#include "RecordStore.h"

#include "EditorSql.h"
#include "core/DataModule.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"
#include "timesheet/TimesheetStore.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <tuple>

RecordStore::RecordStore(DataModule& data, TimesheetStore& timesheet)
    : SmenaIU(data.ADO_DB)
    , m_data(data)
    , m_timesheet(timesheet)
    , m_saved(data.ADO_DB, editor_sql::recordAsSaved())
    , m_correctionBasis(data.ADO_DB, editor_sql::recordForCorrection())
    , m_correct(data.ADO_DB, editor_sql::correctRecord())
{
    SmenaIU.setPrepared(true);
    m_saved.setPrepared(true);
    m_correctionBasis.setPrepared(true);
    m_correct.setPrepared(true);
}

// Leaves out the key: update binds "id" after this call, and insert gets its key back from the
// server.
void RecordStore::bind(const RecordValues& values)
{
    SmenaIU.setParam(QStringLiteral("w_id"), values.w_id);
    SmenaIU.setParam(QStringLiteral("i_id"), values.i_id);
    SmenaIU.setParam(QStringLiteral("o_id"), values.o_id);
    SmenaIU.setParam(QStringLiteral("cena"), values.rate);
    SmenaIU.setParam(QStringLiteral("kol_vo"), values.quantity);
    SmenaIU.setParam(QStringLiteral("brak"), values.rejects);
    SmenaIU.setParam(QStringLiteral("data"), values.date);
    SmenaIU.setParam(QStringLiteral("smena"), values.shift);
    SmenaIU.setParam(QStringLiteral("time"), values.hours);
    SmenaIU.setParam(QStringLiteral("vvod"), values.today);
    SmenaIU.setParam(QStringLiteral("id_doc"), values.idDoc);
    SmenaIU.setParam(QStringLiteral("id_doc_item"), values.idDocItem);
}

void RecordStore::closeTimesheetViews()
{
    // The hour timesheet window reads its rows afresh next time.
    for (int shift = 1; shift <= 3; ++shift)
        m_data.hTabel(shift).close();
}

int RecordStore::insert(const RecordValues& values)
{
    db::Transaction transaction(m_data.ADO_DB);
    SmenaIU.setSql(editor_sql::insertRecord());
    bind(values);
    // The key comes back from the insert itself, so it belongs to this row even with other clients
    // inserting at the same time.
    const int id = SmenaIU.insertReturningKey().toInt();
    closeTimesheetViews();
    m_timesheet.PostDayHours(values.w_id, values.shift, values.date);
    transaction.commit();
    return id;
}

namespace {
bool sameNumber(double a, double b)
{
    // The tolerance scales with the larger value, but never below 1: 1000 and 1000.0000000005
    // differ by 5e-10, under 1e-9, and count as the same; near zero the bound stays 1e-12.
    return std::abs(a - b) <= 1e-12 * std::max({1.0, std::abs(a), std::abs(b)});
}
} // namespace

RecordValues savedValuesOf(const db::Query& row)
{
    RecordValues values;
    values.w_id = row.integer(QStringLiteral("w_id"));
    values.i_id = row.integer(QStringLiteral("i_id"));
    values.o_id = row.integer(QStringLiteral("o_id"));
    values.rate = row.number(QStringLiteral("cena"));
    values.quantity = row.number(QStringLiteral("kol_vo"));
    values.rejects = row.integer(QStringLiteral("brak"));
    values.hours = row.integer(QStringLiteral("time"));
    values.date = row.date(QStringLiteral("data"));
    values.shift = row.integer(QStringLiteral("smena"));
    // Document keys come as numbers and are rounded, so 42.0 becomes 42; today is not read and
    // stays empty.
    values.idDoc = qRound64(row.number(QStringLiteral("id_doc")));
    values.idDocItem = qRound64(row.number(QStringLiteral("id_doc_item")));
    return values;
}

bool sameSavedValues(const RecordValues& a, const RecordValues& b)
{
    // Whole values and the date compare exactly; rate and quantity go through sameNumber.
    return a.w_id == b.w_id && a.i_id == b.i_id && a.o_id == b.o_id && sameNumber(a.rate, b.rate) &&
           sameNumber(a.quantity, b.quantity) && a.rejects == b.rejects && a.hours == b.hours &&
           a.date == b.date && a.shift == b.shift && a.idDoc == b.idDoc &&
           a.idDocItem == b.idDocItem;
}

RecordUpdate RecordStore::update(int id, const RecordValues& values,
                                 const std::optional<RecordValues>& seen)
{
    db::Transaction transaction(m_data.ADO_DB);
    m_saved.close();
    m_saved.setParam(QStringLiteral("id"), id);
    m_saved.open();
    // No row: the record is accepted or deleted, and the unit ends with nothing written.
    if (m_saved.isEmpty())
        return RecordUpdate::AcceptedOrGone;
    const RecordValues now = savedValuesOf(m_saved);
    m_saved.close();
    // Without seen the comparison is skipped and the saved row is overwritten, whatever it now
    // holds.
    if (seen && !sameSavedValues(now, *seen))
        return RecordUpdate::ChangedMeanwhile;
    // The old cell is kept before the rewrite, for the recount below.
    const int oldWorker = now.w_id;
    const int oldShift = now.shift;
    const QDate oldDate = now.date;

    SmenaIU.setSql(editor_sql::updateRecord());
    bind(values);
    SmenaIU.setParam(QStringLiteral("id"), id);
    // Zero rows means the record was accepted or deleted between the read and the write.
    if (SmenaIU.execute() == 0)
        return RecordUpdate::AcceptedOrGone;
    closeTimesheetViews();
    // A record moved elsewhere leaves its old cell to be recounted. Cells are
    // taken in one order by everybody, worker, shift and date, so that two
    // operators moving records between the same two days never wait for each other.
    const auto newCell = std::tuple(values.w_id, values.shift, values.date);
    const auto oldCell = std::tuple(oldWorker, oldShift, oldDate);
    // Example: old cell (5, 2, d), new cell (5, 1, d): the new one is smaller, so the post runs
    // first and the old recount after; when both cells are equal neither recount runs, only the
    // post.
    if (oldCell < newCell)
        m_timesheet.RecountDayHours(oldWorker, oldShift, oldDate);
    m_timesheet.PostDayHours(values.w_id, values.shift, values.date);
    if (newCell < oldCell)
        m_timesheet.RecountDayHours(oldWorker, oldShift, oldDate);
    transaction.commit();
    return RecordUpdate::Saved;
}

std::optional<CorrectionBasis> RecordStore::correctionBasis(int id)
{
    m_correctionBasis.close();
    m_correctionBasis.setParam(QStringLiteral("id"), id);
    m_correctionBasis.open();
    // The guard closes the query on both returns, the empty one included.
    const auto closing = qScopeGuard([this] { m_correctionBasis.close(); });
    if (m_correctionBasis.isEmpty())
        return std::nullopt;
    CorrectionBasis basis;
    basis.values = savedValuesOf(m_correctionBasis);
    basis.version = m_correctionBasis.text(QStringLiteral("version"));
    // The mark is trimmed before comparing, so a padded value still counts as accepted.
    basis.accepted = m_correctionBasis.text(QStringLiteral("ok")).trimmed() == u"ok";
    basis.hasParts = m_correctionBasis.integer(QStringLiteral("materials")) > 0 ||
                     m_correctionBasis.integer(QStringLiteral("members")) > 0;
    return basis;
}

CorrectionOutcome RecordStore::correct(int id, const QString& version, const QString& reason,
                                       const RecordValues& values, bool carryParts)
{
    db::Transaction transaction(m_data.ADO_DB);
    m_correct.setParam(QStringLiteral("id"), id);
    m_correct.setParam(QStringLiteral("version"), version);
    m_correct.setParam(QStringLiteral("reason"), reason);
    m_correct.setParam(QStringLiteral("w_id"), values.w_id);
    m_correct.setParam(QStringLiteral("i_id"), values.i_id);
    m_correct.setParam(QStringLiteral("o_id"), values.o_id);
    m_correct.setParam(QStringLiteral("cena"), values.rate);
    m_correct.setParam(QStringLiteral("kol_vo"), values.quantity);
    m_correct.setParam(QStringLiteral("brak"), values.rejects);
    m_correct.setParam(QStringLiteral("data"), values.date);
    m_correct.setParam(QStringLiteral("smena"), values.shift);
    m_correct.setParam(QStringLiteral("time"), values.hours);
    m_correct.setParam(QStringLiteral("id_doc"), values.idDoc);
    m_correct.setParam(QStringLiteral("id_doc_item"), values.idDocItem);
    m_correct.setParam(QStringLiteral("carry"), carryParts ? 1 : 0);
    CorrectionOutcome outcome;
    try {
        outcome.correctionId = m_correct.executeForValue().toInt();
    } catch (const db::ConnectionRestored&) {
        throw;
    } catch (const db::DatabaseError& error) {
        // Only the server's refusal state becomes an outcome; every other database error still
        // propagates.
        if (error.sqlState() != QLatin1String(db::serverRefusalState))
            throw;
        outcome.refusal = error.message();
        // Returning before commit leaves nothing written, with correctionId still 0.
        return outcome;
    }
    // Reached only when the server returned a key.
    closeTimesheetViews();
    transaction.commit();
    return outcome;
}
