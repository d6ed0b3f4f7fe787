#pragma once

#include "db/Connection.h"

#include <QFile>
#include <QString>

// Notes every unit of work whose commit the operator's connection settled,
// with the operator's intent it served, so that the run can look each one up
// on the final server: one line "operator;intent;attempt;action;key;outcome;ms"
// (outcome committed, saved after break, not made or unknown; ms since the
// epoch when the commit was settled).
class SaveLog {
public:
    SaveLog(const QString& operatorId, const QString& path);

    void note(int intent, int attempt, const QString& action, const QString& key,
              db::UnitOutcome outcome);

private:
    QString m_operator;
    QFile m_file;
};
