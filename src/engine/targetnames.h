#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "numbers.h"

// The number text of the next file: the digits of the number (no sign), padded with zeros to the
// length of the previous number text.
QString PadNumber(ExactNumber number, const QString &previous);

// Everything after the first dot of a file name; empty when it has no dot. The result points
// into fileName: a name that is not valid UTF-8 keeps the bytes of its extension.
QByteArrayView ExtractExtension(QByteArrayView fileName);

// The new name of one file, from the encoded prefix, number text and extension text and the
// file's old name: prefix + number text, then "." + extension unless the extension is empty. An
// extension text of exactly "*" keeps the old name's own extension. Written into name, so that a
// run reuses one buffer for every file.
void NewName(QByteArray &name, QByteArrayView prefix, QByteArrayView numberText, QByteArrayView extensionText,
             QByteArrayView oldName);

// The number texts of one run of count files, encoded for a file name: the first is the starting
// text as typed, each later one the running number advanced by the increment and padded by
// PadNumber. Every number is counted exactly; a run whose numbers cannot all be is out of range.
class NumberSequence
{
public:
    NumberSequence(const QString &startText, const QString &incrementText, qsizetype count);
    bool inRange() const { return m_inRange; }
    const QByteArray &bytes() const { return m_bytes; }
    // To the next file's number text; only while there is a next file, and only in range.
    void advance();

private:
    ExactNumber m_start;
    ExactNumber m_increment;
    qsizetype m_steps = 0;
    bool m_inRange = false;
    qsizetype m_width; // characters of the text so far, which the next one is padded to
    QByteArray m_bytes;
};
