#pragma once

#include <QString>

// What the command line asks for that needs no window and no display: the
// release number or the usage. Anything else starts the program as usual.
enum class EarlyRequest { None, Version, Help };

EarlyRequest earlyRequest(int argc, const char* const* argv);

// The text printed for the request, ending in a newline; empty for None.
QString earlyRequestText(EarlyRequest request, const QString& version, const QString& buildStamp);
