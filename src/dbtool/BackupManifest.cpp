/*
 * Turns a backup manifest into indented JSON and back, and compares two manifests into readable
 * difference lines. Row counts and the archive size are written as decimal strings and read back
 * with toLongLong, so 64-bit values do not pass through JSON numbers. fromJson accepts only
 * documents carrying this format tag; anything else yields a default manifest, whose empty
 * database name tells the caller the file is foreign.
 */
#include "BackupManifest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

namespace backup_manifest {

namespace {

// Written into every manifest and required when reading one.
const QString format = QStringLiteral("piecework-db backup 1");

} // namespace

QByteArray toJson(const BackupManifest& manifest)
{
    QJsonArray tables;
    for (const TableSum& table : manifest.tables)
        tables.append(QJsonObject{{"name", table.name},
                                  {"rows", QString::number(table.rows)},
                                  {"checksum", table.checksum}});
    const QJsonObject root{
        {"format", format},
        {"database", manifest.database},
        {"server", manifest.server},
        {"schema_step", manifest.schemaStep},
        {"taken_at", manifest.takenAt},
        {"settings", manifest.settings},
        {"tables", tables},
        {"records",
         QJsonObject{{"quantity", manifest.recordsQuantity}, {"money", manifest.recordsMoney}}},
        {"archive", QJsonObject{{"size", QString::number(manifest.archiveSize)},
                                {"sha256", manifest.archiveSha256}}},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

BackupManifest fromJson(const QByteArray& json)
{
    // Unparseable JSON gives an empty object, which fails the format check and returns the default
    // manifest.
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    BackupManifest manifest;
    if (root.value("format").toString() != format)
        return manifest;
    manifest.database = root.value("database").toString();
    manifest.server = root.value("server").toString();
    manifest.schemaStep = root.value("schema_step").toInt();
    manifest.takenAt = root.value("taken_at").toString();
    manifest.settings = root.value("settings").toString();
    for (const QJsonValue& value : root.value("tables").toArray()) {
        const QJsonObject table = value.toObject();
        // A missing key reads as an empty string, and toLongLong of an empty or non-numeric string
        // gives 0.
        manifest.tables.append({table.value("name").toString(),
                                table.value("rows").toString().toLongLong(),
                                table.value("checksum").toString()});
    }
    const QJsonObject records = root.value("records").toObject();
    manifest.recordsQuantity = records.value("quantity").toString();
    manifest.recordsMoney = records.value("money").toString();
    const QJsonObject archive = root.value("archive").toObject();
    manifest.archiveSize = archive.value("size").toString().toLongLong();
    manifest.archiveSha256 = archive.value("sha256").toString();
    return manifest;
}

QStringList differences(const BackupManifest& expected, const BackupManifest& actual)
{
    QStringList found;
    // Each message puts the restored value first and the manifest's second.
    if (actual.schemaStep != expected.schemaStep)
        found.append(QStringLiteral("версия схемы %1, в копии %2")
                         .arg(actual.schemaStep)
                         .arg(expected.schemaStep));
    if (actual.settings != expected.settings)
        found.append(QStringLiteral("настройки базы «%1», в копии «%2»")
                         .arg(actual.settings, expected.settings));
    // Restored tables are keyed by name; each one matched below is removed, so what remains are
    // tables the archive did not have.
    QMap<QString, TableSum> restored;
    for (const TableSum& table : actual.tables)
        restored.insert(table.name, table);
    for (const TableSum& table : expected.tables) {
        const auto there = restored.constFind(table.name);
        if (there == restored.cend()) {
            found.append(QStringLiteral("нет таблицы %1").arg(table.name));
            continue;
        }
        // Rows are checked first and the checksum only when the counts agree, so a table yields at
        // most one line. Example: 9 restored rows against 10 in the manifest gives "строк 9, в
        // копии 10".
        if (there->rows != table.rows)
            found.append(QStringLiteral("%1: строк %2, в копии %3")
                             .arg(table.name)
                             .arg(there->rows)
                             .arg(table.rows));
        else if (there->checksum != table.checksum)
            found.append(QStringLiteral("%1: строки отличаются от копии (контрольная сумма)")
                             .arg(table.name));
        restored.remove(table.name);
    }
    // Leftover tables come out in name order, as QMap iterates by key.
    for (const TableSum& table : restored)
        found.append(QStringLiteral("лишняя таблица %1").arg(table.name));
    // Record totals are compared as text, exactly as they were summed.
    if (actual.recordsQuantity != expected.recordsQuantity)
        found.append(QStringLiteral("количество по записям выработки %1, в копии %2")
                         .arg(actual.recordsQuantity, expected.recordsQuantity));
    if (actual.recordsMoney != expected.recordsMoney)
        found.append(QStringLiteral("сумма по записям выработки %1, в копии %2")
                         .arg(actual.recordsMoney, expected.recordsMoney));
    return found;
}

} // namespace backup_manifest
