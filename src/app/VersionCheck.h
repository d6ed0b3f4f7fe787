#pragma once

#include "db/Query.h"

#include <functional>

struct AppContext;

// Makes sure no client keeps running once a newer build has started against
// the database: the newest build's stamp is kept in accounts_dep.ver, written
// by the sessions that may write it.
class VersionCheck {
public:
    // `startExitTimer` arms the timer that ends the program even when nobody
    // confirms the message.
    VersionCheck(AppContext& context, std::function<void()> startExitTimer);

    void CheckProgramVersion();

private:
    struct Stamp {
        bool present = false;
        int date = 0;
        int time = 0;
    };
    Stamp readStamp();
    // Whether this session may write the stamp: update the row, or insert it
    // when the table is empty.
    bool mayWriteStamp(bool rowPresent);
    void compareStamps();

    AppContext& m_ctx;
    std::function<void()> m_startExitTimer;
    db::Query ver;
    bool m_running = false;     // the timer may fire again while the message is shown
    bool m_outageShown = false; // the unreachable server was reported since the last good check
};
