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
