#pragma once

#include "ScriptedMessages.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/DataModule.h"
#include "core/ProgramLifetime.h"

// Records the end of the program instead of ending it.
class RecordingLifetime : public ProgramLifetime {
protected:
    void onTerminate(int) override {}
};

// The services of one run of the program, with scripted messages and a set clock.
struct TestApp {
    explicit TestApp(QDateTime now = QDateTime(QDate(2024, 3, 4), QTime(10, 0)));

    // Opens the shared connection as the built-in account on the test server.
    void connectAsSys();
    // As the login leaves it: connected, the journal queries given their ok value.
    void logIn();
    // Opens the shared connection again, its statements giving up on another
    // session's lock after `milliseconds`, as the program's sessions do after
    // a few seconds.
    void reconnectWithLockTimeout(int milliseconds);

    ScriptedMessages messages;
    ManualClock clock;
    RecordingLifetime lifetime;
    DataModule data{messages};
    AppContext context;
};
