// A file list's pattern and a name, both any text: the pattern, a newline, the name.

#include "casefold.h"
#include "filesystem.h"
#include "fuzzcheck.h"
#include "patternmatcher.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace {

std::u32string folded(QStringView text)
{
    std::u32string out;
    const char16_t *s = text.utf16();
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        out.push_back(platform::caseFolded(platform::codePointAt(s, text.size(), i, units)));
        i += units;
    }
    return out;
}

// "*" any run, "?" one character, by the table of which prefix of the glob matches which prefix
// of the name.
bool referenceGlob(const std::u32string &glob, const std::u32string &name)
{
    const size_t m = glob.size(), n = name.size();
    std::vector<std::vector<char>> match(m + 1, std::vector<char>(n + 1, 0));
    match[0][0] = 1;
    for (size_t i = 1; i <= m; ++i) {
        for (size_t j = 0; j <= n; ++j) {
            const char32_t p = glob[i - 1];
            if (p == U'*')
                match[i][j] = match[i - 1][j] || (j > 0 && match[i][j - 1]);
            else
                match[i][j] = j > 0 && match[i - 1][j - 1] && (p == U'?' || p == name[j - 1]);
        }
    }
    return match[m][n];
}

bool referenceMatches(const QString &pattern, const QString &name)
{
    const std::u32string foldedName = folded(name);
    const bool dotless = foldedName.find(U'.') == std::u32string::npos;
    for (const QString &piece : pattern.split(u';')) {
        const std::u32string glob = folded(piece.trimmed());
        if (glob.empty())
            continue;
        if (referenceGlob(glob, foldedName))
            return true;
        // "x.*" also lists a name without a dot that "x" matches; "*.*" so lists every file.
        if (glob.size() >= 2 && glob.substr(glob.size() - 2) == U".*" && dotless &&
            referenceGlob(glob.substr(0, glob.size() - 2), foldedName))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::vector<QByteArrayView> parts = fuzzPieces(data, size, '\n', 2);
    const QString pattern = QString::fromUtf8(parts[0]);
    const QString name = parts.size() > 1 ? QString::fromUtf8(parts[1]) : QString();

    const platform::PatternMatcher matcher(pattern);
    const bool matches = matcher.matches(name);
    FUZZ_CHECK(matches == platform::matchesPattern(name, pattern));
    if (matcher.matchesEverything())
        FUZZ_CHECK(matches);
    if (matcher.matchesNothing())
        FUZZ_CHECK(!matches);
    // The table costs the product of the lengths: kept to inputs of file-name size.
    if (pattern.size() <= 64 && name.size() <= 64)
        FUZZ_CHECK(matches == referenceMatches(pattern, name));
    return 0;
}
