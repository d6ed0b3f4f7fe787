#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <stdexcept>
#include <vector>

namespace bench {

double medianMilliseconds(int runs, const std::function<void()>& work)
{
    work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

PgConnection::PgConnection(const std::string& socketFolder)
{
    const std::string info =
        "host=" + socketFolder + " port=5432 dbname=vesna_dev user=sys password=qowmzat";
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
    if (!value || !*value) {
        std::fprintf(stderr, "%s is not set: run through scripts/bench\n", name);
        std::exit(2);
    }
    return value;
}

} // namespace bench
