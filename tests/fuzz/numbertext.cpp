// The number texts of a run's numbers, from a starting number and an increment typed as any text.

#include "fuzzcheck.h"
#include "numbers.h"
#include "targetnames.h"

#include <QString>

#include <algorithm>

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

// A run's number texts: the start as typed, then digits (no sign), never shorter than the text
// before, each the magnitude of start + k * increment counted exactly; a run whose numbers cannot
// all be counted has no texts at all.
void checkSequence(const QString &start, const QString &increment)
{
    constexpr int Files = 5;
    NumberSequence sequence(start, increment, Files);
    const std::optional<ExactNumber> first = TextToExactNumber(start), step = TextToExactNumber(increment);
    bool everyOneFits = first && step;
    for (int k = 1; everyOneFits && k < Files; ++k)
        everyOneFits = NumberAfterSteps(*first, *step, k).has_value();
    FUZZ_CHECK(sequence.inRange() == everyOneFits);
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
    const std::vector<QByteArrayView> texts = fuzzPieces(data, size, '\n', 2);
    const QString start = QString::fromUtf8(texts[0]);
    const QString increment = texts.size() > 1 ? QString::fromUtf8(texts[1]) : QStringLiteral("1");
    checkSequence(start, increment);
    return 0;
}
