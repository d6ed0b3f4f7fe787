#pragma once

#include <QString>

struct AppContext;

// Opens the shared connection before the login window shows. Without a
// settings file the connection settings are asked for first. When it cannot be
// opened, the operator reads why and may correct the connection settings and
// try again; false when the operator gives up, and the program then ends.
[[nodiscard]] bool openStartupConnection(AppContext& context, const QString& serverArgument,
                                         const QString& databaseArgument);
