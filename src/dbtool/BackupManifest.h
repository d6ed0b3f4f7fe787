#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a backup holds, written beside its archive: what the server was, and
// for every table of the workshop and of its history the number of rows and
// a checksum of them, with the records' totals. A restore is verified
// against it.
struct TableSum {
    QString name;
    qint64 rows = 0;
    QString checksum;
};

struct BackupManifest {
    QString database;
    QString server;
    int schemaStep = 0;
    QString takenAt;  // ISO 8601, UTC
    QString settings; // the database's own settings, as ALTER DATABASE ... SET would give them
    QList<TableSum> tables;
    QString recordsQuantity;
    QString recordsMoney;
    qint64 archiveSize = 0;
    QString archiveSha256;
};

namespace backup_manifest {

inline constexpr const char* suffix = ".manifest.json";

[[nodiscard]] QByteArray toJson(const BackupManifest& manifest);
// Empty database name when the text is not a manifest of this tool.
[[nodiscard]] BackupManifest fromJson(const QByteArray& json);

// Every way a restored database differs from what the backup held, in words;
// empty when it holds the same. Server, time and archive are not compared.
[[nodiscard]] QStringList differences(const BackupManifest& expected, const BackupManifest& actual);

} // namespace backup_manifest
