#pragma once

#include "db/ConnectionString.h"

#include <QString>

// The first thing wrong with connection settings, in words for the operator;
// empty when they may be saved and tried.
[[nodiscard]] QString connectionSettingsProblem(const db::ConnectionParams& settings);
