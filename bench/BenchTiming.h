#pragma once
// Wall time of one call, and the median of a run's samples (a step the loaded machine preempted
// counts for one sample, not for the time it stood still).
#include <algorithm>
#include <chrono>
#include <vector>

template <class F>
double Seconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Reorders `v`.
inline double Median(std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}
