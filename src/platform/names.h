#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

namespace platform {

// One entry of a folder listing: the name's bytes as the file system holds them, and the text
// shown for it (decodedName).
struct Name
{
    QByteArray bytes;
    QString text;
};

// File names are bytes. A new name is written as UTF-8, which is also what Qt uses for file
// names on Linux whatever the locale; a name read from disk keeps its bytes, and its text is
// decoded as UTF-8 with replacement characters where the bytes are not valid.
QByteArray encodedName(const QString &text);
QString decodedName(QByteArrayView bytes);
// The text every list, tooltip and message shows for a name: decodedName on one line. Each
// character that would break the line or show nothing (the controls U+0000-U+001F, U+007F-U+009F,
// and the line and paragraph separators) stands as U+FFFD, as a byte that is not UTF-8 does; the
// name itself keeps its bytes.
QString shownName(QByteArrayView bytes);
// The same rule for a text that belongs with a name (a volume's label).
QString shownText(QString text);

// A list of file names held in one buffer: every name's bytes back to back, and where each one
// is. A folder of a million files costs two allocations rather than two for every name; the
// text shown for a name is decoded only when it is asked for (a list view asks for the rows it
// shows). Both the bytes and the places are shared by copies until one of them changes, so a
// copy of a million names costs nothing. The bytes of one list are at most 4 GiB (an append
// beyond throws std::bad_alloc), which keeps each place at 8 bytes.
class Names
{
public:
    Names() = default;
    // The same names in one buffer (their texts are their bytes' own), so a list of names may be
    // given wherever Names are taken.
    Names(const std::vector<Name> &names);

    qsizetype size() const { return m_spans.size(); }
    bool empty() const { return m_spans.empty(); }
    QByteArrayView bytes(qsizetype i) const
    {
        const Span &span = m_spans.at(i);
        return QByteArrayView(m_bytes.constData() + span.start, span.size);
    }
    QString text(qsizetype i) const { return decodedName(bytes(i)); }
    Name name(qsizetype i) const { return {bytes(i).toByteArray(), text(i)}; }

    // Room for count more names of bytes bytes in all.
    void reserve(qsizetype count, qsizetype bytes);
    void append(QByteArrayView bytes);
    void append(const Names &names); // every name of names, in their order
    void clear();
    // Gives back what the buffers hold beyond the names, once a list is complete.
    void squeeze();
    // Keeps the names for which keep(bytes) is true, in their order; keep is asked once for each
    // name, from the first.
    template <typename Keep> void keepIf(Keep keep);
    void remove(qsizetype first, qsizetype count);
    // Keeps the names whose indexes are not in sortedRows (ascending, distinct), in their order.
    void removeSorted(const std::vector<int> &sortedRows);
    // Puts the names in a new order: indexAt(k) is the index of the name to stand k-th, asked once
    // for each k, from 0 up. room, where it holds RoomPerName bytes a name, is memory the new
    // order's places may pass through: it may be memory that indexAt reads, as long as indexAt(k)
    // reads none of it below byte k * RoomPerName.
    static constexpr size_t RoomPerName = 8;
    template <typename IndexAt> void reorder(IndexAt indexAt, std::span<std::byte> room = {});

private:
    struct Span
    {
        quint32 start;
        quint32 size;
    };
    static_assert(sizeof(Span) == RoomPerName);

    void compactIfSparse();

    QByteArray m_bytes;
    QList<Span> m_spans;
};

template <typename Keep> void Names::keepIf(Keep keep)
{
    m_spans.removeIf(
        [&](const Span &span) { return !keep(QByteArrayView(m_bytes.constData() + span.start, span.size)); });
    compactIfSparse();
}

template <typename IndexAt> void Names::reorder(IndexAt indexAt, std::span<std::byte> room)
{
    const auto count = size_t(m_spans.size());
    // Places held by this list alone are gathered into the room and copied back: no second list
    // of places at the largest moment of a listing, and the reads of the old places do not wait
    // on one another as a cycle's do (at a million names in an order of hashes, 90 ms).
    if (m_spans.isDetached() && count > 0 && room.size() >= count * RoomPerName) {
        std::byte *passing = room.data();
        for (size_t k = 0; k < count; ++k) {
            const Span span = m_spans.at(qsizetype(indexAt(k)));
            std::memcpy(passing + k * RoomPerName, &span, RoomPerName);
        }
        std::memcpy(static_cast<void *>(m_spans.data()), passing, count * RoomPerName);
        return;
    }
    // Without a room, they are moved where they are, a cycle of the new order at a time.
    if (m_spans.isDetached()) {
        std::vector<bool> placed(size_t(m_spans.size()));
        for (qsizetype start = 0; start < m_spans.size(); ++start) {
            if (placed[size_t(start)])
                continue;
            const Span first = m_spans.at(start);
            for (qsizetype to = start;;) {
                placed[size_t(to)] = true;
                const auto from = qsizetype(indexAt(size_t(to)));
                if (from == start) {
                    m_spans[to] = first;
                    break;
                }
                m_spans[to] = m_spans.at(from);
                to = from;
            }
        }
        return;
    }
    QList<Span> spans;
    spans.reserve(m_spans.size());
    for (qsizetype k = 0; k < m_spans.size(); ++k)
        spans.append(m_spans.at(qsizetype(indexAt(size_t(k)))));
    m_spans = std::move(spans);
}

} // namespace platform
