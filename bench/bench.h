#pragma once

// What the parts of the benchmark share: the names of the files it makes, the tools and what
// their steps work on, and the tables of steps and ratios (in tallyobench.cpp).
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <span>
#include <string>

class SelectForm;

namespace bench {

using Clock = std::chrono::steady_clock;
using Figures = std::map<std::string, double>;

[[noreturn]] void fail(const std::string &what);
void progress(const std::string &what);

// Names whose digits all have the same width, in natural order as i grows.
std::string sourceName(long i, long n);
// What the window makes of the i-th file (from 1) with its creation values: prefix UNTITLED,
// start 0001, increment 0001, "*" keeping the extension. Also in natural order as i grows.
std::string targetName(long i);

// The only timing there is: a sync first, so that no step pays for the writes of the one before.
// Caches are left alone: dropping them would slow everything else on the machine, and a tmpfs
// holds its files in them anyway.
double timed(const std::function<void()> &work);

// Fixed: the window's open and re-read of a folder of FixedFiles files, what it costs whatever
// the number of files (laying out and painting the lists and the texts about them).
enum class Tool { Window, Fixed, Floor, Perl };

constexpr long FixedFiles = 100; // more rows than the lists show

const char *toolName(Tool tool);

struct Ranks;

// What the steps of one tool in one repetition work on.
struct Context
{
    long n = 0;
    std::string folder;           // the tool's fresh folder of n files
    SelectForm *form = nullptr;   // the window's
    const Ranks *ranks = nullptr; // the floors'
    QString perl;                 // perl's rename
    double openPaintMs = 0;       // the last open's, from the double-click handled on
};

// Every figure of one repetition: each tool's steps run in this order, those of the window and
// the floors in a process of their own for each tool. The keys are those of the JSON line.
struct Step
{
    Tool tool;
    const char *key;
    const char *label;
    double (*measure)(Context &);
};

// The figures shown as one against another, per repetition: (over - less) / under * scale.
// Against a floor, a ratio whose median is within its noise of 1.0 is told as "at the floor".
struct Ratio
{
    const char *key, *label, *over, *less, *under;
    bool floor;
    double scale = 1.0;
};

std::span<const Step> steps();
std::span<const Ratio> ratios();

} // namespace bench
