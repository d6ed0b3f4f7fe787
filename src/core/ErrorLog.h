#pragma once

#include <QDateTime>
#include <QString>

// Appends every error shown to the operator and every failed login to a file,
// so that a message nobody wrote down can be looked up afterwards.
class ErrorLog {
public:
    explicit ErrorLog(QString filePath);

    // errors.log in the platform's log folder (Platform.h).
    static QString defaultPath();

    QString filePath() const { return m_filePath; }
    // Never throws: a log that cannot be written must not hide the error itself.
    void write(const QDateTime& when, const QString& window, const QString& text) noexcept;

private:
    QString m_filePath;
};
