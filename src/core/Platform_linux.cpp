/*
 * Linux definitions: the folders follow the XDG locations, file names pass as their encoded bytes,
 * and a replacement is a single rename.
 */
#include "Platform.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>

QString settingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/piecework");
}

QString logFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/piecework");
}

bool replaceFile(const QString& source, const QString& target)
{
    // On one file system, rename replaces an existing target in one step. Across file systems it
    // fails and false is returned.
    return std::rename(QFile::encodeName(source).constData(),
                       QFile::encodeName(target).constData()) == 0;
}

QByteArray narrowFileName(const QString& path)
{
    return QFile::encodeName(path);
}

void printText(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}
