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
    QString builtin;                 // the built-in account
    QString builtinPasswordVerifier; // empty: the role exists already
};

namespace plan {

inline constexpr const char* versionTable = "public.piecework_schema_version";

// Up to step 8 the built-in account owned the workshop's schema; step 9 hands
// it to a role nobody logs in as, which later steps create their objects as.
inline constexpr int ownerRoleStep = 9;
inline constexpr const char* ownerRole = "piecework_owner";
QString schemaOwnerAt(int step, const QString& builtin);

// The whole install in one transaction (after CREATE DATABASE, which cannot
// be in one): nothing of a failed install stays.
QList<PlanBlock> install(const SqlFiles& files, const InstallRequest& request);

// One transaction per step, each checking first, under a lock on the version
// table, that the database is still at the version before it.
QList<PlanBlock> upgrade(const QList<Step>& missing, const QString& builtin);

// The version table of a database whose schema already is what steps
// 1..`upTo` make, with those steps recorded as applied; one transaction.
PlanBlock adopt(const SqlFiles& files, const QString& builtin, int upTo);

// A step's text with the accounts it names filled in, and RESET ROLE after it.
QString stepText(const Step& step, const QString& builtin);

// The plan as a psql script, transaction boundaries and \connect included.
QString text(const QList<PlanBlock>& blocks, const QString& database);

QString maintenanceDatabase();

// A new database as every command makes one, and its removal with the
// sessions still on it.
QString createDatabase(const QString& database);
QString dropDatabase(const QString& database);

} // namespace plan
