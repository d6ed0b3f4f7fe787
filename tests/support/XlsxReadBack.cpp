#include "XlsxReadBack.h"

#include <QJsonDocument>
#include <QProcess>

namespace {

// The system interpreter, which has openpyxl; another one first on the path may not.
const QString python = QStringLiteral("/usr/bin/python3");

const char* const script = R"(
import json, sys
import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
cells = {}
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is None:
            continue
        cells[cell.coordinate] = {
            "value": cell.value,
            "type": cell.data_type,
            "format": cell.number_format,
            "bold": bool(cell.font.b),
        }
widths = {letter: dim.width for letter, dim in sheet.column_dimensions.items() if dim.customWidth}
print(json.dumps({"sheets": book.sheetnames, "cells": cells, "widths": widths}))
)";

// Under Wine the file has a Windows path, and Linux's python3 reads it by the
// Linux one that Wine's winepath gives.
QString pathForPython(const QString& path)
{
    if (path.size() < 2 || path.at(1) != u':')
        return path;
    QProcess winepath;
    winepath.start(QStringLiteral("winepath"), {QStringLiteral("-u"), path});
    if (!winepath.waitForFinished(30000) || winepath.exitCode() != 0)
        return path;
    return QString::fromLocal8Bit(winepath.readAllStandardOutput()).trimmed();
}

QJsonObject failure(const QString& what)
{
    return QJsonObject{{QStringLiteral("error"), what}};
}

} // namespace

QJsonObject readXlsx(const QString& path)
{
    QProcess process;
    process.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), pathForPython(path)});
    if (!process.waitForFinished(60000))
        return failure(QStringLiteral("python did not finish: ") + process.errorString());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return failure(QString::fromUtf8(process.readAllStandardError()));
    QJsonParseError parseError;
    const QJsonDocument document =
        QJsonDocument::fromJson(process.readAllStandardOutput(), &parseError);
    if (!document.isObject())
        return failure(parseError.errorString());
    return document.object();
}
