/*
 * Turns the figures of the repetitions into medians, spreads and ratios, and writes them as a
 * table and as JSON. Both outputs walk the shared tables of steps and ratios and look figures up
 * by key, so a row added there appears in both. A Result needs at least one repetition before its
 * figures are asked for.
 */
#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

namespace bench {

// For 10, 12, 11, 30 and 12 the median is 12 and the distances from it, sorted, are 0, 0, 1, 2 and
// 18, so the noise is 1: the one slow run shows only in the maximum. An even number of values
// takes the upper of the middle two. The list must not be empty.
Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const double median = values[values.size() / 2];
    std::vector<double> distances;
    for (const double v : values)
        distances.push_back(std::fabs(v - median));
    std::sort(distances.begin(), distances.end());
    return {median, values.front(), values.back(), distances[distances.size() / 2]};
}

bool atTheFloor(const Spread &s)
{
    // A median of 1.03 with a noise of 0.05 is at the floor; with a noise of 0.02 it is not.
    return std::fabs(s.median - 1.0) <= s.noise;
}

bool Result::has(const char *key) const
{
    // The first repetition speaks for the rest, since a run uses the same tools in each. If a
    // later one lacked the key, at() in spread() would throw.
    return repetitions.front().count(key) > 0;
}

Spread Result::spread(const char *key) const
{
    std::vector<double> values;
    for (const Figures &f : repetitions)
        values.push_back(f.at(key));
    return spreadOf(values);
}

bool Result::has(const Ratio &r) const
{
    return has(r.over) && has(r.under) && (!r.less || has(r.less));
}

// Divides within each repetition and then takes the spread, so both sides were measured under like
// conditions. For bytes_per_name, peaks of 300 and 100 MB with 100000 names give 200 / 100000 *
// 1048576, about 2097 bytes.
Spread Result::ratio(const Ratio &r) const
{
    std::vector<double> values;
    for (const Figures &f : repetitions)
        values.push_back((f.at(r.over) - (r.less ? f.at(r.less) : 0.0)) / f.at(r.under) * r.scale);
    return spreadOf(values);
}

std::string Result::json() const
{
    std::string text = "{\"n\":" + std::to_string(n) + ",\"fs\":\"" + fs + "\",\"medium\":\"" + medium + "\"";
    if (fs != fsWanted)
        text += ",\"fs_wanted\":\"" + fsWanted + "\"";
    // Medians go to the top level and ranges into an object of their own, so the ranges are
    // gathered here and added at the end. A step without figures is written as null, a ratio
    // without them is left out.
    std::string spreads;
    char number[64];
    for (const Step &step : steps()) {
        if (!has(step.key)) {
            text += std::string(",\"") + step.key + "\":null";
            continue;
        }
        const Spread s = spread(step.key);
        std::snprintf(number, sizeof number, "%.2f", s.median);
        text += std::string(",\"") + step.key + "\":" + number;
        std::snprintf(number, sizeof number, "[%.2f,%.2f]", s.min, s.max);
        spreads += std::string(spreads.empty() ? "" : ",") + "\"" + step.key + "\":" + number;
    }
    std::string ratios;
    // Qualified because the string above hides the function's name.
    for (const Ratio &r : bench::ratios()) {
        if (!has(r))
            continue;
        const Spread s = ratio(r);
        // Median, minimum, maximum: unlike the steps' ranges, these carry the median too.
        std::snprintf(number, sizeof number, "[%.3f,%.3f,%.3f]", s.median, s.min, s.max);
        ratios += std::string(ratios.empty() ? "" : ",") + "\"" + r.key + "\":" + number;
        std::snprintf(number, sizeof number, "%.3f", s.noise);
        ratios += std::string(",\"") + r.key + "_noise\":" + number;
        if (r.floor && atTheFloor(s))
            ratios += std::string(",\"") + r.key + "_at_floor\":true";
    }
    return text + ",\"repetitions\":" + std::to_string(repetitions.size()) + ",\"spread\":{" + spreads +
           "},\"ratios\":{" + ratios + "}}";
}

void printTable(const std::vector<Result> &results)
{
    std::printf("%-38s", "median (min-max), ms");
    for (const Result &r : results)
        std::printf(" | %30s", ("n=" + std::to_string(r.n) + " " + r.fs +
                                (r.fs != r.fsWanted ? ", not " + r.fsWanted : "") + " (" + r.medium + ")")
                                   .c_str());
    std::printf("\n");
    // Prints one row with a cell for each result, "-" where value returns nothing. The format must
    // take three doubles: median, minimum and maximum.
    const auto line = [&](const char *label, const std::function<std::optional<Spread>(const Result &)> &value,
                          const char *format, bool againstFloor = false) {
        std::printf("%-38s", label);
        for (const Result &r : results) {
            char cell[64] = "-";
            if (const std::optional<Spread> s = value(r)) {
                const int used = std::snprintf(cell, sizeof cell, format, s->median, s->min, s->max);
                // The mark is written from where the figures end, within what is left of the cell.
                if (againstFloor && atTheFloor(*s) && used > 0)
                    std::snprintf(cell + used, sizeof cell - size_t(used), " at the floor");
            }
            std::printf(" | %30s", cell);
        }
        std::printf("\n");
    };
    for (const Step &step : steps()) {
        line(
            step.label,
            [&](const Result &r) { return r.has(step.key) ? std::optional(r.spread(step.key)) : std::nullopt; },
            "%.1f (%.1f-%.1f)");
    }
    for (const Ratio &ratio : ratios()) {
        // Only ratios flagged as against a floor can get the mark; perl / run cannot, however near
        // 1.0 it is.
        line(
            ratio.label, [&](const Result &r) { return r.has(ratio) ? std::optional(r.ratio(ratio)) : std::nullopt; },
            "%.2f (%.2f-%.2f)", ratio.floor);
    }
}

} // namespace bench
