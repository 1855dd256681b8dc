#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <vector>

namespace platform {

// A file list's wildcard pattern, read once and then tried on many names: "*" any run, "?" one
// character, case-insensitive, several patterns separated by ";". A pattern ending in ".*" also
// matches a name without a dot, so that "*.*" lists every file. A pattern with no pieces (empty,
// blanks, only ";") matches nothing.
class PatternMatcher
{
public:
    explicit PatternMatcher(const QString &pattern);

    bool matches(QStringView name) const;
    bool matchesEverything() const { return m_everything; }
    bool matchesNothing() const { return !m_everything && m_pieces.empty(); }

private:
    struct Piece
    {
        std::u32string glob;     // case-folded
        bool dotStarEnd = false; // ends in ".*": also matches a dotless name by what precedes
    };
    std::vector<Piece> m_pieces;
    bool m_everything = false;
};

} // namespace platform
