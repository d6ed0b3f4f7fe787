#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct pg_conn;

namespace bench {

// The median wall time of `runs` calls, after one warm-up call.
double medianMilliseconds(int runs, const std::function<void()>& work);

// The wall times of `runs` rounds of the compared paths, each round calling
// every path once in turn (after one warm-up round), so that whatever else the
// machine does slows them alike: one list of milliseconds per path, by round.
std::vector<std::vector<double>> interleavedTimes(int runs,
                                                  const std::vector<std::function<void()>>& paths);

// The median of each path's times of interleavedTimes.
std::vector<double> interleavedMedians(int runs, const std::vector<std::function<void()>>& paths);

// The median of the ratios of two paths' times taken in the same rounds: a
// slow spell of the machine that slows both cancels out of each ratio.
double medianRatio(const std::vector<double>& times, const std::vector<double>& floorTimes);

double median(std::vector<double> values);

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
