#include "targetnames.h"

#include "filesystem.h"
#include "numbers.h"

#include <algorithm>

namespace {

// Widths count characters; a character outside the basic plane is one, not two.
qsizetype characterCount(const QString &text)
{
    qsizetype count = 0;
    for (const QChar c : text) {
        if (!c.isLowSurrogate())
            ++count;
    }
    return count;
}

// Zeros up to width, then the digits.
template <typename Text> void writePadded(Text &text, const char *digits, qsizetype count, qsizetype width)
{
    const qsizetype zeros = std::max<qsizetype>(width - count, 0);
    text.resize(zeros + count);
    std::fill_n(text.data(), zeros, '0');
    std::copy_n(digits, count, text.data() + zeros);
}

} // namespace

QString PadNumber(ExactNumber number, const QString &previous)
{
    // The digits without the blank or the minus sign: number texts carry no sign.
    char digits[NumberDigitsSize];
    QString text;
    writePadded(text, digits, NumberDigits(number, digits), characterCount(previous));
    return text;
}

QByteArrayView ExtractExtension(QByteArrayView fileName)
{
    // Looked for in place: a run asks for every file's extension, twice.
    const char *dot = std::find(fileName.begin(), fileName.end(), '.');
    return dot == fileName.end() ? QByteArrayView() : QByteArrayView(dot + 1, fileName.end());
}

void NewName(QByteArray &name, QByteArrayView prefix, QByteArrayView numberText, QByteArrayView extensionText,
             QByteArrayView oldName)
{
    const QByteArrayView extension = extensionText == "*" ? ExtractExtension(oldName) : extensionText;
    // An empty extension leaves no dot behind: the file gets no extension at all.
    const qsizetype dot = extension.isEmpty() ? 0 : 1;
    // Written in place into the buffer kept from the file before.
    name.resize(prefix.size() + numberText.size() + dot + extension.size());
    char *out = std::copy(prefix.begin(), prefix.end(), name.data());
    out = std::copy(numberText.begin(), numberText.end(), out);
    if (dot)
        *out++ = '.';
    std::copy(extension.begin(), extension.end(), out);
}

NumberSequence::NumberSequence(const QString &startText, const QString &incrementText, qsizetype count)
    : m_width(characterCount(startText)), m_bytes(platform::encodedName(startText))
{
    const std::optional<ExactNumber> start = TextToExactNumber(startText);
    const std::optional<ExactNumber> increment = TextToExactNumber(incrementText);
    // The first file's number is the start as typed; the others are counted at the finer scale of
    // the two, where the start itself may not fit. They run evenly from the second to the last:
    // if both fit, every one between does.
    m_inRange =
        start && increment &&
        (count <= 1 || (NumberAfterSteps(*start, *increment, 1) && NumberAfterSteps(*start, *increment, count - 1)));
    if (m_inRange) {
        m_start = *start;
        m_increment = *increment;
    }
}

void NumberSequence::advance()
{
    Q_ASSERT(m_inRange);
    // From here on the text is digits and at most a point, so its bytes are its Latin-1 form,
    // written into the same buffer for every file without a text in between.
    char digits[NumberDigitsSize];
    writePadded(m_bytes, digits, NumberDigits(*NumberAfterSteps(m_start, m_increment, ++m_steps), digits), m_width);
    m_width = m_bytes.size();
}
