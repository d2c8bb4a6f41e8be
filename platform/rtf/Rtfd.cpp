/*
 * Converts between attributed text and the flattened RTFD container, leaving the RTF itself to
 * RtfWriter and RtfReader. Going out, flatten() hands one file to pack(), which writes names,
 * block sizes and blocks in turn. Coming in, read() passes plain RTF straight to the reader and
 * otherwise calls unpack(), which walks the words with a Cursor and recurses through directory()
 * for nested entries. A word or block that runs past its bounds fails the whole container instead
 * of giving a partial list.
 */
#include "platform/rtf/Rtfd.h"

#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "platform/text/AttributedString.h"

#include <QtEndian>

namespace sw {

namespace {

constexpr quint32 kDirectory = 3;
constexpr quint32 kFile = 1;
constexpr quint32 kPadded = 0x80000000u;
const QString kTextFile = QStringLiteral("TXT.rtf");

void appendWord(QByteArray& out, quint32 word)
{
    char bytes[4];
    qToLittleEndian(word, bytes);
    out.append(bytes, 4);
}

// The position must start at or below the end, because bytes() turns their difference into an
// unsigned number; unpack() sees to it by matching the four signature bytes first.
class Cursor
{
public:
    Cursor(QByteArrayView data, qsizetype begin, qsizetype end) : m_data(data), m_pos(begin), m_end(end) {}

    std::optional<quint32> word()
    {
        if (m_end - m_pos < 4)
            return std::nullopt;
        const quint32 value = qFromLittleEndian<quint32>(m_data.data() + m_pos);
        m_pos += 4;
        return value;
    }
    std::optional<QByteArrayView> bytes(quint64 count)
    {
        // Comparing with what is left, instead of adding to the position, lets a count such as
        // 0xFFFFFFFF fail here without overflow.
        if (quint64(m_end - m_pos) < count)
            return std::nullopt;
        const QByteArrayView view = m_data.sliced(m_pos, qsizetype(count));
        m_pos += qsizetype(count);
        return view;
    }

private:
    QByteArrayView m_data;
    qsizetype m_pos;
    qsizetype m_end;
};

std::optional<QByteArray> fileBlock(Cursor& block)
{
    auto length = block.word();
    if (!length)
        return std::nullopt;
    // With count 5 and padding length 3, the three bytes after the words are skipped and the next
    // five are the file.
    if (*length == kPadded) {
        length = block.word();
        const auto padding = block.word();
        if (!length || !padding || !block.bytes(*padding))
            return std::nullopt;
    }
    const auto bytes = block.bytes(*length);
    return bytes ? std::optional<QByteArray>(bytes->toByteArray()) : std::nullopt;
}

// The entries of a directory at the cursor (after its type word).
std::optional<Rtfd::Files> directory(Cursor& cursor, int depth)
{
    const auto count = cursor.word();
    // Checked before the loops, so a damaged count cannot drive them. The top directory has depth
    // 0; depth 4 is still read and depth 5 refused.
    if (!count || *count > quint32(Rtfd::kMaxEntries) || depth > Rtfd::kMaxNesting)
        return std::nullopt;
    QList<QString> names;
    for (quint32 i = 0; i < *count; ++i) {
        const auto length = cursor.word();
        const auto name = length && *length <= 4096 ? cursor.bytes(*length) : std::nullopt;
        if (!name)
            return std::nullopt;
        names.append(QString::fromUtf8(*name));
    }
    QList<quint32> sizes;
    for (quint32 i = 0; i < *count; ++i) {
        const auto size = cursor.word();
        if (!size)
            return std::nullopt;
        sizes.append(*size);
    }
    Rtfd::Files files;
    for (quint32 i = 0; i < *count; ++i) {
        const auto blockBytes = cursor.bytes(sizes[i]);
        if (!blockBytes)
            return std::nullopt;
        // A cursor limited to this entry's block keeps a wrong count inside it from reading into
        // the next entry.
        Cursor block(*blockBytes, 0, blockBytes->size());
        const auto type = block.word();
        if (type == kFile) {
            const auto bytes = fileBlock(block);
            if (!bytes)
                return std::nullopt;
            files.append({names[i], *bytes});
        } else if (type == kDirectory) {
            // A file wrapped as a directory keeps its bytes under "..".
            const auto nested = directory(block, depth + 1);
            if (!nested)
                return std::nullopt;
            // The bytes take the outer name: a directory "a.png" holding ".." and "b" gives one
            // file "a.png", and "b" is dropped.
            for (const auto& [name, bytes] : *nested)
                if (name == QLatin1String(".."))
                    files.append({names[i], bytes});
        } else {
            return std::nullopt;
        }
    }
    return files;
}

} // namespace

QByteArray Rtfd::pack(const Files& files)
{
    QByteArray out("rtfd");
    appendWord(out, 0);
    appendWord(out, kDirectory);
    appendWord(out, quint32(files.size()));
    for (const auto& [name, bytes] : files) {
        const QByteArray utf8 = name.toUtf8();
        appendWord(out, quint32(utf8.size()));
        out += utf8;
    }
    // The 8 covers the type word and the count word, so a file of 5 bytes announces a block of 13.
    for (const auto& [name, bytes] : files)
        appendWord(out, quint32(8 + bytes.size()));
    for (const auto& [name, bytes] : files) {
        appendWord(out, kFile);
        appendWord(out, quint32(bytes.size()));
        out += bytes;
    }
    return out;
}

std::optional<Rtfd::Files> Rtfd::unpack(QByteArrayView data)
{
    if (data.size() > RtfReader::kMaxInputBytes * 4 || !data.startsWith("rtfd"))
        return std::nullopt;
    Cursor cursor(data, 4, data.size());
    const auto zero = cursor.word();
    const auto type = cursor.word();
    if (!zero || !type || *type != kDirectory)
        return std::nullopt;
    return directory(cursor, 0);
}

QByteArray Rtfd::flatten(const AttributedString& text)
{
    return pack({{kTextFile, RtfWriter::write(text)}});
}

std::optional<AttributedString> Rtfd::read(QByteArrayView data)
{
    if (data.startsWith("{\\rtf"))
        return RtfReader::read(data);
    const auto files = unpack(data);
    if (!files)
        return std::nullopt;
    for (const auto& [name, bytes] : *files)
        if (name == kTextFile)
            return RtfReader::read(bytes);
    return std::nullopt;
}

} // namespace sw
