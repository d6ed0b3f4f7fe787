#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>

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

// A file's name as a library that opens files through the C library's narrow
// functions takes it (the xlsx writer): the name's bytes on Linux. On Windows,
// the ANSI code page's bytes, or the file's short name where that code page
// cannot spell the path; the file is made, empty, to have one.
QByteArray narrowFileName(const QString& path);

// Writes text for the command line: the locale's encoding on Linux. On
// Windows, wide characters to a console, UTF-8 to a file or a pipe, since the
// ANSI code page may lack the text's letters.
void printText(std::FILE* stream, const QString& text);
