/*
 * Helpers the benchmark's parts share: failing by exception, progress on stderr, numbered file
 * names, the timer and the tools' names.
 */
#include "bench.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include <unistd.h>

namespace bench {

[[noreturn]] void fail(const std::string &what)
{
    throw std::runtime_error(what);
}

void progress(const std::string &what)
{
    std::fprintf(stderr, "  %s\n", what.c_str());
}

std::string sourceName(long i, long n)
{
    const std::string digits = std::to_string(i);
    // With n = 1000000 the width is 7 and file 12 is IMG_0000012.JPG; up to 999999 it is 6. An i
    // longer than the width would make the padding count wrap.
    const size_t width = std::max<size_t>(6, std::to_string(n).size());
    return "IMG_" + std::string(width - digits.size(), '0') + digits + ".JPG";
}

std::string targetName(long i)
{
    char text[64];
    // Four digits are a minimum: 10000 gives UNTITLED10000.JPG.
    std::snprintf(text, sizeof text, "UNTITLED%04ld.JPG", i);
    return text;
}

double timed(const std::function<void()> &work)
{
    sync();
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

const char *toolName(Tool tool)
{
    switch (tool) {
    case Tool::Window:
        return "window";
    case Tool::Fixed:
        return "fixed";
    case Tool::Floor:
        return "floor";
    case Tool::Perl:
        break;
    }
    return "perl";
}

} // namespace bench
