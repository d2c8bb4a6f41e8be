#pragma once
// Flattened RTFD: the serialized directory ("rtfd" container) holding the text
// as "TXT.rtf" beside its attachments, one data block as the platform's text
// system makes it for "RTFD from range".
//
// Container layout (little-endian 32-bit words): "rtfd", 0, 3 (a directory),
// the entry count, each name as length and bytes, each entry's block size, then
// the blocks: 1 (a file) with the byte count — or 0x80000000, count and padding
// length, then the padding — and the bytes; or 3 and a nested directory, whose
// ".." entry holds a file's bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace sw {

class AttributedString;

class Rtfd
{
public:
    using Files = QList<std::pair<QString, QByteArray>>;
    static constexpr qsizetype kMaxEntries = 1024;
    static constexpr int kMaxNesting = 4;

    // The text as flattened RTFD (only "TXT.rtf": attachments are not written).
    static QByteArray flatten(const AttributedString& text);
    // The text of flattened RTFD, or of plain RTF; none when neither gives text.
    static std::optional<AttributedString> read(QByteArrayView data);

    static QByteArray pack(const Files& files);
    // The files of a container (names as stored); none for a malformed one.
    static std::optional<Files> unpack(QByteArrayView data);
};

} // namespace sw
