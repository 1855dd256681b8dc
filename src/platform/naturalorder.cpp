#include "filesystem.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <span>

namespace platform {

namespace {

constexpr bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Longer runs of digits are left to the collator, which cuts very long numbers into pieces.
constexpr qsizetype MaxPlainRun = 200;

// The collator's order of names, with a shortcut for names made of printable ASCII alone (almost
// every name): the rank of each such character is read from the collator once, and two such names
// then compare as their sequences of ranks, a run of digits counting as the digits' rank followed
// by its value. The shortcut is taken only where it gives the collator's own answer for every
// name of one or two printable characters or three small letters; in a locale where it does not
// (letters that combine, such as "aa" or "ch" in some languages), every name goes to the collator.
class Collation
{
public:
    explicit Collation(const QLocale &locale);

    QLocale locale() const { return m_collator.locale(); }
    // The collation, then the bytes.
    int compare(QByteArrayView a, const QString &textA, QByteArrayView b, const QString &textB) const;
    // Sorts count names, each given by its bytes (bytesAt(i)) and its text (textAt(i)), then hands
    // place() the order: place(indexAt, room), indexAt(k) being the index of the name to stand
    // k-th, asked for k from 0 up; room is the sort's own memory, which place may write over as
    // Names::reorder does (indexAt(k) reads none of it below byte k * Names::RoomPerName).
    template <typename BytesAt, typename TextAt, typename Place>
    void sort(size_t count, BytesAt bytesAt, TextAt textAt, Place place) const;

    struct SortEntry;

private:
    bool isPlain(QByteArrayView bytes) const;
    int compareRanks(QByteArrayView a, QByteArrayView b) const; // both plain
    SortEntry sortEntry(QByteArrayView bytes, std::uint32_t index) const;
    bool ranksAgreeWithCollator() const;

    QCollator m_collator;
    std::array<std::uint8_t, 256> m_rank{}; // 0 where the collator decides
    std::uint8_t m_digitRank = 0;
    bool m_byRank = false;
};

// What the sort moves instead of the names: for a plain name, the first 16 bytes of its rank
// sequence (a digit run as the digits' rank, its number of digits without leading zeros, the
// digits), zeros after its end. Two such keys that differ order their names as compareRanks does.
// For any other name, low can hold the place of its collator key.
// Packed to 20 bytes, the name's index and its kind in one word: at a million names the sort
// holds 4 MB less.
#pragma pack(push, 4)
struct Collation::SortEntry
{
    enum Kind : std::uint32_t { Whole, Cut, Collated }; // Whole: the key holds the whole sequence
    static constexpr size_t MostNames = size_t(1) << 30;

    std::uint64_t high = 0, low = 0;
    std::uint32_t indexAndKind = Collated;

    std::uint32_t index() const { return indexAndKind >> 2; }
    Kind kind() const { return Kind(indexAndKind & 3); }
    void set(std::uint32_t index, Kind kind) { indexAndKind = index << 2 | kind; }
};
#pragma pack(pop)

Collation::Collation(const QLocale &locale) : m_collator(locale)
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setNumericMode(true);

    // Ranks: the printable characters in the collator's order, those it finds equal sharing one.
    std::vector<char> chars;
    for (char c = ' '; c < 0x7f; ++c)
        chars.push_back(c);
    const auto text = [](char c) { return QString(QLatin1Char(c)); };
    std::stable_sort(chars.begin(), chars.end(),
                     [&](char a, char b) { return m_collator.compare(text(a), text(b)) < 0; });
    std::uint8_t rank = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(chars[i]);
        const bool sameAsBefore = i > 0 && (isDigit(c) ? isDigit(static_cast<unsigned char>(chars[i - 1]))
                                                       : m_collator.compare(text(chars[i - 1]), text(chars[i])) == 0);
        if (!sameAsBefore)
            ++rank;
        m_rank[c] = rank;
        if (isDigit(c))
            m_digitRank = rank;
    }
    m_byRank = ranksAgreeWithCollator();
}

bool Collation::isPlain(QByteArrayView bytes) const
{
    qsizetype run = 0;
    for (const char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (m_rank[u] == 0)
            return false;
        run = isDigit(u) ? run + 1 : 0;
        if (run > MaxPlainRun)
            return false;
    }
    return true;
}

int Collation::compareRanks(QByteArrayView a, QByteArrayView b) const
{
    const char *s = a.constData();
    const char *t = b.constData();
    const qsizetype m = a.size(), n = b.size();

    // Skip the bytes both share, which in a folder of numbered files is most of them, eight at a
    // time; then start again where the digit run holding the first difference starts.
    qsizetype i = 0;
    const qsizetype shorter = std::min(m, n);
    while (i + 8 <= shorter && std::memcmp(s + i, t + i, 8) == 0)
        i += 8;
    while (i < shorter && s[i] == t[i])
        ++i;
    const auto at = [](const char *text, qsizetype k) { return static_cast<unsigned char>(text[k]); };
    while (i > 0 && isDigit(at(s, i - 1)))
        --i;

    qsizetype j = i;
    while (i < m && j < n) {
        const unsigned char x = at(s, i), y = at(t, j);
        if (isDigit(x) && isDigit(y)) {
            while (i < m && at(s, i) == '0')
                ++i;
            while (j < n && at(t, j) == '0')
                ++j;
            const qsizetype startA = i, startB = j;
            while (i < m && isDigit(at(s, i)))
                ++i;
            while (j < n && isDigit(at(t, j)))
                ++j;
            if (i - startA != j - startB)
                return i - startA < j - startB ? -1 : 1;
            const int digits = std::memcmp(s + startA, t + startB, size_t(i - startA));
            if (digits != 0)
                return digits < 0 ? -1 : 1;
            continue;
        }
        if (m_rank[x] != m_rank[y])
            return m_rank[x] < m_rank[y] ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < m)
        return 1;
    return j < n ? -1 : 0;
}

Collation::SortEntry Collation::sortEntry(QByteArrayView bytes, std::uint32_t index) const
{
    SortEntry entry;
    entry.set(index, SortEntry::Collated);
    if (!m_byRank)
        return entry;

    // One pass over the name: it is told plain (as isPlain does) while its key is made.
    std::uint8_t key[16] = {};
    size_t k = 0;
    bool whole = true;
    const char *s = bytes.constData();
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::uint8_t rank = m_rank[c];
        if (rank == 0)
            return entry;
        if (!isDigit(c)) {
            if (k < 16)
                key[k++] = rank;
            else
                whole = false;
            ++i;
            continue;
        }
        qsizetype start = i;
        while (i < n && isDigit(static_cast<unsigned char>(s[i])))
            ++i;
        if (i - start > MaxPlainRun)
            return entry;
        while (start + 1 < i && s[start] == '0') // a run of zeros is the number 0
            ++start;
        if (k + 2 + size_t(i - start) > 16)
            whole = false;
        if (k < 16)
            key[k++] = m_digitRank;
        if (k < 16)
            key[k++] = std::uint8_t(i - start);
        for (qsizetype d = start; d < i && k < 16; ++d)
            key[k++] = std::uint8_t(s[d] - '0');
    }
    // A cut key needs no care at the cut: two keys cut at one place are equal up to it.
    std::memcpy(&entry.high, key, 8);
    std::memcpy(&entry.low, key + 8, 8);
    if constexpr (std::endian::native == std::endian::little) {
        entry.high = __builtin_bswap64(entry.high);
        entry.low = __builtin_bswap64(entry.low);
    }
    entry.set(index, whole ? SortEntry::Whole : SortEntry::Cut);
    return entry;
}

// Holds the ranks against the collator's sort keys on every name of one or two printable
// characters, three lower-case letters and a few numbers.
bool Collation::ranksAgreeWithCollator() const
{
    std::vector<QByteArray> samples;
    for (char a = ' '; a < 0x7f; ++a) {
        samples.push_back(QByteArray(1, a));
        for (char b = ' '; b < 0x7f; ++b)
            samples.push_back(QByteArray(1, a) + b);
    }
    for (char a = 'a'; a <= 'z'; ++a) {
        for (char b = 'a'; b <= 'z'; ++b) {
            for (char c = 'a'; c <= 'z'; ++c)
                samples.push_back(QByteArray(1, a) + b + c);
        }
    }
    for (const char *number : {"007", "070", "100", "0100", "99a", "100a", "a9b", "a10", "a010b", "123456789012",
                               "123456789013", "99999999999999999999", "100000000000000000000"})
        samples.push_back(number);

    std::vector<QCollatorSortKey> keys;
    keys.reserve(samples.size());
    for (const QByteArray &sample : samples)
        keys.push_back(m_collator.sortKey(QString::fromLatin1(sample)));
    std::vector<size_t> order(samples.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return compareRanks(samples[a], samples[b]) < 0; });
    // Sorted by rank, the keys must rise exactly where the ranks do.
    for (size_t i = 1; i < order.size(); ++i) {
        const int byRank = compareRanks(samples[order[i - 1]], samples[order[i]]);
        const int byKey = keys[order[i - 1]].compare(keys[order[i]]);
        if (byKey > 0 || (byKey == 0) != (byRank == 0))
            return false;
    }
    return true;
}

// As QByteArray orders bytes: unsigned, then the shorter first.
int compareBytes(QByteArrayView a, QByteArrayView b)
{
    const int order = std::memcmp(a.data(), b.data(), size_t(std::min(a.size(), b.size())));
    if (order != 0)
        return order;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int Collation::compare(QByteArrayView a, const QString &textA, QByteArrayView b, const QString &textB) const
{
    int order = m_byRank && isPlain(a) && isPlain(b) ? compareRanks(a, b) : m_collator.compare(textA, textB);
    if (order == 0)
        order = compareBytes(a, b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// The key's byte at place 0 to 15, from the first.
std::uint8_t keyByte(const Collation::SortEntry &entry, unsigned place)
{
    const std::uint64_t half = place < 8 ? entry.high : entry.low;
    return std::uint8_t(half >> (56 - 8 * (place % 8)));
}

// Sorts plain entries by their keys from the byte at place on, in place, a byte at a time; a
// short range, and entries of equal keys, by less(a, b), the whole order. The places not in varying, where every key of
// the folder holds the same byte, are passed over without a look; a byte a range shares costs one count.
template <typename Less>
void sortByKeys(Collation::SortEntry *first, Collation::SortEntry *last, unsigned place, std::uint16_t varying,
                const Less &less)
{
    using Entry = Collation::SortEntry;
    for (;;) {
        const size_t count = size_t(last - first);
        if (count < 2)
            return;
        while (place < 16 && !(varying >> place & 1))
            ++place;
        if (place >= 16) {
            std::sort(first, last, less);
            return;
        }
        if (count <= 64) {
            std::sort(first, last, less);
            return;
        }
        // Only the bytes between the least and the greatest met are walked: a run of digits
        // meets ten.
        std::array<std::uint32_t, 256> counts{};
        unsigned least = 255, greatest = 0;
        for (const Entry *e = first; e != last; ++e) {
            const unsigned byte = keyByte(*e, place);
            ++counts[byte];
            least = std::min(least, byte);
            greatest = std::max(greatest, byte);
        }
        if (least == greatest) {
            ++place;
            continue;
        }
        std::array<Entry *, 256> next, end;
        Entry *at = first;
        for (unsigned b = least; b <= greatest; ++b) {
            next[b] = at;
            at += counts[b];
            end[b] = at;
        }
        // Each entry is swapped into its byte's range until every range holds its own.
        for (unsigned b = least; b <= greatest; ++b) {
            while (next[b] != end[b]) {
                Entry entry = *next[b];
                for (unsigned d = keyByte(entry, place); d != b; d = keyByte(entry, place))
                    std::swap(entry, *next[d]++);
                *next[b]++ = entry;
            }
        }
        Entry *from = first;
        for (unsigned b = least; b <= greatest; ++b) {
            sortByKeys(from, from + counts[b], place + 1, varying, less);
            from += counts[b];
        }
        return;
    }
}

// The sorted entries' memory, for the places to pass through: entry k, the last thing asked of
// it, lies from byte k * sizeof(SortEntry) on, past what k places take.
std::span<std::byte> roomOf(std::vector<Collation::SortEntry> &entries)
{
    static_assert(sizeof(Collation::SortEntry) >= Names::RoomPerName);
    return {reinterpret_cast<std::byte *>(entries.data()), entries.size() * sizeof(Collation::SortEntry)};
}

template <typename BytesAt, typename TextAt, typename Place>
void Collation::sort(size_t count, BytesAt bytesAt, TextAt textAt, Place place) const
{
    const auto compareAt = [&](size_t a, size_t b) { return compare(bytesAt(a), textAt(a), bytesAt(b), textAt(b)); };
    if (count < 2)
        return;
    if (count >= SortEntry::MostNames) {
        std::vector<size_t> order(count);
        std::iota(order.begin(), order.end(), size_t(0));
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return compareAt(a, b) < 0; });
        place([&](size_t k) { return order[k]; }, std::span<std::byte>());
        return;
    }
    // The entries are sorted rather than the names: small, side by side in memory, and most pairs
    // of plain names are told apart by their keys alone. The other names get the collator's own
    // sort key, made once each: two of those compare as bytes, where the collator on the texts
    // walks its tables at every comparison. Where they are many, every name gets one, so that
    // they meet the plain names by their keys too.
    std::vector<SortEntry> entries;
    entries.reserve(count);
    size_t collated = 0;
    for (size_t i = 0; i < count; ++i) {
        entries.push_back(sortEntry(bytesAt(i), std::uint32_t(i)));
        collated += entries.back().kind() == SortEntry::Collated;
    }
    const bool keyEvery = collated * 8 >= count;
    std::vector<QCollatorSortKey> collatorKeys;
    if (collated > 0) {
        collatorKeys.reserve(keyEvery ? count : collated);
        for (SortEntry &entry : entries) {
            if (!keyEvery && entry.kind() != SortEntry::Collated)
                continue;
            if (!keyEvery)
                entry.low = collatorKeys.size();
            collatorKeys.push_back(m_collator.sortKey(textAt(entry.index())));
        }
    }
    const auto collatorKey = [&](const SortEntry &entry) -> const QCollatorSortKey & {
        return collatorKeys[keyEvery ? entry.index() : entry.low];
    };
    const auto tied = [&](const SortEntry &a, const SortEntry &b) {
        const QByteArrayView x = bytesAt(a.index()), y = bytesAt(b.index());
        const int order = a.kind() == SortEntry::Whole && b.kind() == SortEntry::Whole ? 0 : compareRanks(x, y);
        return order != 0 ? order < 0 : compareBytes(x, y) < 0;
    };
    if (collated == 0) {
        // A folder lists its files in the order they were made, or the reverse (tmpfs, newest
        // first), and that is often this order already: one pass tells, and the sort is none.
        const auto less = [&](const SortEntry &a, const SortEntry &b) {
            if (a.high != b.high)
                return a.high < b.high;
            if (a.low != b.low)
                return a.low < b.low;
            return tied(a, b);
        };
        if (std::is_sorted(entries.begin(), entries.end(), less))
            return;
        if (std::is_sorted(entries.rbegin(), entries.rend(), less)) {
            std::reverse(entries.begin(), entries.end());
            place([&](size_t k) { return entries[k].index(); }, roomOf(entries));
            return;
        }
        // The places where some key differs from the first: the others cost no pass at all.
        std::uint64_t high = 0, low = 0;
        for (const SortEntry &entry : entries) {
            high |= entry.high ^ entries.front().high;
            low |= entry.low ^ entries.front().low;
        }
        std::uint16_t varying = 0;
        for (unsigned b = 0; b < 8; ++b) {
            varying |= std::uint16_t((high >> (56 - 8 * b) & 0xff ? 1u : 0u) << b);
            varying |= std::uint16_t((low >> (56 - 8 * b) & 0xff ? 1u : 0u) << (8 + b));
        }
        sortByKeys(entries.data(), entries.data() + entries.size(), 0, varying, less);
        place([&](size_t k) { return entries[k].index(); }, roomOf(entries));
        return;
    }
    std::sort(entries.begin(), entries.end(), [&](const SortEntry &a, const SortEntry &b) {
        const bool plain = a.kind() != SortEntry::Collated && b.kind() != SortEntry::Collated;
        if (!plain && (keyEvery || (a.kind() == SortEntry::Collated && b.kind() == SortEntry::Collated))) {
            const int order = collatorKey(a).compare(collatorKey(b));
            return order != 0 ? order < 0 : compareBytes(bytesAt(a.index()), bytesAt(b.index())) < 0;
        }
        if (!plain)
            return compareAt(a.index(), b.index()) < 0;
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        return tied(a, b);
    });
    place([&](size_t k) { return entries[k].index(); }, roomOf(entries));
}

// Where the environment names no language for collation (C, POSIX), English: the collator's
// root order, which the locales without an order of their own share.
QLocale effectiveLocale(const QLocale &locale)
{
    return locale.language() == QLocale::C ? QLocale(QLocale::English) : locale;
}

std::unique_ptr<Collation> &currentCollation()
{
    static std::unique_ptr<Collation> collation;
    return collation;
}

const Collation &collation()
{
    std::unique_ptr<Collation> &current = currentCollation();
    if (!current)
        current = std::make_unique<Collation>(effectiveLocale(QLocale::system().collation()));
    return *current;
}

} // namespace

QLocale collationLocale()
{
    return collation().locale();
}

void setCollationLocale(const QLocale &locale)
{
    std::unique_ptr<Collation> &current = currentCollation();
    const QLocale effective = effectiveLocale(locale);
    if (!current || current->locale() != effective)
        current = std::make_unique<Collation>(effective);
}

bool naturalLess(const Name &a, const Name &b)
{
    return collation().compare(a.bytes, a.text, b.bytes, b.text) < 0;
}

void sortNaturally(std::vector<Name> &names)
{
    collation().sort(
        names.size(), [&](size_t i) { return QByteArrayView(names[i].bytes); },
        [&](size_t i) -> const QString & { return names[i].text; },
        [&](auto indexAt, std::span<std::byte>) {
            std::vector<Name> sorted;
            sorted.reserve(names.size());
            for (size_t k = 0; k < names.size(); ++k)
                sorted.push_back(std::move(names[indexAt(k)]));
            names = std::move(sorted);
        });
}

void sortNaturally(Names &names)
{
    collation().sort(
        size_t(names.size()), [&](size_t i) { return names.bytes(qsizetype(i)); },
        [&](size_t i) { return names.text(qsizetype(i)); },
        [&](auto indexAt, std::span<std::byte> room) { names.reorder(indexAt, room); });
}

} // namespace platform
