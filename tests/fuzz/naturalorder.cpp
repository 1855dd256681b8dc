// The order of the file and folder lists, and the text shown for a name, on names of any bytes:
// names separated by newlines.

#include "filesystem.h"
#include "fuzzcheck.h"
#include "names.h"

#include <QLocale>

#include <vector>

namespace {

// Every pair and triple of this many names is tried; the sorts take all of them.
constexpr size_t Tried = 10;
constexpr size_t Most = 40;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // English has the quick comparison of plain names, so plain names meet the collator's
    // answers for the others.
    platform::setCollationLocale(QLocale(QLocale::English));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<platform::Name> names;
    for (const QByteArrayView bytes : fuzzPieces(data, size, '\n', Most))
        names.push_back({bytes.toByteArray(), platform::decodedName(bytes)});
    const auto less = platform::naturalLess;

    // A name's shown text gives back its bytes wherever they are UTF-8 (nothing was replaced).
    for (const platform::Name &name : names) {
        if (!name.text.contains(QChar::ReplacementCharacter))
            FUZZ_CHECK(platform::encodedName(name.text) == name.bytes);
    }

    // A strict weak order, and as the names are told apart by their bytes at the last, a total
    // one: equal only for the same bytes.
    const size_t tried = std::min(names.size(), Tried);
    for (size_t i = 0; i < tried; ++i) {
        const platform::Name &a = names[i];
        FUZZ_CHECK(!less(a, a));
        for (size_t j = 0; j < tried; ++j) {
            const platform::Name &b = names[j];
            const bool ab = less(a, b), ba = less(b, a);
            FUZZ_CHECK(!(ab && ba));
            FUZZ_CHECK((!ab && !ba) == (a.bytes == b.bytes));
            if (!ab)
                continue;
            for (size_t k = 0; k < tried; ++k) {
                if (less(b, names[k]))
                    FUZZ_CHECK(less(a, names[k]));
            }
        }
    }

    // Both sorts give that order.
    std::vector<platform::Name> sorted = names;
    platform::sortNaturally(sorted);
    for (size_t i = 1; i < sorted.size(); ++i)
        FUZZ_CHECK(!less(sorted[i], sorted[i - 1]));
    platform::Names held(names);
    platform::sortNaturally(held);
    FUZZ_CHECK(held.size() == qsizetype(sorted.size()));
    for (size_t i = 0; i < sorted.size(); ++i)
        FUZZ_CHECK(held.bytes(qsizetype(i)) == sorted[i].bytes);
    return 0;
}
