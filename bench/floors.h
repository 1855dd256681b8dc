#pragma once

// The floors: the bare system calls doing the work of the window's steps, and perl's rename as
// the peer the run is compared with.
#include "bench.h"

#include <QString>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The natural order's rank of every printable ASCII character, read from the collator the
// program uses (its locale, case ignored), all digits sharing one; 0 for any other byte. Made
// before anything is timed, as the program makes its own at start.
struct Ranks
{
    std::array<std::uint8_t, 256> of{};
    std::uint8_t digit = 0;
};
Ranks naturalRanks();

// The floor of a listing: one getdents64 pass of the folder into one buffer, then its files
// sorted by keys made once for each name, in the program's natural order. Nothing is allocated
// for each name: the names stay where getdents64 put them.
class BareListing
{
public:
    BareListing(const std::string &path, const Ranks &ranks);
    ~BareListing() { std::free(m_buffer); }
    BareListing(const BareListing &) = delete;
    BareListing &operator=(const BareListing &) = delete;

    size_t size() const { return m_files.size(); }
    std::string_view name(size_t k) const { return m_buffer + m_files[k].at; }

private:
    // A name's first 16 bytes of ranks, a run of digits as the digit rank, its number of digits
    // without leading zeros and the digits, zeros after the end; names whose keys are equal
    // are ordered by their bytes. The result is checked against the order the names were made in.
    struct Key
    {
        std::uint64_t high = 0, low = 0;
        std::uint32_t at = 0; // where the name starts in the buffer
    };
    static Key keyOf(const char *name, std::uint32_t at, const Ranks &ranks);

    char *m_buffer = nullptr;
    std::vector<Key> m_files;
};

void checkOrder(const BareListing &listing, long n, const std::function<std::string(long)> &nameOf);

double floorOpen(Context &c);
double floorList(Context &c);
double floorRun(Context &c);

// perl's rename from the "rename" package, if it is installed.
QString perlRename();
// perl's rename over the same files, fed the names on standard input in list order; its counter
// numbers them in that order and each keeps its own extension, as the window does with "*".
double perlRun(Context &c);

} // namespace bench
