#include "SqlFiles.h"

#include "ToolError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace sql_files {

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ToolError{
            ExitCode::Failed,
            QStringLiteral("Не удалось прочитать файл %1: %2").arg(path, file.errorString())};
    return file.readAll();
}

QList<Step> loadSteps(const QString& folder)
{
    const QDir dir(folder + QStringLiteral("/steps"));
    // QDir::Name sorts by name. Because the prefixes are four zero-padded digits, this equals
    // numeric order, which the consecutive check below depends on. A missing folder also yields an
    // empty list, so it gets the same error as an empty one.
    const QStringList names = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    if (names.isEmpty())
        throw ToolError{ExitCode::Failed,
                        QStringLiteral("В папке %1 нет шагов схемы (*.sql).").arg(dir.path())};
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})_([a-z0-9_]+)\\.sql$"));
    QList<Step> steps;
    for (const QString& name : names) {
        // The pattern allows only lowercase letters, digits and underscores, so a file such as
        // 0001_A.sql is an error rather than being skipped.
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            throw ToolError{ExitCode::Failed,
                            QStringLiteral("Файл %1 в %2 назван не по образцу NNNN_имя.sql.")
                                .arg(name, dir.path())};
        const int number = match.captured(1).toInt();
        // Numbering must start at 1 and rise by one. Example: 0001_a.sql then 0003_c.sql, where
        // the second file expects 2, finds 3 and throws. A second 0002 file expects 3 and throws
        // the same way.
        const int expected = steps.size() + 1;
        if (number != expected)
            throw ToolError{ExitCode::Failed,
                            QStringLiteral("Шаги в %1 идут не подряд: ожидался шаг %2, найден %3.")
                                .arg(dir.path())
                                .arg(expected)
                                .arg(name)};
        const QByteArray content = readAll(dir.filePath(name));
        // The checksum is taken over the raw bytes, not the decoded text, so a change to encoding
        // or line endings alone also counts as a changed step.
        steps.append({number, match.captured(2), QString::fromUtf8(content), checksum(content)});
    }
    return steps;
}

QList<StandIn> loadStandIns(const QString& folder)
{
    const QDir dir(folder + QStringLiteral("/stand-ins"));
    QList<StandIn> files;
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        files.append({name, QString::fromUtf8(readAll(dir.filePath(name)))});
    return files;
}

} // namespace

SqlFiles load(const QString& folder)
{
    return {folder, loadSteps(folder), loadStandIns(folder)};
}

QString chooseFolder(const QString& given, const QString& executableFolder,
                     const QString& sourceFolder)
{
    // A non-empty given folder wins even if it does not exist. The share folder is used only when
    // it exists, and sourceFolder is returned without any check.
    if (!given.isEmpty())
        return given;
    const QString shared =
        QDir::cleanPath(executableFolder + QStringLiteral("/../share/piecework"));
    if (QDir(shared).exists())
        return shared;
    return sourceFolder;
}

QString checksum(const QByteArray& content)
{
    // The result is 64 lowercase hex characters.
    return QString::fromLatin1(
        QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
}

} // namespace sql_files
