/*
 * Appends one semicolon-separated line per settled unit of work to a text file. The file is opened
 * in append mode, so earlier lines stay. The constructor throws std::runtime_error when the file
 * cannot be opened.
 */
#include "SaveLog.h"

#include <QDateTime>

#include <stdexcept>

namespace {
QString outcomeName(db::UnitOutcome outcome)
{
    switch (outcome) {
    case db::UnitOutcome::Committed:
        return QStringLiteral("committed");
    case db::UnitOutcome::SavedAfterBreak:
        return QStringLiteral("saved after break");
    case db::UnitOutcome::NotMade:
        return QStringLiteral("not made");
    case db::UnitOutcome::Unknown:
        return QStringLiteral("unknown");
    }
    // This is reached only for a value outside the four enumerators, and the outcome field is then
    // empty.
    return {};
}
} // namespace

SaveLog::SaveLog(const QString& operatorId, const QString& path)
    : m_operator(operatorId)
    , m_file(path)
{
    if (!m_file.open(QIODevice::Append | QIODevice::Text))
        throw std::runtime_error("cannot open the save log " + path.toStdString());
}

void SaveLog::note(int intent, int attempt, const QString& action, const QString& key,
                   db::UnitOutcome outcome)
{
    // The timestamp is taken when note runs, not when the unit started.
    const QString line = m_operator + u';' + QString::number(intent) + u';' +
                         QString::number(attempt) + u';' + action + u';' + key + u';' +
                         outcomeName(outcome) + u';' +
                         QString::number(QDateTime::currentMSecsSinceEpoch()) + u'\n';
    // Written at once: the line must outlive an operator that is killed.
    m_file.write(line.toUtf8());
    m_file.flush();
}
