/*
 * Picks the export folder, checks that it can be written by creating a file in it, and hands out
 * workbook names by counting up past names already taken.
 */
#include "ExportFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

QString ExportFolder::defaultPath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir(base).filePath(QStringLiteral("Выгрузки"));
}

bool ExportFolder::prepare() const
{
    if (!QDir().mkpath(m_path) || !QFileInfo(m_path).isDir())
        return false;
    // Permission bits do not tell everything (read-only mounts, ACLs); a real file does.
    QTemporaryFile probe(QDir(m_path).filePath(QStringLiteral(".probe-XXXXXX")));
    // The QTemporaryFile removes its probe file when it goes out of scope.
    return probe.open();
}

QString ExportFolder::nextBookPath()
{
    const QDir folder(m_path);
    QString path;
    // The counter advances past skipped names: with Книга1 and Книга2 on disk, the first call
    // returns Книга3 and the next starts at 4.
    do
        path = folder.filePath(QStringLiteral("Книга%1.xlsx").arg(m_nextNumber++));
    while (QFileInfo::exists(path));
    return path;
}
