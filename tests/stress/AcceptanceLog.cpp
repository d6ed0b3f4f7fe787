/*
 * Writes one line per accepted record to a file opened for appending, using a query over
 * stress.record_digest that yields a row only for an accepted record. The constructor throws when
 * the file cannot be opened.
 */
#include "AcceptanceLog.h"

#include <stdexcept>

AcceptanceLog::AcceptanceLog(db::Connection& connection, const QString& path)
    : m_digest(connection, QStringLiteral("select d.record, d.materials, d.brigade from "
                                          "stress.record_digest(:id) d where d.accepted"))
    , m_file(path)
{
    if (!m_file.open(QIODevice::Append | QIODevice::Text))
        throw std::runtime_error("cannot open the acceptance log " + path.toStdString());
}

bool AcceptanceLog::note(int recordId)
{
    // The query is closed before the parameter is set, so each call reads afresh for the new id.
    m_digest.close();
    m_digest.setParam(QStringLiteral("id"), recordId);
    m_digest.open();
    // No row means the record is not accepted now, and nothing is written.
    if (m_digest.isEmpty())
        return false;
    const QString line = QString::number(recordId) + u';' +
                         m_digest.text(QStringLiteral("record")) + u';' +
                         m_digest.text(QStringLiteral("materials")) + u';' +
                         m_digest.text(QStringLiteral("brigade")) + u'\n';
    m_file.write(line.toUtf8());
    // Flushed after each line, so a line leaves the buffer before the next action runs.
    m_file.flush();
    m_digest.close();
    return true;
}
