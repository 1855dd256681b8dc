#pragma once

#include <QString>

// The number text of the next file: the digits of the number (no sign), padded with zeros to the
// length of the previous number text.
QString PadNumber(double number, const QString &previous);

// Everything after the first dot of a file name; empty when it has no dot.
QString ExtractExtension(const QString &Value);

// The new name of one file: prefix + number text, then "." + extension unless the extension is
// empty. An extension text of exactly "*" keeps the file's own extension.
QString NewName(const QString &prefix, const QString &numberText, const QString &extensionText,
                const QString &fileName);

// The number texts of one run: the first is the starting text as typed, each later one the
// running number advanced by the increment and padded by PadNumber.
class NumberSequence
{
public:
    NumberSequence(const QString &startText, const QString &incrementText);
    const QString &text() const { return m_text; }
    void advance();

private:
    double m_number;
    double m_increment;
    QString m_text;
};
