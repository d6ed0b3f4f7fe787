#pragma once

#include <QString>

// What differs between the operating systems the program runs on; each has
// one definition per platform (Platform_linux.cpp, Platform_windows.cpp).

// The folder of piecework.ini and windows.ini: ~/.config/piecework on Linux
// (XDG_CONFIG_HOME honoured), %APPDATA%\piecework on Windows.
QString settingsFolder();

// The folder of the error log: $XDG_STATE_HOME/piecework, by default
// ~/.local/state/piecework, on Linux; %LOCALAPPDATA%\piecework on Windows.
QString logFolder();

// Puts `source` in the place of `target` in one step, replacing it when it
// exists: a reader finds either the old file or the whole new one.
bool replaceFile(const QString& source, const QString& target);
