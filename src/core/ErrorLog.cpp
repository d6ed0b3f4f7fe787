/*
 * Appends one tab-separated line per error: time, window (or "-") and text. The folder is made and
 * the file opened on each call, and any failure is swallowed.
 */
#include "ErrorLog.h"

#include "Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

ErrorLog::ErrorLog(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString ErrorLog::defaultPath()
{
    return logFolder() + QStringLiteral("/errors.log");
}

void ErrorLog::write(const QDateTime& when, const QString& window, const QString& text) noexcept
{
    try {
        QDir().mkpath(QFileInfo(m_filePath).absolutePath());
        QFile file(m_filePath);
        if (!file.open(QIODevice::Append | QIODevice::Text))
            return;
        QString body = text;
        // Continuation lines are indented so they sit under their entry. For example, "A\nB"
        // becomes "A", a newline, four spaces, then "B".
        body.replace(u'\n', QStringLiteral("\n    "));
        const QString line = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\t' +
                             (window.isEmpty() ? QStringLiteral("-") : window) + u'\t' + body +
                             u'\n';
        file.write(line.toUtf8());
    } catch (...) {
    }
}
