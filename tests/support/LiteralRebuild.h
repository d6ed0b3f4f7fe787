#pragma once

namespace db {
class Connection;
}

// The month rebuild as first written: one count and one write per worker,
// shift and day, no transaction. The tests hold the store's rebuild to its
// results and the benchmark to its time.
void literalRebuild(db::Connection& connection, int month, int year);
