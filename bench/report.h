#pragma once

// The report: a table of medians with their spreads and the ratios for each N, then one JSON line
// for the whole run.
#include "bench.h"

#include <string>
#include <vector>

namespace bench {

struct Spread
{
    double median, min, max;
    double noise; // the median of the repetitions' distances from the median
};

Spread spreadOf(std::vector<double> values);
// A ratio to a floor is at the floor when its median is within its noise of 1.0: no nearer to
// the floor is a difference the repetitions can tell.
bool atTheFloor(const Spread &s);

struct Result
{
    long n = 0;
    std::string fs, fsWanted;
    std::string medium; // "ram" or "disk": where the file system's blocks lie
    std::vector<Figures> repetitions;

    bool has(const char *key) const;
    Spread spread(const char *key) const;
    bool has(const Ratio &r) const;
    Spread ratio(const Ratio &r) const;
    std::string json() const;
};

void printTable(const std::vector<Result> &results);

} // namespace bench
