// The number texts: of any value a double can hold, and of a run's numbers from a starting
// number and an increment typed as any text.

#include "fuzzcheck.h"
#include "numbers.h"
#include "targetnames.h"

#include <QString>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Digits with at most one point, no zero before a whole part and none after a fraction.
void checkDigits(QStringView digits)
{
    FUZZ_CHECK(!digits.isEmpty());
    FUZZ_CHECK(std::all_of(digits.begin(), digits.end(), [](QChar c) { return isDigit(c) || c == u'.'; }));
    FUZZ_CHECK(digits.count(u'.') <= 1);
    const qsizetype point = digits.indexOf(u'.');
    if (point < 0) {
        FUZZ_CHECK(digits == u"0" || digits[0] != u'0');
    } else {
        FUZZ_CHECK(point == 0 || digits[0] != u'0');
        FUZZ_CHECK(point + 1 < digits.size() && digits.back() != u'0');
    }
}

void checkDisplayText(double value)
{
    const QString text = NumberDisplayText(value);
    if (std::isnan(value)) {
        FUZZ_CHECK(text == u" nan");
        return;
    }
    if (std::isinf(value)) {
        FUZZ_CHECK(text == (value < 0 ? u"-inf" : u" inf"));
        return;
    }
    FUZZ_CHECK(text.size() >= 2);
    FUZZ_CHECK(text[0] == (value < 0 ? u'-' : u' '));
    checkDigits(QStringView(text).sliced(1));

    // Read back, the text is the number: exactly for a whole number below 2^64, to the digits
    // written (15 at least) for any other; below the smallest normal double, reading may give 0.
    const double back = TextToNumber(text);
    if (std::fabs(value) < 18446744073709551616.0 && std::floor(value) == value)
        FUZZ_CHECK(back == value);
    else
        FUZZ_CHECK(std::fabs(back - value) <= std::fabs(value) * 1e-14 + DBL_MIN);

    char digits[20];
    if (const int count = WholeNumberDigits(value, digits))
        FUZZ_CHECK(QStringView(text).sliced(1) == QLatin1StringView(digits, count));
}

// A run's number texts: the start as typed, then digits (no sign), never shorter than the text
// before, each the magnitude of start + k * increment counted exactly; a run whose numbers cannot
// all be counted has no texts at all.
void checkSequence(const QString &start, const QString &increment)
{
    constexpr int Files = 5;
    NumberSequence sequence(start, increment, Files);
    const std::optional<ExactNumber> first = TextToExactNumber(start), step = TextToExactNumber(increment);
    FUZZ_CHECK(sequence.inRange() == (first && step && NumberAfterSteps(*first, *step, Files - 1)));
    if (!sequence.inRange())
        return;
    FUZZ_CHECK(sequence.bytes() == start.toUtf8());
    QString previous = start;
    for (int k = 1; k < Files; ++k) {
        sequence.advance();
        const QString text = QString::fromLatin1(sequence.bytes());
        const ExactNumber number = *NumberAfterSteps(*first, *step, k);
        FUZZ_CHECK(text == PadNumber(number, previous));
        // Zeros, then the digits of the number's magnitude.
        const QString digits = NumberDisplayText(number).sliced(1);
        FUZZ_CHECK(text.endsWith(digits));
        FUZZ_CHECK(std::all_of(text.begin(), text.end() - digits.size(), [](QChar c) { return c == u'0'; }));
        checkDigits(digits);
        previous = text;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        checkDisplayText(value);
        checkDisplayText(TextToNumber(QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size))));
    }
    const std::vector<QByteArrayView> texts = fuzzPieces(data, size, '\n', 2);
    const QString start = QString::fromUtf8(texts[0]);
    const QString increment = texts.size() > 1 ? QString::fromUtf8(texts[1]) : QStringLiteral("1");
    checkDisplayText(TextToNumber(start));
    checkSequence(start, increment);
    return 0;
}
