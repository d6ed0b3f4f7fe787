#pragma once

// What the tool's exit status tells a script; README lists the same values.
enum class ExitCode {
    Done = 0,           // done, or (status) the database is up to date
    Failed = 1,         // no connection, or a statement failed: nothing of its transaction stays
    Usage = 2,          // the command line is wrong
    Refused = 3,        // the tool refused the database and said why; nothing changed
    StepsMissing = 4,   // status: upgrade has steps to apply
    NewerDatabase = 5,  // status: the database holds steps this tool does not know or that changed
    NotInstalled = 6,   // status: no workshop schema (or no database) to report on
    NeedsAttention = 7, // replication status: a standby is missing or not receiving
};

inline int exitStatus(ExitCode code)
{
    return static_cast<int>(code);
}
