#pragma once

#include "SqlFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

// The SQL a command runs, in order: blocks on the server's maintenance
// database or on the target, each either one transaction or (CREATE DATABASE)
// none. A dry run prints it; a real run sends each block's texts in turn.
struct PlanBlock {
    bool onMaintenanceDatabase = false;
    bool transaction = true;
    QString title;
    QStringList texts;
};

struct InstallRequest {
    QString database;
    bool createDatabase = false;
    bool withStandIns = false;
    QString owner;                 // the built-in account
    QString ownerPasswordVerifier; // empty: the role exists already
};

namespace plan {

inline constexpr const char* versionTable = "public.piecework_schema_version";

// The whole install in one transaction (after CREATE DATABASE, which cannot
// be in one): nothing of a failed install stays.
QList<PlanBlock> install(const SqlFiles& files, const InstallRequest& request);

// One transaction per step, each checking first, under a lock on the version
// table, that the database is still at the version before it.
QList<PlanBlock> upgrade(const QList<Step>& missing, const QString& owner);

// The plan as a psql script, transaction boundaries and \connect included.
QString text(const QList<PlanBlock>& blocks, const QString& database);

QString maintenanceDatabase();

} // namespace plan
