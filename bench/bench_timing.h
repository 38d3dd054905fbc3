// Timing helpers shared by the benchmarks that time a case and its
// yardstick themselves, round by round.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

namespace bench {

// Processor time of the whole process (every thread), in milliseconds: on a
// busy machine the wall time mostly measures the other programs; this does
// not.
inline double CpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Times {
    double wall, cpu;
};

// Wall and processor milliseconds of one call of `work`.
inline Times TimesOf(const std::function<void()>& work) {
    const double cpu0 = CpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    benchmark::ClobberMemory();
    return {
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
        CpuMilliseconds() - cpu0};
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace bench
