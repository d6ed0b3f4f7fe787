#pragma once

#include "SqlFiles.h"

#include <QList>
#include <QString>

// A step as the database's version table records it.
struct AppliedStep {
    int number = 0;
    QString name;
    QString checksum;
};

// How a database's recorded steps stand against the tool's steps.
struct VersionState {
    int version = 0;    // the highest step recorded
    QList<int> missing; // the tool's steps not recorded yet, in order
    QList<int> unknown; // recorded steps the tool does not have (a newer tool made them)
    QList<int> changed; // recorded steps whose file is no longer what was applied

    [[nodiscard]] bool upToDate() const
    {
        return missing.isEmpty() && unknown.isEmpty() && changed.isEmpty();
    }
    // Steps recorded that this tool does not have or that changed, or a step
    // missing below the version: the tool cannot tell what the schema is.
    [[nodiscard]] bool foreign() const
    {
        return !unknown.isEmpty() || !changed.isEmpty() ||
               (!missing.isEmpty() && missing.first() < version);
    }
};

namespace version_state {

VersionState compare(const QList<Step>& steps, const QList<AppliedStep>& applied);

// "2–5" for a run of numbers, "2, 4" otherwise.
QString numbersText(const QList<int>& numbers);

} // namespace version_state
