#pragma once

#include <chrono>
#include <functional>
#include <string>

struct pg_conn;

namespace bench {

// The median wall time of `runs` calls, after one warm-up call.
double medianMilliseconds(int runs, const std::function<void()>& work);

// A libpq connection to the benchmark database, for the floor measurements.
class PgConnection {
public:
    explicit PgConnection(const std::string& socketFolder);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;
    pg_conn* get() const { return m_conn; }

private:
    pg_conn* m_conn = nullptr;
};

std::string requireEnv(const char* name);

} // namespace bench
