#include "filesystem.h"

#include "casefold.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

constexpr int Undecided = 2; // the bytes are not all ASCII: compare the decoded text instead

// The name's bytes, read as ASCII while they are.
struct AsciiText
{
    static constexpr bool canGiveUp = true;
    const char *s;
    qsizetype n;
    char32_t at(qsizetype i, int &units) const
    {
        units = 1;
        return static_cast<unsigned char>(s[i]);
    }
};

// The decoded name.
struct Utf16Text
{
    static constexpr bool canGiveUp = false;
    const char16_t *s;
    qsizetype n;
    char32_t at(qsizetype i, int &units) const { return codePointAt(s, n, i, units); }
};

constexpr bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// Case-insensitive, digit runs by value. Where the values are equal, the first run with fewer
// leading zeros decides, so "2" comes before "02"; 0 only when nothing but case differs.
template <typename Text> int naturalCompare(const Text &a, const Text &b)
{
    int zerosDecide = 0;
    qsizetype i = 0, j = 0;
    while (i < a.n && j < b.n) {
        int unitsA = 1, unitsB = 1;
        const char32_t ca = a.at(i, unitsA);
        const char32_t cb = b.at(j, unitsB);
        if constexpr (Text::canGiveUp) {
            if (ca >= 0x80 || cb >= 0x80)
                return Undecided;
        }
        if (isDigit(ca) && isDigit(cb)) {
            // Digits are one unit in both forms, so the runs can be walked by index.
            const qsizetype startA = i, startB = j;
            while (i < a.n && a.s[i] == '0')
                ++i;
            while (j < b.n && b.s[j] == '0')
                ++j;
            const qsizetype zerosA = i - startA, zerosB = j - startB;
            const qsizetype digitsA = i;
            const qsizetype digitsB = j;
            while (i < a.n && isDigit(char32_t(a.s[i])))
                ++i;
            while (j < b.n && isDigit(char32_t(b.s[j])))
                ++j;
            if (i - digitsA != j - digitsB)
                return i - digitsA < j - digitsB ? -1 : 1;
            for (qsizetype k = 0; k < i - digitsA; ++k) {
                if (a.s[digitsA + k] != b.s[digitsB + k])
                    return a.s[digitsA + k] < b.s[digitsB + k] ? -1 : 1;
            }
            if (zerosDecide == 0 && zerosA != zerosB)
                zerosDecide = zerosA < zerosB ? -1 : 1;
            continue;
        }
        const char32_t fa = caseFolded(ca), fb = caseFolded(cb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
        i += unitsA;
        j += unitsB;
    }
    if (i < a.n)
        return 1;
    if (j < b.n)
        return -1;
    return zerosDecide;
}

// Skips the bytes both names share, which in a folder of numbered files is most of them: the
// comparison starts again at the start of the digit run the first difference falls in. Gives up
// (Undecided) where the shared part is not ASCII, as the text may then differ from the bytes.
int asciiCompare(const QByteArray &a, const QByteArray &b)
{
    const char *s = a.constData();
    const char *t = b.constData();
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype k = 0;
    // Eight bytes at a time while they agree, then byte by byte.
    std::uint64_t seen = 0;
    while (k + 8 <= n) {
        std::uint64_t x, y;
        std::memcpy(&x, s + k, 8);
        std::memcpy(&y, t + k, 8);
        if (x != y)
            break;
        seen |= x;
        k += 8;
    }
    while (k < n && s[k] == t[k])
        seen |= static_cast<unsigned char>(s[k++]);
    if (seen & 0x8080808080808080u)
        return Undecided;
    const bool inRun = k > 0 && isDigit(char32_t(s[k - 1]));
    if (k < n) {
        const unsigned char x = static_cast<unsigned char>(s[k]), y = static_cast<unsigned char>(t[k]);
        if (x < 0x80 && y < 0x80) {
            // Most pairs are decided by their first difference alone.
            if (!inRun && !isDigit(x) && !isDigit(y) && caseFolded(x) != caseFolded(y))
                return caseFolded(x) < caseFolded(y) ? -1 : 1;
            if (isDigit(x) && isDigit(y)) {
                // Runs of equal length, zeros and all, compare digit by digit.
                qsizetype i = k + 1, j = k + 1;
                while (i < a.size() && isDigit(char32_t(s[i])))
                    ++i;
                while (j < b.size() && isDigit(char32_t(t[j])))
                    ++j;
                if (i == j)
                    return x < y ? -1 : 1;
            }
        }
    }
    while (k > 0 && isDigit(char32_t(s[k - 1])))
        --k;
    return naturalCompare(AsciiText{s + k, a.size() - k}, AsciiText{t + k, b.size() - k});
}

} // namespace

bool naturalLess(const Name &a, const Name &b)
{
    int order = asciiCompare(a.bytes, b.bytes);
    if (order == Undecided) {
        order = naturalCompare(Utf16Text{reinterpret_cast<const char16_t *>(a.text.constData()), a.text.size()},
                               Utf16Text{reinterpret_cast<const char16_t *>(b.text.constData()), b.text.size()});
    }
    if (order != 0)
        return order < 0;
    return a.bytes < b.bytes; // the bytes make the order total
}

void sortNaturally(std::vector<Name> &names)
{
    std::sort(names.begin(), names.end(), [](const Name &a, const Name &b) { return naturalLess(a, b); });
}

} // namespace platform
