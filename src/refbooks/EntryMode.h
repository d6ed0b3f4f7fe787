#pragma once

// The mode an entry dialog is started in: 1 new, 2 change.
enum class EntryMode { New = 1, Change = 2 };
