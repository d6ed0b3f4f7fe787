/*
 * Builds the test services around a set clock and points the connection settings at the test
 * server; its methods open the shared connection as the built-in account, optionally with a lock
 * timeout.
 */
#include "TestApp.h"

#include "TestDatabase.h"

TestApp::TestApp(QDateTime now)
    : clock(std::move(now))
    , context{data, messages, clock, lifetime, AppConfig{}, BuildStamp{20240101, 3600}}
{
    context.config.connection.server = testdb::host();
}

void TestApp::connectAsSys()
{
    testdb::openAs(data.ADO_DB, testdb::sysParams());
}

void TestApp::logIn()
{
    connectAsSys();
    data.setJournalOkParameter(QStringLiteral("ta"));
}

void TestApp::reconnectWithLockTimeout(int milliseconds)
{
    db::ConnectionParams params = testdb::sysParams();
    params.lockTimeoutMs = milliseconds;
    data.ADO_DB.close();
    testdb::openAs(data.ADO_DB, params);
}
