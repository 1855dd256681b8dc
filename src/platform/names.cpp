#include "names.h"

#include <cstring>
#include <limits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

QByteArray encodedName(const QString &text)
{
    return text.toUtf8();
}

QString decodedName(QByteArrayView bytes)
{
    // The common all-ASCII name takes a shorter way.
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return QString::fromUtf8(bytes);
    }
    return QString::fromLatin1(bytes);
}

namespace {

bool breaksTheLine(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

} // namespace

QString shownName(QByteArrayView bytes)
{
    // The common name of printable ASCII is shown as it is.
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F)
            return shownText(decodedName(bytes));
    }
    return QString::fromLatin1(bytes);
}

QString shownText(QString text)
{
    for (QChar &c : text) {
        if (breaksTheLine(c.unicode()))
            c = QChar::ReplacementCharacter;
    }
    return text;
}

namespace {

#ifdef __GLIBC__
// The buffers of a large folder's names, places and sort keys are many megabytes, made and let go
// at every read. Left to itself, glibc raises the size from which it maps a block of its own to
// the largest block let go, up to 32 MB; from then on such buffers come from the main heap, whose
// freed middle it keeps: the peak grows by a copy of a folder's lists, and repeated reads leave it
// ever more fragmented. A fixed size keeps every large buffer in a mapping given back when freed.
[[maybe_unused]] const bool largeBuffersMapped = [] { return mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1; }();
#endif

} // namespace

Names::Names(const std::vector<Name> &names)
{
    m_spans.reserve(qsizetype(names.size()));
    for (const Name &name : names)
        append(name.bytes);
}

void Names::append(QByteArrayView bytes)
{
    const qsizetype start = m_bytes.size();
    if (start + bytes.size() > qsizetype(std::numeric_limits<quint32>::max()))
        qBadAlloc();
    m_spans.append({quint32(start), quint32(bytes.size())});
    // Grown by resize, which reallocates in place; QByteArray::append copies the whole buffer
    // into a new one whenever it grows, twice the memory at that moment.
    const qsizetype from = bytes.data() - m_bytes.constData();
    const bool ownBytes = from >= 0 && from < start;
    m_bytes.resize(start + bytes.size());
    std::memcpy(m_bytes.data() + start, ownBytes ? m_bytes.constData() + from : bytes.data(), size_t(bytes.size()));
}

void Names::reserve(qsizetype count, qsizetype bytes)
{
    m_bytes.reserve(m_bytes.size() + bytes);
    m_spans.reserve(m_spans.size() + count);
}

void Names::append(const Names &names)
{
    reserve(names.size(), names.m_bytes.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        append(names.bytes(i));
}

void Names::clear()
{
    m_bytes = QByteArray();
    m_spans = QList<Span>();
}

void Names::squeeze()
{
    m_bytes.squeeze();
    m_spans.squeeze();
}

void Names::remove(qsizetype first, qsizetype count)
{
    m_spans.remove(first, count);
    compactIfSparse();
}

void Names::removeSorted(const std::vector<int> &sortedRows)
{
    size_t next = 0;
    qsizetype kept = 0;
    for (qsizetype row = 0; row < m_spans.size(); ++row) {
        if (next < sortedRows.size() && sortedRows[next] == row) {
            ++next;
            continue;
        }
        m_spans[kept++] = m_spans.at(row);
    }
    m_spans.resize(kept);
    compactIfSparse();
}

// The bytes of names taken out stay in the buffer until they are more than half of it: a list
// that loses and gains names again and again does not grow without end.
void Names::compactIfSparse()
{
    if (m_spans.empty()) {
        clear();
        return;
    }
    qsizetype used = 0;
    for (const Span &span : std::as_const(m_spans))
        used += span.size;
    if (used * 2 >= m_bytes.size())
        return;
    QByteArray bytes;
    bytes.reserve(used);
    for (Span &span : m_spans) {
        const qsizetype start = bytes.size();
        bytes.append(m_bytes.constData() + span.start, span.size);
        span.start = quint32(start);
    }
    m_bytes = std::move(bytes);
}

} // namespace platform
