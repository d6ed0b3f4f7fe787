/*
 * Reads an .xlsx file back by running the system Python with openpyxl on an inline script and
 * parsing the JSON it prints. Each way the run can go wrong comes back as an object holding only
 * "error": the run not finishing, a nonzero exit, or output that is not a JSON object.
 */
#include "XlsxReadBack.h"

#include "HostTool.h"

#include <QJsonDocument>

namespace {

// The system interpreter, which has openpyxl; another one first on the path may not.
const QString python = QStringLiteral("/usr/bin/python3");

// Empty cells are skipped. Only columns whose width was set explicitly (customWidth) are listed,
// so a default-width column never shows up in "widths".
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

QJsonObject failure(const QString& what)
{
    return QJsonObject{{QStringLiteral("error"), what}};
}

} // namespace

QJsonObject readXlsx(const QString& path)
{
    const HostToolRun run = runHostTool(
        python, {QStringLiteral("-c"), QString::fromUtf8(script), hostPath(path)}, 60000);
    if (!run.finished)
        return failure(QStringLiteral("python did not finish: ") + QString::fromUtf8(run.errors));
    if (run.exitCode != 0)
        return failure(QString::fromUtf8(run.errors));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(run.output, &parseError);
    // A parse error leaves the document null, so isObject() is false and parseError says why.
    // Valid JSON that is not an object also ends here, with parseError reporting no error.
    if (!document.isObject())
        return failure(parseError.errorString());
    return document.object();
}
