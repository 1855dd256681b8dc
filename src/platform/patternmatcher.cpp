#include "patternmatcher.h"

#include "casefold.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace platform {

namespace {

bool globMatches(const char32_t *p, size_t pn, const char32_t *s, size_t sn)
{
    // Greedy with one backtrack point: each "*" only ever moves the previous one's restart.
    size_t pi = 0, si = 0;
    size_t starP = std::u32string::npos, starS = 0;
    while (si < sn) {
        // A "*" is a wildcard before it is a character, even facing a "*" of the name.
        if (pi < pn && p[pi] == U'*') {
            starP = pi++;
            starS = si;
        } else if (pi < pn && (p[pi] == U'?' || p[pi] == s[si])) {
            ++pi;
            ++si;
        } else if (starP != std::u32string::npos) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < pn && p[pi] == U'*')
        ++pi;
    return pi == pn;
}

bool allStars(const std::u32string &glob)
{
    return std::all_of(glob.begin(), glob.end(), [](char32_t c) { return c == U'*'; });
}

} // namespace

PatternMatcher::PatternMatcher(const QString &pattern)
{
    for (const QString &rawPiece : pattern.split(u';', Qt::SkipEmptyParts)) {
        const QString text = rawPiece.trimmed();
        if (text.isEmpty())
            continue;
        Piece piece;
        const char16_t *s = reinterpret_cast<const char16_t *>(text.utf16());
        for (qsizetype i = 0; i < text.size();) {
            int units = 1;
            piece.glob.push_back(caseFolded(codePointAt(s, text.size(), i, units)));
            i += units;
        }
        const size_t n = piece.glob.size();
        piece.dotStarEnd = n >= 2 && piece.glob[n - 2] == U'.' && piece.glob[n - 1] == U'*';
        // "*.*" is every name, ".*" is not: what precedes the dot must be stars, and be there.
        if (allStars(piece.glob) || (piece.dotStarEnd && n > 2 && allStars(piece.glob.substr(0, n - 2))))
            m_everything = true;
        m_pieces.push_back(std::move(piece));
    }
}

bool PatternMatcher::matches(QStringView name) const
{
    if (m_everything)
        return true;
    if (m_pieces.empty())
        return false;

    // Fold the name once for all pieces; file names fit the buffer, longer texts take the heap.
    std::array<char32_t, 512> buffer;
    std::u32string longText;
    char32_t *folded = buffer.data();
    if (size_t(name.size()) > buffer.size()) {
        longText.resize(size_t(name.size()));
        folded = longText.data();
    }
    const char16_t *s = name.utf16();
    size_t n = 0;
    bool hasDot = false;
    for (qsizetype i = 0; i < name.size();) {
        int units = 1;
        const char32_t c = codePointAt(s, name.size(), i, units);
        hasDot = hasDot || c == U'.';
        folded[n++] = caseFolded(c);
        i += units;
    }

    for (const Piece &piece : m_pieces) {
        if (globMatches(piece.glob.data(), piece.glob.size(), folded, n))
            return true;
        if (piece.dotStarEnd && !hasDot && globMatches(piece.glob.data(), piece.glob.size() - 2, folded, n))
            return true;
    }
    return false;
}

} // namespace platform
