#pragma once

#include "ExitCode.h"

#include <QString>

// A plain message for the administrator and the exit status that goes with it.
struct ToolError {
    ExitCode code;
    QString message;
};
