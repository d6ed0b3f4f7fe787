/*
 * Builds the shared module's connection, queries and commands, each bound to ADO_DB and given its
 * text from DataModuleSql. It then names the queries, prepares the ones that rerun, and hooks a
 * note for a save kept after a break. Callers reach the journals and time sheets through smena()
 * and hTabel(), and run duplicate counts through Control. setReportConnection() switches report
 * reading between ADO_DB and a session of its own.
 */
#include "DataModule.h"

#include "DataModuleSql.h"
#include "MessageService.h"
#include "OperatorMessage.h"

// ADO_DB is declared before every query and command, so it is constructed before they take it.
// Control starts with no text because CheckDuplicate sets one each time.
DataModule::DataModule(MessageService& messages, QObject* parent)
    : QObject(parent)
    , Smena1(ADO_DB, sql::journalShift(1), this)
    , Smena2(ADO_DB, sql::journalShift(2), this)
    , Smena3(ADO_DB, sql::journalShift(3), this)
    , Smena4(ADO_DB, sql::journalShift(4), this)
    , Control(ADO_DB, {}, this)
    , DelSmena(ADO_DB)
    , H_Tabel_ins(ADO_DB)
    , H_Tabel_1(ADO_DB, sql::hTabel(1), this)
    , H_Tabel_2(ADO_DB, sql::hTabel(2), this)
    , H_Tabel_3(ADO_DB, sql::hTabel(3), this)
    , Workers(ADO_DB, sql::workers(), this)
    , Izdel(ADO_DB, sql::izdel(), this)
    , Oper(ADO_DB, sql::oper(), this)
    , Vid_oper(ADO_DB, sql::vidOper(), this)
    , Oper_ins(ADO_DB, sql::operIns())
    , Oper_ed(ADO_DB, sql::operEd())
    , Oper_del(ADO_DB, sql::operDel())
    , m_messages(messages)
{
    setObjectName(QStringLiteral("TDataModule6"));
    const std::pair<db::Query*, const char*> names[] = {
        {&Smena1, "Smena1"},       {&Smena2, "Smena2"},       {&Smena3, "Smena3"},
        {&Smena4, "Smena4"},       {&Control, "Control"},     {&H_Tabel_1, "H_Tabel_1"},
        {&H_Tabel_2, "H_Tabel_2"}, {&H_Tabel_3, "H_Tabel_3"}, {&Workers, "Workers"},
        {&Izdel, "Izdel"},         {&Oper, "Oper"},           {&Vid_oper, "Vid_oper"}};
    for (const auto& [query, name] : names)
        query->setObjectName(QString::fromLatin1(name));
    // The journal's and the editor's statements run again at every switch of
    // date or shift and every opening of the editor. Control's text changes
    // with each check.
    for (db::Query* query :
         {&Smena1, &Smena2, &Smena3, &Smena4, &Workers, &Izdel, &Oper, &Vid_oper})
        query->setPrepared(true);
    // The operator saw the save break off; he is told it was kept all the same.
    ADO_DB.setSavedAfterBreak([&messages] {
        messages.showNote(operator_message::savedAfterBreak,
                          QStringLiteral("Связь с сервером восстановлена"));
    });
}

// Any number other than 2, 3 or 4 gets Smena1, so 0 or 7 does too.
db::Query& DataModule::smena(int shift)
{
    switch (shift) {
    case 2:
        return Smena2;
    case 3:
        return Smena3;
    case 4:
        return Smena4;
    default:
        return Smena1;
    }
}

// Only 2 and 3 pick their own sheet; shift 4 or any other number gets H_Tabel_1.
db::Query& DataModule::hTabel(int shift)
{
    switch (shift) {
    case 2:
        return H_Tabel_2;
    case 3:
        return H_Tabel_3;
    default:
        return H_Tabel_1;
    }
}

void DataModule::setJournalOkParameter(const QString& value)
{
    for (int shift = 1; shift <= 4; ++shift)
        smena(shift).setParam(QStringLiteral("ok"), value);
}

bool DataModule::CheckDuplicate(const QString& sql, const QString& message)
{
    // Closing before setSql drops any result of an earlier check. The count is read before the
    // second close, so Control holds no result afterwards.
    Control.close();
    Control.setSql(sql);
    Control.open();
    const bool duplicate = Control.integer(QStringLiteral("cnt")) > 0;
    Control.close();
    if (duplicate)
        m_messages.showError(message);
    return duplicate;
}

void DataModule::setReportConnection(const QString& connectionString)
{
    // The old session is closed before the new string is set. An empty string leaves it closed, so
    // readsReportsApart() turns false and reportReading() returns ADO_DB.
    m_reportReading.close();
    m_reportReading.setConnectionString(connectionString);
    if (!connectionString.isEmpty())
        m_reportReading.openWithFirstStatement();
}

db::Connection& DataModule::reportReading()
{
    return readsReportsApart() ? m_reportReading : ADO_DB;
}

bool DataModule::readsReportsApart() const
{
    return !m_reportReading.connectionString().isEmpty();
}
