#include "Brigade.h"

#include "core/MessageService.h"
#include "db/DatabaseError.h"
#include "records/EditorSql.h"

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
    fio_smena_gds.setParam(QStringLiteral("s_id"), -1);
}

void Brigade::openFor(int recordId)
{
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
    if (fio_smena_gds.isEmpty())
        return;
    const int row = fio_smena_gds.rowNumber();
    const qlonglong member = qRound64(fio_smena_gds.number(QStringLiteral("id")));
    if (const WriteRefusal refusal = m_store.removeMember(recordId, member)) {
        m_messages.showError(*refusal);
        return;
    }
    fio_smena_gds.reopen();
    if (!fio_smena_gds.goToRow(row))
        fio_smena_gds.last();
}

bool Brigade::confirmDivision(int recordId)
{
    if (!m_store.divisionLeavesOutOwnWorker(recordId))
        return true;
    return m_messages.askQuestion(ownWorkerLeftOut, QStringLiteral("Бригада"));
}

void Brigade::divide(int recordId)
{
    // The editor closes after it all the same, unless the connection was lost:
    // then it stays open for the operator to repeat the division.
    write([&] { return m_store.divide(recordId); });
}

void Brigade::write(const std::function<WriteRefusal()>& action)
{
    try {
        if (const WriteRefusal refusal = action())
            m_messages.showError(*refusal);
    } catch (const db::ConnectionRestored&) {
        throw; // the operator is told to repeat the action
    } catch (const db::ConnectionUnavailable&) {
        throw;
    } catch (const std::exception&) {
        m_messages.showError(saveFailed);
    }
}
