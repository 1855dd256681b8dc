#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The number text of the next file: the digits of the number (no sign), padded with zeros to the
// length of the previous number text.
QString PadNumber(double number, const QString &previous);

// Everything after the first dot of a file name; empty when it has no dot.
QString ExtractExtension(const QString &Value);

// The same on a name's bytes, as the folder holds them: a name that is not valid UTF-8 keeps
// the bytes of its extension. The result points into fileName.
QByteArrayView ExtractExtensionBytes(QByteArrayView fileName);

// True when the extension text asks every file to keep its own extension: exactly "*".
bool KeepsOwnExtension(const QString &extensionText);

// The new name of one file: prefix + number text, then "." + extension unless the extension is
// empty. An extension text of exactly "*" keeps the file's own extension.
QString NewName(const QString &prefix, const QString &numberText, const QString &extensionText,
                const QString &fileName);

// The new name's bytes, written into name so that a run reuses one buffer for every file: the
// encoded prefix and number text, then "." + extension unless it is empty. The caller chooses the
// extension: the typed text encoded once, or ExtractExtensionBytes of the file's name.
void NewNameBytes(QByteArray &name, QByteArrayView prefix, QByteArrayView numberText, QByteArrayView extension);

// The number texts of one run: the first is the starting text as typed, each later one the
// running number advanced by the increment and padded by PadNumber.
class NumberSequence
{
public:
    NumberSequence(const QString &startText, const QString &incrementText);
    const QString &text() const { return m_text; }
    const QByteArray &bytes() const { return m_bytes; } // text() encoded for a file name
    void advance();

private:
    double m_number;
    double m_increment;
    QString m_text;
    QByteArray m_bytes;
};
