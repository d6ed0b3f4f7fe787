#pragma once

#include <QString>

// What a copy of a record could not take over, because it can no longer be
// chosen for a new record.
struct CopyLeftOut {
    bool requisition = false; // closed: its line goes with it
    bool line = false;
    bool operation = false;
};

// The note the editor shows about it; empty when nothing was left out.
QString copyNote(const CopyLeftOut& leftOut);
