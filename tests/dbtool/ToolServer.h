#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The built tool and psql against the test server, as the cluster's administrator.
namespace tool_server {

struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

// piecework-db ARGUMENTS -h <test server> -U vesna_admin
Outcome tool(const QStringList& arguments, const QProcessEnvironment& extra = {});
// piecework-db with the connection left to the environment given.
Outcome toolWithEnvironment(const QStringList& arguments, const QProcessEnvironment& environment);

// psql on DATABASE: the rows as "a|b" lines; stdin when given.
Outcome psql(const QString& database, const QStringList& arguments, const QByteArray& input = {});
// psql on DATABASE as the login USER with its password, the script on stdin;
// on the test server unless `server` names another (-h HOST -p PORT).
Outcome psqlAs(const QString& user, const QString& password, const QString& database,
               const QByteArray& script, const QStringList& server = {});
QString scalar(const QString& database, const QString& sql);
void exec(const QString& database, const QString& sql);
void load(const QString& database, const QString& file);

bool databaseExists(const QString& database);
bool roleExists(const QString& role);
void dropDatabase(const QString& database);
void createDatabase(const QString& database);

// The schema as pg_dump --schema-only writes it, without what differs
// between two dumps of one schema (comments, blank lines, SET lines, the
// restrict key), plus the database's own settings.
QString schema(const QString& database, const QStringList& dumpOptions = {});

// The first line where two schemas part, for a failure message.
QString firstDifference(const QString& actual, const QString& expected);

// Two schemas as schema() gives them are the same; else the first line where they part.
#define SAME_SCHEMA(actual, expected)                                                              \
    do {                                                                                           \
        const QString a = (actual), e = (expected);                                                \
        QVERIFY2(a == e, qPrintable(tool_server::firstDifference(a, e)));                          \
    } while (false)

// A copy of the shipped SQL folder in FOLDER: its stand-ins and steps 1..last.
void copySqlFolder(const QString& folder, int lastStep);
int shippedLatestStep();

} // namespace tool_server
