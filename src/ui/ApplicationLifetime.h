#pragma once

#include "core/ProgramLifetime.h"

// Leaves every running event loop, modal ones included.
class ApplicationLifetime : public ProgramLifetime {
protected:
    void onTerminate(int exitCode) override;
};
