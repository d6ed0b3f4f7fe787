#pragma once

#include <QString>

// Where the program keeps its files on this operating system; each has one
// definition per platform (PlatformFolders_linux.cpp, PlatformFolders_windows.cpp).

// The folder of piecework.ini and windows.ini: ~/.config/piecework on Linux
// (XDG_CONFIG_HOME honoured), %APPDATA%\piecework on Windows.
QString settingsFolder();

// The folder of the error log: $XDG_STATE_HOME/piecework, by default
// ~/.local/state/piecework, on Linux; %LOCALAPPDATA%\piecework on Windows.
QString logFolder();
