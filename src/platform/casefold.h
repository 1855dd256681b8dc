#pragma once

#include <QChar>

namespace platform {

// One code point as compared without regard to case; ASCII without the table look-up, since
// almost every file name is ASCII.
inline char32_t caseFolded(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    return QChar::toCaseFolded(c);
}

// The code point at i of UTF-16 text, and how many units it takes; a lone surrogate stands for
// itself.
inline char32_t codePointAt(const char16_t *s, qsizetype n, qsizetype i, int &units)
{
    const char16_t c = s[i];
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
        units = 2;
        return QChar::surrogateToUcs4(c, s[i + 1]);
    }
    units = 1;
    return c;
}

} // namespace platform
