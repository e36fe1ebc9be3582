#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

// The fastest, median and slowest wall time of several runs, in milliseconds.
struct Spread {
    double min, median, max;
};

template <typename F>
Spread spreadMs(F work, int runs = 5) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2], times.back()};
}

// The median wall time of several runs of `work`, in milliseconds.
template <typename F>
double medianMs(F work, int runs = 5) {
    return spreadMs(work, runs).median;
}
