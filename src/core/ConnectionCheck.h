#pragma once

#include "db/ConnectionString.h"

#include <QString>

// What a trial connection with given settings found, in words for the operator.
struct ConnectionCheck {
    bool connected = false;
    bool encrypted = false;
    // Which server answered ("db2:5433") and whether it is a standby, which
    // only reads.
    QString server;
    bool standby = false;
    // For a failure: what happened and what to do, with the driver's text below.
    QString text;
};

// Opens a connection of its own with the settings, asks the server which it is,
// whether it is the primary and whether the session is encrypted, and closes
// it; the program's shared connection is left alone.
[[nodiscard]] ConnectionCheck checkConnection(const db::ConnectionParams& settings);
