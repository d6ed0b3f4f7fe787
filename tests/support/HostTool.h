#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A program of the machine the suite runs on (pdftotext, python3, scripts/pg),
// run to its end. A test built for Windows runs under Wine, where a Windows
// program cannot wait for a Linux one: there the run is asked of wine-run
// through a folder (PIECEWORK_HOST_TOOLS) and its answer read back.
struct HostToolRun {
    bool finished = false; // ran to its end within the time given
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;

    bool succeeded() const { return finished && exitCode == 0; }
};

HostToolRun runHostTool(const QString& program, const QStringList& arguments, int timeoutMs);

// A file's path as a program of that machine reads it: the path itself on
// Linux, the Linux path Wine maps it to under Wine.
QString hostPath(const QString& path);
