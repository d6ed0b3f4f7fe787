/*
 * Provides the timing helpers the benchmarks share, plus a libpq connection and an environment
 * check. interleavedTimes does the work: after one untimed warm-up call of each path, it times
 * rounds in which every path runs once in turn. interleavedMedians and medianMilliseconds reduce
 * those times to medians, and medianRatio compares two paths round by round.
 */
#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

double millisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace

// Takes the vector by value so sorting leaves the caller's copy alone. For an even count it
// returns the upper of the two middle values: {1, 2, 3, 4} gives 3.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A single path, so it gets the same warm-up call and timing as the interleaved ones.
double medianMilliseconds(int runs, const std::function<void()>& work)
{
    return interleavedMedians(runs, {work}).front();
}

std::vector<std::vector<double>> interleavedTimes(int runs,
                                                  const std::vector<std::function<void()>>& paths)
{
    for (const auto& path : paths)
        path();
    // One list per path, in path order, each with `runs` entries in round order.
    std::vector<std::vector<double>> times(paths.size());
    for (int i = 0; i < runs; ++i) {
        for (std::size_t p = 0; p < paths.size(); ++p)
            times[p].push_back(millisecondsOf(paths[p]));
    }
    return times;
}

std::vector<double> interleavedMedians(int runs, const std::vector<std::function<void()>>& paths)
{
    std::vector<double> medians;
    for (const auto& t : interleavedTimes(runs, paths))
        medians.push_back(median(t));
    return medians;
}

double medianRatio(const std::vector<double>& times, const std::vector<double>& floorTimes)
{
    std::vector<double> ratios;
    // Pairs the times by round and stops at the shorter list.
    for (std::size_t i = 0; i < times.size() && i < floorTimes.size(); ++i)
        ratios.push_back(times[i] / floorTimes[i]);
    return median(ratios);
}

PgConnection::PgConnection(const std::string& socketFolder)
{
    const std::string info =
        "host=" + socketFolder + " port=5432 dbname=vesna_dev user=sys password=qowmzat";
    // Uses the given folder as the libpq host; failure throws libpq's error text.
    m_conn = PQconnectdb(info.c_str());
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(m_conn));
}

PgConnection::~PgConnection()
{
    PQfinish(m_conn);
}

std::string requireEnv(const char* name)
{
    const char* value = std::getenv(name);
    // An empty value counts as unset; the process exits with status 2 instead of throwing.
    if (!value || !*value) {
        std::fprintf(stderr, "%s is not set: run through scripts/bench\n", name);
        std::exit(2);
    }
    return value;
}

} // namespace bench
