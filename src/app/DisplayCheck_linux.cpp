/*
 * Takes the platform from QT_QPA_PLATFORM, or from a -platform or --platform argument, reads
 * DISPLAY and WAYLAND_DISPLAY, and passes them to the shared rule.
 */
#include "DisplayCheck.h"

#include <cstring>

bool graphicalDisplayFound(int argc, const char* const* argv)
{
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // The flag needs a following value; a later flag overrides an earlier one and the environment.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            platform = QString::fromLocal8Bit(argv[i + 1]);
    }
    return graphicalDisplayFound(platform, qEnvironmentVariable("DISPLAY"),
                                 qEnvironmentVariable("WAYLAND_DISPLAY"));
}
