// The starting number and the increment as typed: any text at all.

#include "fuzzcheck.h"
#include "numbers.h"

#include <QString>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

namespace {

void checkNumber(QStringView text)
{
    const double value = TextToNumber(text);
    FUZZ_CHECK(std::isfinite(value));
    FUZZ_CHECK(value != 0.0 || !std::signbit(value));

    // The number is what stands at the start: a character that cannot belong to it ends it, and
    // blanks before it change nothing.
    const QString text16 = text.toString();
    FUZZ_CHECK(TextToNumber(QString(text16 + QStringLiteral("x9"))) == value);
    FUZZ_CHECK(TextToNumber(QString(u' ' + text16)) == value);
    if (!text.isEmpty() && (text[0].isDigit() || text[0] == u'.') && text[0].unicode() < 0x80)
        FUZZ_CHECK(TextToNumber(QString(u'-' + text16)) == -value);

    // Plain digits, few enough to be held exactly, are that whole number.
    if (text.size() <= 15 && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        double whole = 0;
        for (const QChar c : text)
            whole = whole * 10 + (c.unicode() - u'0');
        FUZZ_CHECK(value == whole);
    }

    // Held exactly, it is the same number, and written out it reads back as itself.
    if (const std::optional<ExactNumber> exact = TextToExactNumber(text)) {
        FUZZ_CHECK(exact->scale >= 0 && exact->scale <= ExactNumber::MaxScale);
        const double near = double(exact->units) / std::pow(10.0, exact->scale);
        FUZZ_CHECK(std::fabs(near - value) <= std::fabs(value) * 1e-15);
        const std::optional<ExactNumber> back = TextToExactNumber(NumberDisplayText(*exact));
        FUZZ_CHECK(back && back->units == exact->units && back->scale == exact->scale);
        FUZZ_CHECK(std::abs(double(RoundToInteger(*exact)) - near) <= 0.5 + std::fabs(near) * 1e-15);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The bytes as UTF-16 units, in a buffer as long as the text and no longer, so that a read
    // past its end is caught.
    const std::size_t units = size / 2;
    const std::unique_ptr<char16_t[]> text(new char16_t[units]);
    std::memcpy(text.get(), data, units * 2);
    checkNumber(QStringView(text.get(), qsizetype(units)));

    // And as UTF-8, as most typed text arrives.
    checkNumber(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
