#pragma once

#include <QString>

// Whether there is a display to show the windows on. Without one Qt would
// abort with its advice to reinstall; the program says what is missing and
// ends instead. Defined per platform; on Linux it knows X11 and Wayland: the platforms named by
// `-platform` or QT_QPA_PLATFORM (both when none is named) and the display
// each of them needs; any other platform (offscreen, a framebuffer) is Qt's
// to judge.
[[nodiscard]] bool graphicalDisplayFound(int argc, const char* const* argv);

// The rule itself, for the platform list and the two displays as given.
[[nodiscard]] bool graphicalDisplayFound(const QString& platform, const QString& x11Display,
                                         const QString& waylandDisplay);

// What the program prints to stderr when there is none, ending in a newline.
QString noDisplayText();
