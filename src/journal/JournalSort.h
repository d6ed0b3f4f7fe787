#pragma once

#include <QColor>
#include <QString>
#include <optional>

// The sort text a click on a journal column title sets, given the current one;
// nothing for the columns that do not sort. The test for "ASC" (or, on the
// requisition column, for "DESC") looks at the whole current text, whichever
// column it names.
std::optional<QString> nextJournalSort(int column, const QString& currentSort);

// The colour of an acceptance mark: green for an accepted record, red otherwise.
QColor acceptanceColour(const QString& ok);
