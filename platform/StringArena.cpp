/*
 * Packs decoded strings one after another into the current block, each closed by a zero. makeRoom
 * finds the space, fromUtf8 writes into it and hands out a QString that holds its own reference to
 * the block. The arena holds one reference too, so release can drop a used block while its strings
 * live on.
 */
#include "platform/StringArena.h"

StringArena::~StringArena()
{
    release();
}

void StringArena::release()
{
    if (m_block && !m_block->deref())
        QTypedArrayData<char16_t>::deallocate(m_block);
    m_block = nullptr;
    m_next = nullptr;
    m_free = 0;
}

bool StringArena::makeRoom(qsizetype chars)
{
    if (chars <= m_free)
        return true;
    if (chars > kMaxBlockChars / 4)
        return false; // a long string is better off alone
    release();
    // A block has room for at least four strings of the asked size: for 300 characters, 256
    // doubles to 2048, and the next block starts at 4096.
    while (m_blockChars < kMaxBlockChars && m_blockChars < chars * 4)
        m_blockChars *= 2;
    const auto [header, data] = QTypedArrayData<char16_t>::allocate(m_blockChars);
    if (!header)
        return false;
    m_block = header;
    m_next = data;
    m_free = m_blockChars;
    m_blockChars = std::min(m_blockChars * 2, kMaxBlockChars);
    return true;
}

QString StringArena::fromUtf8(QByteArrayView utf8)
{
    const qsizetype size = utf8.size();
    if (size == 0 || !makeRoom(m_decoder.requiredSpace(size) + 1))
        return QString::fromUtf8(utf8);
    char16_t* start = m_next;
    qsizetype i = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    while (i < size && bytes[i] < 0x80) {
        start[i] = bytes[i];
        ++i;
    }
    qsizetype length = i;
    if (i < size) {
        // Like QString::fromUtf8, a byte-order mark is dropped at the start only.
        const qsizetype from = i == 0 && utf8.startsWith("\xef\xbb\xbf") ? 3 : i;
        length = reinterpret_cast<char16_t*>(
                     m_decoder.appendToBuffer(reinterpret_cast<QChar*>(start + i), utf8.sliced(from))) -
                 start;
    }
    start[length] = 0;
    m_next += length + 1;
    m_free -= length + 1;
    // The reference that the returned string gives back when it goes; the constructor adds none.
    m_block->ref();
    return QString(QStringPrivate(m_block, start, length));
}
