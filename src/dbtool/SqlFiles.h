#pragma once

#include <QList>
#include <QString>

// One numbered schema step: steps/NNNN_name.sql, applied in one transaction.
struct Step {
    int number = 0;
    QString name;
    QString text;
    QString checksum; // SHA-256 of the file as shipped; a shipped step is never edited
};

// A file of stand-ins/: objects of the enterprise's other systems, made only on request.
struct StandIn {
    QString fileName;
    QString text;
};

struct SqlFiles {
    QString folder;
    QList<Step> steps; // 1, 2, 3, ... without gaps
    QList<StandIn> standIns;

    [[nodiscard]] int latestStep() const { return steps.isEmpty() ? 0 : steps.last().number; }
};

namespace sql_files {

// Reads FOLDER/steps and FOLDER/stand-ins. Throws ToolError when the steps
// folder is missing or empty, a file name is not NNNN_name.sql, or the
// numbers repeat or leave a gap.
SqlFiles load(const QString& folder);

// Where the SQL comes from: the folder given on the command line; else
// <executable's folder>/../share/piecework when it exists (an installed or
// unpacked package); else the source tree's db/ the tool was built from.
QString chooseFolder(const QString& given, const QString& executableFolder,
                     const QString& sourceFolder);

QString checksum(const QByteArray& content);

} // namespace sql_files
