#pragma once

#include "db/Command.h"
#include "db/Connection.h"
#include "db/Query.h"

#include <QObject>

class MessageService;

// The shared data module: the one connection and the queries and commands
// that several windows use.
class DataModule : public QObject {
    Q_OBJECT
public:
    explicit DataModule(MessageService& messages, QObject* parent = nullptr);

    db::Query& smena(int shift);  // Smena1 ... Smena4
    db::Query& hTabel(int shift); // H_Tabel_1 ... H_Tabel_3
    // The journal queries list the records whose ok differs from this value.
    void setJournalOkParameter(const QString& value);

    // Counts with `sql` in Control (its column cnt). When the count is above
    // zero it shows `message` and returns true.
    bool CheckDuplicate(const QString& sql, const QString& message);

    // The reports' and charts' reading: a session of its own when the login
    // gave one (a report server), opened with its first statement; otherwise
    // the one connection. Empty goes back to the one connection.
    void setReportConnection(const QString& connectionString);
    db::Connection& reportReading();
    [[nodiscard]] bool readsReportsApart() const;

    db::Connection ADO_DB;
    db::Query Smena1;
    db::Query Smena2;
    db::Query Smena3;
    db::Query Smena4;
    db::Query Control;
    db::Command DelSmena;
    db::Command H_Tabel_ins;
    db::Query H_Tabel_1;
    db::Query H_Tabel_2;
    db::Query H_Tabel_3;
    db::Query Workers;
    db::Query Izdel;
    db::Query Oper;
    db::Query Vid_oper;
    db::Command Oper_ins;
    db::Command Oper_ed;
    db::Command Oper_del;

private:
    MessageService& m_messages;
    db::Connection m_reportReading;
};
