#include "targetnames.h"

#include "filesystem.h"
#include "numbers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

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

} // namespace

QString PadNumber(double number, const QString &previous)
{
    // The first character is the blank or the minus sign: number texts carry no sign.
    const QString display = NumberDisplayText(number);
    const QStringView digits = QStringView(display).sliced(1);
    const qsizetype zeros = std::max<qsizetype>(characterCount(previous) - digits.size(), 0);
    QString text(zeros + digits.size(), Qt::Uninitialized);
    std::fill_n(text.data(), zeros, u'0');
    std::copy(digits.begin(), digits.end(), text.data() + zeros);
    return text;
}

QByteArrayView ExtractExtension(QByteArrayView fileName)
{
    const qsizetype dot = fileName.indexOf('.');
    return dot < 0 ? QByteArrayView() : fileName.sliced(dot + 1);
}

void NewName(QByteArray &name, QByteArrayView prefix, QByteArrayView numberText, QByteArrayView extensionText,
             QByteArrayView oldName)
{
    const QByteArrayView extension = extensionText == "*" ? ExtractExtension(oldName) : extensionText;
    name.resize(0); // keeps the buffer for the next file
    name.append(prefix);
    name.append(numberText);
    // An empty extension leaves no dot behind: the file gets no extension at all.
    if (!extension.isEmpty()) {
        name.append('.');
        name.append(extension);
    }
}

NumberSequence::NumberSequence(const QString &startText, const QString &incrementText)
    : m_number(TextToNumber(startText)), m_increment(TextToNumber(incrementText)),
      m_width(characterCount(startText)), m_bytes(platform::encodedName(startText))
{}

void NumberSequence::advance()
{
    m_number += m_increment;
    // Huge typed values can add up past the largest double; stay finite, as TextToNumber does.
    if (std::isinf(m_number))
        m_number = std::copysign(DBL_MAX, m_number);

    // From here on the text is digits and at most a point, so its bytes are its Latin-1 form,
    // written into the same buffer for every file; a whole number's digits go there without a
    // text in between.
    char digits[20];
    if (const qsizetype count = WholeNumberDigits(m_number, digits)) {
        const qsizetype zeros = std::max<qsizetype>(m_width - count, 0);
        m_bytes.resize(zeros + count);
        std::fill_n(m_bytes.data(), zeros, '0');
        std::copy_n(digits, count, m_bytes.data() + zeros);
    } else {
        const QString text = PadNumber(m_number, QString(m_width, u'0'));
        m_bytes.resize(text.size());
        char *out = m_bytes.data();
        for (const QChar c : text)
            *out++ = char(c.unicode());
    }
    m_width = m_bytes.size();
}
