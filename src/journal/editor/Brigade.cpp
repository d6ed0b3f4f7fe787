/*
 * Keeps one record's brigade in the fio_smena_gds query and sends every change through
 * BrigadeStore. openFor and closeList bind the query to a record id, with -1 meaning no record.
 * Member writes close or reread the list around the store call. divide checks the members' hours
 * before it asks the server to divide the output. Refusals and plain failures reach the operator
 * as messages, while ConnectionRestored and ConnectionUnavailable are rethrown untouched for the
 * caller's error handling.
 */
#include "Brigade.h"

#include "core/MessageService.h"
#include "db/DatabaseError.h"
#include "records/EditorSql.h"
#include "records/WriteRefusal.h"

#include <exception>

namespace {
const QString saveFailed = QStringLiteral("Невозможно сохранить данные в БД!");
const QString ownWorkerLeftOut =
    QStringLiteral("Рабочего позиции нет в бригаде: вся его выработка будет разделена между "
                   "членами бригады, ему не останется ничего.\nРазделить выработку без него?");
} // namespace

Brigade::Brigade(db::Connection& connection, MessageService& messages, QObject* parent)
    : QObject(parent)
    , fio_smena_gds(connection, editor_sql::brigade(), this)
    , m_store(connection)
    , m_messages(messages)
{
    fio_smena_gds.setObjectName(QStringLiteral("fio_smena_gds"));
    fio_smena_gds.setPrepared(true);
    // Until openFor sets a real id, the prepared query is bound to -1, so it lists no record.
    fio_smena_gds.setParam(QStringLiteral("s_id"), -1);
}

void Brigade::openFor(int recordId)
{
    // The query is closed before s_id is changed, so the next open reads the new record's members.
    fio_smena_gds.close();
    fio_smena_gds.setParam(QStringLiteral("s_id"), recordId);
    fio_smena_gds.open();
}

void Brigade::closeList()
{
    fio_smena_gds.close();
    fio_smena_gds.setParam(QStringLiteral("s_id"), -1);
}

void Brigade::refresh()
{
    if (fio_smena_gds.isOpen())
        fio_smena_gds.reopen();
}

void Brigade::addMember(int recordId, qlonglong personId)
{
    // Closing first means the reopen at the end reads the list again with the new member in it.
    fio_smena_gds.close();
    // The list comes back whatever the write came to, a lost connection too.
    std::exception_ptr lost;
    try {
        write([&] { return m_store.addMember(recordId, personId); });
    } catch (...) {
        lost = std::current_exception();
    }
    fio_smena_gds.open();
    if (lost)
        std::rethrow_exception(lost);
}

void Brigade::removeCurrentMember(int recordId)
{
    // An empty list has no row to remove, so nothing is sent.
    if (fio_smena_gds.isEmpty())
        return;
    // The id column is read as a number and rounded to a whole id.
    const qlonglong member = qRound64(fio_smena_gds.number(QStringLiteral("id")));
    if (const WriteRefusal refusal = m_store.removeMember(recordId, member)) {
        m_messages.showError(*refusal);
        return;
    }
    // Only a successful removal rereads the list; after a refusal the list stays as it was.
    reopenOnRow();
}

bool Brigade::hasCurrentMember() const
{
    // A row number of 0 counts as no current row.
    return fio_smena_gds.isOpen() && fio_smena_gds.rowNumber() > 0;
}

bool Brigade::currentUndivided() const
{
    // A null id_smena_share marks a member whose share has not yet been divided off.
    return hasCurrentMember() && fio_smena_gds.isNull(QStringLiteral("id_smena_share"));
}

std::optional<int> Brigade::currentHours() const
{
    if (!hasCurrentMember() || fio_smena_gds.isNull(QStringLiteral("hours")))
        return std::nullopt;
    return fio_smena_gds.integer(QStringLiteral("hours"));
}

double Brigade::currentKtu() const
{
    // With no member, or no KTU written for him, the KTU reads 1.0.
    if (!hasCurrentMember() || fio_smena_gds.isNull(QStringLiteral("ktu")))
        return 1.0;
    return fio_smena_gds.number(QStringLiteral("ktu"));
}

brigade_shares::Division Brigade::recordDivision() const
{
    // The way comes from the division column of the first row; a closed or empty list, or a code
    // fromCode does not know, gives Equal.
    if (!fio_smena_gds.isOpen() || fio_smena_gds.isEmpty())
        return brigade_shares::Division::Equal;
    const int division = fio_smena_gds.fieldIndex(QStringLiteral("division"));
    return brigade_shares::fromCode(fio_smena_gds.valueAt(0, division).toString())
        .value_or(brigade_shares::Division::Equal);
}

bool Brigade::setCurrentShare(int recordId, std::optional<int> hours, double ktu)
{
    if (!hasCurrentMember())
        return false;
    const qlonglong member = qRound64(fio_smena_gds.number(QStringLiteral("id")));
    // The list comes back whatever the write came to, a lost connection too.
    std::exception_ptr lost;
    bool written = false;
    try {
        written = write([&] { return m_store.setMemberShare(recordId, member, hours, ktu); });
    } catch (...) {
        lost = std::current_exception();
    }
    reopenOnRow();
    if (lost)
        std::rethrow_exception(lost);
    // Reached only when no exception was held; false when write showed a refusal or a plain
    // failure.
    return written;
}

void Brigade::reopenOnRow()
{
    // The row is taken before reopen moves the cursor; if it no longer exists, for example row 4
    // in a list now 3 long, the last row is taken.
    const int row = fio_smena_gds.rowNumber();
    fio_smena_gds.reopen();
    if (!fio_smena_gds.isEmpty() && row > 0 && !fio_smena_gds.goToRow(row))
        fio_smena_gds.last();
}

std::optional<QString> Brigade::memberWithoutHours() const
{
    const int name = fio_smena_gds.fieldIndex(QStringLiteral("s_caption"));
    const int hours = fio_smena_gds.fieldIndex(QStringLiteral("hours"));
    const int share = fio_smena_gds.fieldIndex(QStringLiteral("id_smena_share"));
    // Only members whose share is still undivided are checked; the first of them with null hours
    // is returned, trimmed.
    for (int row = 0; row < fio_smena_gds.rowCount(); ++row)
        if (fio_smena_gds.valueAt(row, share).isNull() &&
            fio_smena_gds.valueAt(row, hours).isNull())
            return fio_smena_gds.valueAt(row, name).toString().trimmed();
    return std::nullopt;
}

bool Brigade::confirmDivision(int recordId)
{
    // When the store finds the record's own worker in the brigade, the division goes ahead without
    // a question.
    if (!m_store.divisionLeavesOutOwnWorker(recordId))
        return true;
    return m_messages.askQuestion(ownWorkerLeftOut, QStringLiteral("Бригада"));
}

DivisionOutcome Brigade::divide(int recordId, brigade_shares::Division division)
{
    // For a way that needs hours, a member without hours refuses the division before anything
    // reaches the server.
    if (brigade_shares::needsHours(division)) {
        if (const std::optional<QString> name = memberWithoutHours()) {
            m_messages.showError(
                QStringLiteral("У «%1» не указаны часы: при делении %2 они нужны каждому члену "
                               "бригады.")
                    .arg(*name, brigade_shares::caption(division)));
            return DivisionOutcome::Refused;
        }
    }
    // The list as the operator sees it; the server divides only that list.
    std::optional<QString> seen;
    // A closed list sends no seen value; an open but empty list sends empty text; otherwise the
    // first row's seen column is sent.
    if (fio_smena_gds.isOpen())
        seen = fio_smena_gds.isEmpty()
                   ? QStringLiteral("")
                   : fio_smena_gds.valueAt(0, fio_smena_gds.fieldIndex(QStringLiteral("seen")))
                         .toString();
    // A lost connection goes on to the error display and leaves the editor
    // open for the operator to repeat the division.
    WriteRefusal refusal;
    try {
        refusal = m_store.divideShares(recordId, division, seen);
    } catch (const db::ConnectionRestored&) {
        throw;
    } catch (const db::ConnectionUnavailable&) {
        throw;
    } catch (const std::exception&) {
        m_messages.showError(saveFailed);
        return DivisionOutcome::Failed;
    }
    if (!refusal)
        return DivisionOutcome::Divided;
    m_messages.showError(*refusal);
    // A record accepted meanwhile can no longer be divided, so that refusal ends as Failed and the
    // editor closes; any other refusal rereads the list on the same row and ends as Refused.
    if (*refusal == write_refusal::recordAcceptedMeanwhile())
        return DivisionOutcome::Failed;
    reopenOnRow();
    return DivisionOutcome::Refused;
}

bool Brigade::write(const std::function<WriteRefusal()>& action)
{
    try {
        // A refusal is set when the store words a reason for the operator; it is shown, and the
        // change counts as not written.
        if (const WriteRefusal refusal = action()) {
            m_messages.showError(*refusal);
            return false;
        }
        return true;
    } catch (const db::ConnectionRestored&) {
        throw; // the operator is told to repeat the action
    } catch (const db::ConnectionUnavailable&) {
        throw;
    } catch (const std::exception&) {
        m_messages.showError(saveFailed);
    }
    return false;
}
