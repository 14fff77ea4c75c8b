// The figures the benchmarks report of a list of times, and the list itself as a line.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

inline double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double Worst(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

inline double Best(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

inline double Ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

// "\n<what>: t1 t2 ..." with one decimal.
inline void PrintTimes(const char* what, const std::vector<double>& v) {
    std::printf("\n%s:", what);
    for (double x : v)
        std::printf(" %.1f", x);
}

} // namespace bench
