#pragma once

#include <QString>

namespace db {

// The one way user text enters a statement or a client-side filter: a
// single-quoted literal with every quote doubled. Both the server (with
// standard conforming strings) and the filter parser read it back unchanged.
QString quoteText(const QString& text);

// "field like '<prefix>%'" with the prefix quoted; a %, _ or backslash in
// the prefix stands for itself.
QString prefixFilter(const QString& field, const QString& prefix);

} // namespace db
