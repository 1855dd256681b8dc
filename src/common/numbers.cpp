#include "numbers.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

void appendZeros(QString &text, int count)
{
    for (int i = 0; i < count; ++i)
        text.append(u'0');
}

} // namespace

double TextToNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    // The digits are gathered and converted in one go on the C rules, so that "0.1" is the
    // nearest double and the locale's decimal point plays no part.
    std::string digits;
    bool integerPartNonZero = false;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            seenDigit = true;
            if (!seenPoint && c != u'0')
                integerPartNonZero = true;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        digits.push_back(char(c.unicode()));
    }
    if (!seenDigit)
        return 0.0;

    double value = 0.0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    Q_UNUSED(end);
    if (error == std::errc::result_out_of_range) {
        // A typed number beyond a double is clamped rather than let through as infinity, which
        // would end up as "inf" in a file name; one too close to zero is zero.
        value = integerPartNonZero ? DBL_MAX : 0.0;
    }
    // "-0" is plain zero: nothing downstream should have to tell the two apart.
    if (value == 0.0)
        return 0.0;
    return negative ? -value : value;
}

std::optional<std::int64_t> RoundToInteger(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double below = std::floor(value);
    const double fraction = value - below; // exact for every double
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        rounded = below + 1.0;
    // 2^63 itself is the first value that no longer fits; -2^63 still does.
    constexpr double limit = 9223372036854775808.0;
    if (rounded < -limit || rounded >= limit)
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

int WholeNumberDigits(double value, char (&digits)[20])
{
    // Whole numbers below 10^15 (every row of the column, every file of a run) need no rounding
    // to 15 digits: written straight from the integer.
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e15) || std::floor(magnitude) != magnitude)
        return 0;
    return int(std::to_chars(digits, digits + sizeof digits, static_cast<std::int64_t>(magnitude)).ptr - digits);
}

QString NumberDisplayText(double value)
{
    const QChar sign = value < 0 ? u'-' : u' ';
    if (value == 0.0)
        return QStringLiteral(" 0");
    if (std::isnan(value))
        return QStringLiteral(" nan");
    if (std::isinf(value))
        return QString(sign) + QStringLiteral("inf");

    char whole[20];
    if (const int count = WholeNumberDigits(value, whole)) {
        QString text(1 + count, Qt::Uninitialized);
        QChar *out = text.data();
        *out++ = sign;
        for (int i = 0; i < count; ++i)
            *out++ = QLatin1Char(whole[i]);
        return text;
    }

    // Rounded to 15 significant digits in scientific form ("d.dddddddddddddde±x"), then written
    // out in plain decimal whatever the magnitude: an exponent would put "e+" into file names.
    // Past 10^15 that means the 15 digits followed by zeros, below 10^-15 zeros after the point.
    constexpr int significant = 15;
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, significant - 1);
    const char *exponentMark = std::find(buffer, result.ptr, 'e');
    int exponent = 0;
    std::from_chars(exponentMark + (exponentMark[1] == '+' ? 2 : 1), result.ptr, exponent);

    char digits[significant];
    int count = 0;
    for (const char *p = buffer; p != exponentMark; ++p) {
        if (*p != '.')
            digits[count++] = *p;
    }
    while (count > 1 && digits[count - 1] == '0')
        --count;

    const int beforePoint = exponent + 1;
    QString text;
    text.reserve(2 + std::max(beforePoint, 0) + std::max(-beforePoint, 0) + count);
    text.append(sign);
    if (beforePoint <= 0) {
        text.append(u'.');
        appendZeros(text, -beforePoint);
        text.append(QLatin1StringView(digits, count));
    } else if (beforePoint >= count) {
        text.append(QLatin1StringView(digits, count));
        appendZeros(text, beforePoint - count);
    } else {
        text.append(QLatin1StringView(digits, beforePoint));
        text.append(u'.');
        text.append(QLatin1StringView(digits + beforePoint, count - beforePoint));
    }
    return text;
}
