#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace db {

class PreparedStatements;

// What became of the commit of an outermost unit of work that noted a key.
enum class UnitOutcome {
    Committed,       // the server answered the commit
    SavedAfterBreak, // the answer was lost, and the server has the key
    NotMade,         // the answer was lost, and the server has not got the key
    Unknown,         // the answer was lost, and the key could not be asked for
};

// One ODBC connection. Every query and command of the program runs on it.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setConnectionString(const QString& connectionString);
    QString connectionString() const { return m_connectionString; }

    // Throws ConnectFailed with the driver's or server's message.
    void open();
    void close();
    bool isOpen() const;
    // Leaves the connection closed until a statement goes out, which then opens
    // it as after a break: a session that a run may never need costs the
    // server nothing until it is used.
    void openWithFirstStatement();

    QString name() const { return m_name; } // Qt's name of the connection

    // The statements kept prepared on this session; forgotten whenever it
    // closes or opens again.
    PreparedStatements& preparedStatements() { return *m_prepared; }

    // After the connection broke: opens it again with the same string. The
    // client sets no session state after opening, and the statements it kept
    // prepared are prepared again on their next run, so the new session serves
    // as the old one did. Throws
    // ConnectionUnavailable when the server cannot be reached; the connection
    // then stays broken and the next statement tries again.
    void restore();
    // Restores a broken connection before a statement goes out.
    void restoreIfBroken();
    bool isBroken() const { return m_broken; }
    // The connection broke while a unit of work was open: the server has
    // rolled it back, so nothing more runs in it until its outermost unit ends.
    bool isUnitLost() const { return m_unitLost; }

    // Kept by Transaction: how many units of work are open on this connection.
    bool inTransaction() const { return m_transactionDepth > 0; }
    int transactionDepth() const { return m_transactionDepth; }
    void setTransactionDepth(int depth);

    // Whether the server keeps the keys of the units of work (asked once per
    // session): then a unit whose commit lost its answer is looked up rather
    // than left unknown.
    std::optional<bool> savesNoted() const { return m_savesNoted; }
    void setSavesNoted(bool noted) { m_savesNoted = noted; }
    // Told when a unit's commit lost its answer and the server had kept it.
    void setSavedAfterBreak(std::function<void()> told) { m_savedAfterBreak = std::move(told); }
    void tellSavedAfterBreak() const
    {
        if (m_savedAfterBreak)
            m_savedAfterBreak();
    }
    // Told of every outermost unit with a key once its commit is settled, for
    // a caller that keeps its own account of what it saved (the stress run).
    void setUnitSettled(std::function<void(const QString& key, UnitOutcome)> told)
    {
        m_unitSettled = std::move(told);
    }
    void tellUnitSettled(const QString& key, UnitOutcome outcome) const
    {
        if (m_unitSettled && !key.isEmpty())
            m_unitSettled(key, outcome);
    }

private:
    QString m_name;
    QString m_connectionString;
    std::unique_ptr<PreparedStatements> m_prepared;
    int m_transactionDepth = 0;
    bool m_broken = false;
    bool m_unitLost = false;
    std::optional<bool> m_savesNoted;
    std::function<void()> m_savedAfterBreak;
    std::function<void(const QString&, UnitOutcome)> m_unitSettled;
};

} // namespace db
