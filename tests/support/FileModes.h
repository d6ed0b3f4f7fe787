#pragma once

#include <QOperatingSystemVersion>

// Owner-only file modes are a Unix matter: Windows keeps a user's profile
// folder private through its access list, and reports every writable file as
// readable and writable by all.
inline bool ownerOnlyModesApply()
{
    return QOperatingSystemVersion::currentType() != QOperatingSystemVersion::Windows;
}
