#include "Brigade.h"

#include "EditorSql.h"
#include "core/MessageService.h"

#include <exception>

namespace {
const QString saveFailed = QStringLiteral("Невозможно сохранить данные в БД!");
}

Brigade::Brigade(db::Connection& connection, MessageService& messages, QObject* parent)
    : QObject(parent)
    , fio_smena_gds(connection, editor_sql::brigade(), this)
    , ins_person(connection, editor_sql::insertMember())
    , save_all(connection, editor_sql::divideOutput())
    , del_person(connection, editor_sql::removeMember())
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

void Brigade::addMember(int recordId, int personId)
{
    fio_smena_gds.close();
    ins_person.setParam(QStringLiteral("s_id"), recordId);
    ins_person.setParam(QStringLiteral("p_id"), personId);
    try {
        ins_person.execute();
    } catch (const std::exception&) {
        m_messages.showError(saveFailed);
    }
    fio_smena_gds.open();
}

void Brigade::removeCurrentMember(int recordId)
{
    if (fio_smena_gds.isEmpty())
        return;
    const int row = fio_smena_gds.rowNumber();
    del_person.setParam(QStringLiteral("id"), qRound64(fio_smena_gds.number(QStringLiteral("id"))));
    del_person.setParam(QStringLiteral("s_id"), recordId);
    del_person.execute();
    fio_smena_gds.reopen();
    if (!fio_smena_gds.goToRow(row))
        fio_smena_gds.last();
}

void Brigade::divide(int recordId)
{
    save_all.setParam(QStringLiteral("s_id"), recordId);
    try {
        save_all.execute();
    } catch (const std::exception&) {
        // The editor closes all the same: the operator sees only this.
        m_messages.showError(saveFailed);
    }
}
