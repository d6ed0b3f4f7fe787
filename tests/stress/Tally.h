#pragma once

#include <QMap>
#include <QString>
#include <QTextStream>
#include <exception>

// What the operators' actions came to, and the texts the operator would have read.
class Tally {
public:
    enum class Kind { Refusal, Error, Unexpected };

    // Starts an action: what follows is counted under its name.
    void begin(const QString& action)
    {
        ++m_operations;
        m_action = action;
        m_lastConnectionLoss = false;
    }
    // A message the client showed by itself during an action.
    void shown(const QString& text);
    // An exception that ended an action.
    void failed(const std::exception_ptr& error);

    int operations() const { return m_operations; }
    int count(Kind kind) const { return m_counts.value(kind); }
    // True when the last action ended on a lost or unreachable server.
    bool lastWasConnectionLoss() const { return m_lastConnectionLoss; }

    // operations N / refusals R / errors E / unexpected U, then one line per
    // action and text.
    void write(QTextStream& out) const;

private:
    void add(Kind kind, const QString& text);

    int m_operations = 0;
    QMap<Kind, int> m_counts;
    QMap<std::pair<Kind, QString>, int> m_texts; // by kind, then "action: text"
    QString m_action;
    bool m_lastConnectionLoss = false;
};
