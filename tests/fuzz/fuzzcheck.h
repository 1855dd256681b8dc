#pragma once

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// A property that does not hold on an input: said on stderr, then an abort, which the fuzzer
// keeps as a crashing input and the replay of the kept inputs reports as a failed test.
#define FUZZ_CHECK(condition) ((condition) ? void() : fuzzCheckFailed(#condition, __FILE__, __LINE__))

[[noreturn]] inline void fuzzCheckFailed(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, condition);
    std::abort();
}

// The input cut at each separator byte into at most `most` pieces, the last one taking the rest.
inline std::vector<QByteArrayView> fuzzPieces(const std::uint8_t *data, std::size_t size, char separator,
                                              std::size_t most)
{
    std::vector<QByteArrayView> pieces;
    const char *text = reinterpret_cast<const char *>(data);
    std::size_t start = 0;
    for (std::size_t i = 0; i < size && pieces.size() + 1 < most; ++i) {
        if (text[i] == separator) {
            pieces.emplace_back(text + start, qsizetype(i - start));
            start = i + 1;
        }
    }
    pieces.emplace_back(text + start, qsizetype(size - start));
    return pieces;
}
