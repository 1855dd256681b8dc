#include "numbers.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The characters of a number as TextToNumber reads them: the digits with at most one point.
struct ScannedNumber
{
    bool negative = false;
    bool seenDigit = false;
    bool integerPartNonZero = false;
    std::string digits;
};

ScannedNumber scanNumber(QStringView text)
{
    ScannedNumber number;
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        number.negative = text[i] == u'-';
        ++i;
    }
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            number.seenDigit = true;
            if (!seenPoint && c != u'0')
                number.integerPartNonZero = true;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        number.digits.push_back(char(c.unicode()));
    }
    return number;
}

} // namespace

double TextToNumber(QStringView text)
{
    // The digits are gathered and converted in one go on the C rules, so that "0.1" is the
    // nearest double and the locale's decimal point plays no part.
    const ScannedNumber scanned = scanNumber(text);
    if (!scanned.seenDigit)
        return 0.0;

    const std::string &digits = scanned.digits;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    Q_UNUSED(end);
    if (error == std::errc::result_out_of_range) {
        // A typed number beyond a double is clamped rather than let through as infinity, which
        // would end up as "inf" in a file name; one too close to zero is zero.
        value = scanned.integerPartNonZero ? DBL_MAX : 0.0;
    }
    // "-0" is plain zero: nothing downstream should have to tell the two apart.
    if (value == 0.0)
        return 0.0;
    return scanned.negative ? -value : value;
}

namespace {

__extension__ using Wide = __int128;

constexpr Wide Lowest = std::numeric_limits<std::int64_t>::min();
constexpr Wide Highest = std::numeric_limits<std::int64_t>::max();

constexpr std::int64_t powerOfTen(int exponent)
{
    std::int64_t power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

std::optional<std::int64_t> narrowed(Wide value)
{
    if (value < Lowest || value > Highest)
        return std::nullopt;
    return std::int64_t(value);
}

} // namespace

std::optional<ExactNumber> TextToExactNumber(QStringView text)
{
    const ScannedNumber scanned = scanNumber(text);
    const std::string &digits = scanned.digits;
    const size_t point = std::min(digits.find('.'), digits.size());
    size_t end = digits.size();
    // Zeros at the end of the fraction change nothing: 1.50 is 1.5, and 7.0 a whole number.
    if (point < end) {
        while (end > point + 1 && digits[end - 1] == '0')
            --end;
        if (end == point + 1)
            end = point;
    }
    const int scale = end > point ? int(end - point - 1) : 0;
    if (scale > ExactNumber::MaxScale)
        return std::nullopt;
    Wide magnitude = 0;
    for (size_t i = 0; i < end; ++i) {
        if (digits[i] == '.')
            continue;
        magnitude = magnitude * 10 + (digits[i] - '0');
        if (magnitude > Highest + 1)
            return std::nullopt;
    }
    const std::optional<std::int64_t> units = narrowed(scanned.negative ? -magnitude : magnitude);
    if (!units)
        return std::nullopt;
    if (*units == 0)
        return ExactNumber{};
    return ExactNumber{*units, scale};
}

std::int64_t RoundToInteger(ExactNumber number)
{
    const std::int64_t unit = powerOfTen(number.scale);
    std::int64_t whole = number.units / unit;
    // The remainder has the number's sign; it is compared with half a unit by its magnitude.
    const std::int64_t twiceRest = 2 * std::abs(number.units % unit);
    if (twiceRest > unit || (twiceRest == unit && whole % 2 != 0))
        whole += number.units < 0 ? -1 : 1;
    return whole;
}

int NumberDigits(ExactNumber number, char (&digits)[NumberDigitsSize])
{
    char plain[24];
    const std::uint64_t magnitude =
        number.units < 0 ? std::uint64_t(0) - std::uint64_t(number.units) : std::uint64_t(number.units);
    int count = int(std::to_chars(plain, plain + sizeof plain, magnitude).ptr - plain);
    int scale = number.scale;
    // A number counted at a finer scale than it needs (2.0 after 1.5 + 0.5) is written as 2.
    while (scale > 0 && count > 1 && plain[count - 1] == '0') {
        --count;
        --scale;
    }
    if (magnitude == 0)
        scale = 0;
    char *out = digits;
    if (scale == 0) {
        out = std::copy_n(plain, count, out);
    } else if (count > scale) {
        out = std::copy_n(plain, count - scale, out);
        *out++ = '.';
        out = std::copy_n(plain + count - scale, scale, out);
    } else {
        *out++ = '.';
        out = std::fill_n(out, scale - count, '0');
        out = std::copy_n(plain, count, out);
    }
    return int(out - digits);
}

QString NumberDisplayText(ExactNumber number)
{
    char digits[NumberDigitsSize];
    const int count = NumberDigits(number, digits);
    QString text(1 + count, Qt::Uninitialized);
    QChar *out = text.data();
    *out++ = number.units < 0 ? u'-' : u' ';
    for (int i = 0; i < count; ++i)
        *out++ = QLatin1Char(digits[i]);
    return text;
}

std::optional<ExactNumber> NumberAfterSteps(ExactNumber start, ExactNumber step, std::int64_t steps)
{
    const int scale = std::max(start.scale, step.scale);
    const std::optional<std::int64_t> alignedStep = narrowed(Wide(step.units) * powerOfTen(scale - step.scale));
    if (!alignedStep)
        return std::nullopt;
    const std::optional<std::int64_t> units =
        narrowed(Wide(start.units) * powerOfTen(scale - start.scale) + Wide(steps) * *alignedStep);
    if (!units)
        return std::nullopt;
    return ExactNumber{*units, scale};
}
