// ID3v1 and ID3v2 tags: frame walks, texts, genres, pictures.
#include "import/AudioTagParsers.h"
#include "import/AudioTagReader.h"

#include <QStringDecoder>

#include <limits>

namespace sw::audiotags {

namespace {

const QString kEmpty = QStringLiteral("");

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool isUpperOrDigit(char c)
{
    return isUpper(c) || (c >= '0' && c <= '9');
}

// A frame id at `at`: an upper-case letter, then upper-case letters or digits.
bool isFrameId(QByteArrayView bytes, qsizetype at, qsizetype length)
{
    // The range is tested before the first byte is read, so callers may ask about any position,
    // even one past the end.
    if (at < 0 || at + length > bytes.size() || !isUpper(bytes[at]))
        return false;
    for (qsizetype k = 1; k < length; ++k)
        if (!isUpperOrDigit(bytes[at + k]))
            return false;
    return true;
}

bool isTrimmed(QChar c)
{
    // NUL counts as white space here, so terminators and zero padding go together with the blanks.
    return c == QChar(0) || c == u' ' || c == u'\r' || c == u'\n' || c == u'\t';
}

QString trimmed(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isTrimmed(text[from]))
        ++from;
    while (to > from && isTrimmed(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

// The integer at the start of the text after white space, as C's atoi reads it;
// none when no digit follows. Saturates instead of overflowing.
std::optional<qint64> leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    if (i >= text.size() || text[i] < u'0' || text[i] > u'9')
        return std::nullopt;
    // Once another digit might not fit, the value jumps to the maximum and stays there for the
    // remaining digits. Negating that maximum is still in range.
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value > (std::numeric_limits<qint64>::max() - 9) / 10
                    ? std::numeric_limits<qint64>::max()
                    : value * 10 + (text[i].unicode() - '0');
    return negative ? -value : value;
}

// "(17)": the whole text is an optional minus and digits.
std::optional<qint64> wholeNumber(QStringView text)
{
    // "-17" has its digits from index 1 and gives -17; "-" alone, "+17" and "17a" give none,
    // though leadingNumber would take the last two.
    const qsizetype digits = text.startsWith(u'-') ? 1 : 0;
    if (text.size() <= digits)
        return std::nullopt;
    for (qsizetype k = digits; k < text.size(); ++k)
        if (text[k] < u'0' || text[k] > u'9')
            return std::nullopt;
    return leadingNumber(text);
}

// Where a description ends: the first zero byte, or the first aligned pair of
// zero bytes in the UTF-16 codings; -1 when there is none. The search stops two
// bytes before the end.
qsizetype terminatorEnd(QByteArrayView data, qsizetype from, TextCoding coding)
{
    // At least two bytes remain after any terminator found, so the caller can step over one more
    // zero and still have a picture byte to slice. With 10 bytes the limit is 8, and a single zero
    // is looked for up to index 7.
    const qsizetype limit = data.size() - 2;
    if (coding == TextCoding::Utf16 || coding == TextCoding::Utf16BigEndian) {
        for (qsizetype j = from; j + 1 < limit; j += 2)
            if (data[j] == 0 && data[j + 1] == 0)
                return j + 2;
        return -1;
    }
    for (qsizetype j = from; j < limit; ++j)
        if (data[j] == 0)
            return j + 1;
    return -1;
}

// The picture after a description that starts at `descriptionStart`.
TagPicture pictureAfterDescription(const TagBytes& data, qsizetype descriptionStart)
{
    // Byte 0 is the coding in both picture layouts; the callers have made sure that it exists.
    const TextCoding coding = convertTextCodingByte(uchar(data.bytes[0]));
    qsizetype start = terminatorEnd(data.bytes, descriptionStart, coding);
    if (start < 0)
        return {};
    // Writers that end a description with one zero byte too many.
    if (start < data.bytes.size() && data.bytes[start] == 0)
        ++start;
    // The slice must stay a view into data.bytes: picture() derives the file position from the
    // distance between the two pointers.
    return data.picture(data.bytes.sliced(start));
}

// UTF-16 text, each value (values are split at aligned pairs of zero bytes) in the
// byte order of its own mark, big-endian without one. An odd last byte is dropped.
std::optional<QString> decodeUtf16(QByteArrayView bytes)
{
    QString text;
    qsizetype start = 0;
    const qsizetype even = bytes.size() & ~qsizetype(1);
    // The loop runs up to and including `even`, where no pair is read and the last value is
    // flushed. The bytes 00 41 00 00 give "A" and a NUL at j = 2, then an empty value at j = 4.
    for (qsizetype j = 0; j <= even; j += 2) {
        const bool end = j == even;
        if (!end && !(bytes[j] == 0 && bytes[j + 1] == 0))
            continue;
        QByteArrayView value = bytes.sliced(start, j - start);
        auto encoding = QStringConverter::Utf16BE;
        if (value.size() >= 2 && uchar(value[0]) == 0xFF && uchar(value[1]) == 0xFE) {
            encoding = QStringConverter::Utf16LE;
            value = value.sliced(2);
        } else if (value.size() >= 2 && uchar(value[0]) == 0xFE && uchar(value[1]) == 0xFF) {
            value = value.sliced(2);
        }
        // A decoder for each value, since the byte order may change between them. Stateless makes
        // a cut surrogate pair an error, and one bad value discards the whole text.
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        text += decoder.decode(value);
        if (decoder.hasError())
            return std::nullopt;
        if (!end)
            text += QChar(0);
        start = j + 2;
    }
    return text;
}

// A text frame's values (2.4 separates them with NUL) joined by "/".
std::optional<QString> joinedValues(const std::optional<QString>& text)
{
    if (!text || !text->contains(QChar(0)))
        return text;
    // Empty parts are skipped, so "A", NUL, NUL, "B" becomes "A/B" without a doubled slash.
    QStringList values = text->split(QChar(0), Qt::SkipEmptyParts);
    return values.join(u'/');
}

std::optional<QString> textValues(QByteArrayView data)
{
    return joinedValues(parseTextFrameV20(data));
}

// "a/b" as two texts; the empty text for a missing part.
void setPair(const std::optional<QString>& text, const QString& firstKey, const QString& secondKey,
             QVariantMap& record)
{
    if (!text)
        return;
    // "3/12" gives "3" and "12"; "3" leaves the second part missing, which value() allows where
    // at() would not. Parts after the second are dropped.
    const QStringList parts = text->split(u'/');
    record.insert(firstKey, parts.value(0));
    record.insert(secondKey, parts.value(1));
}

void setComment(QByteArrayView data, QVariantMap& record)
{
    // A described or unreadable comment only fills the place while no comment is there; a plain
    // one that comes later replaces it. Of several plain ones the last wins.
    const std::optional<CommentText> comment = parseCommentFrameV20(data);
    // A described comment ("iTunNORM" and the like) never replaces the plain one.
    if (comment && !comment->described)
        record.insert(kComment, comment->text);
    else if (!record.contains(kComment))
        record.insert(kComment, comment ? comment->text : kEmpty);
}

void appendPicture(const TagPicture& picture, QVariantMap& record)
{
    if (picture.isNull())
        return;
    // The map hands out a copy of the list, so the longer list has to be inserted again.
    QVariantList images = record.value(kImages).toList();
    images.append(QVariant::fromValue(picture));
    record.insert(kImages, images);
}

// The frames both ID3v2 generations share, by key; false for an id of neither.
bool parseCommonFrame(const QString& key, QByteArrayView data, QVariantMap& record, int majorVersion)
{
    if (key == kName || key == kArtist || key == kAlbum || key == kComposer || key == kBpm) {
        record.insert(key, textValues(data).value_or(kEmpty));
        return true;
    }
    if (key == kGenre) {
        // Not textValues: getGenresFromStringV20 splits at the NULs itself, and joining the values
        // by "/" first would hide them.
        const std::optional<QString> text = parseTextFrameV20(data);
        record.insert(kGenre,
                      text ? getGenresFromStringV20(*text, majorVersion >= 4).value_or(kEmpty) : kEmpty);
        return true;
    }
    if (key == kDiscNumber) {
        setPair(textValues(data), kDiscNumber, kTotalDiscs, record);
        return true;
    }
    if (key == kTrackNumber) {
        setPair(textValues(data), kTrackNumber, kTotalTracks, record);
        return true;
    }
    if (key == kComment) {
        setComment(data, record);
        return true;
    }
    return false;
}

void setYearText(QByteArrayView data, QVariantMap& record)
{
    const std::optional<QString> text = textValues(data);
    // A year frame without usable text leaves a year found earlier in place.
    if (text && !text->isEmpty())
        record.insert(kYear, *text);
}

// Where a 2.4 frame of this size would end is a plausible place: the tag's end,
// padding or the next frame's id.
bool endsWell(QByteArrayView frames, qint64 end)
{
    // Both tests on `end` come before frames[end] is read. A zero byte there counts as padding.
    if (end == frames.size())
        return true;
    if (end > frames.size())
        return false;
    return frames[end] == 0 || isFrameId(frames, qsizetype(end), 4);
}

} // namespace

TagBytes TagBytes::part(qsizetype from, qsizetype count) const
{
    // The file offset moves along with the view, so a part of a part still knows its place in the
    // file; -1 stays -1 for bytes that have none. The range must lie within `bytes`, as sliced()
    // requires.
    return TagBytes{bytes.sliced(from, count), fileOffset < 0 ? -1 : fileOffset + from, path};
}

TagPicture TagBytes::picture(QByteArrayView pictureBytes) const
{
    // Borrows the memory without copying, so `raw` is good only as long as the buffer behind
    // pictureBytes.
    const QByteArray raw = QByteArray::fromRawData(pictureBytes.data(), pictureBytes.size());
    if (fileOffset < 0 || path.isEmpty())
        return TagPicture::fromBytes(raw);
    // With fileOffset 1000 and a picture 40 bytes into `bytes`, the picture lies at 1040 in the
    // file. This holds only when pictureBytes is a view into `bytes`.
    return TagPicture::fromFileRange(raw, path, fileOffset + (pictureBytes.data() - bytes.data()));
}

quint32 packedLengthFrom(QByteArrayView fourBytes)
{
    // The top bits are not masked: writers that stored plain sizes still get a
    // size, cut at the largest a tag may have.
    quint64 value = 0;
    // Each byte adds seven bits: 00 00 02 01 gives 2 * 128 + 1 = 257. A byte above 7F carries into
    // the bits of the one before it, and a shorter view uses the bytes it has.
    for (qsizetype k = 0; k < 4 && k < fourBytes.size(); ++k)
        value = (value << 7) + uchar(fourBytes[k]);
    return quint32(std::min<quint64>(value, kMaxTagSize));
}

TextCoding convertTextCodingByte(uchar coding)
{
    // Latin-1 stands for 0 and also for every value above 3, so an unknown coding still gives a
    // text.
    switch (coding) {
    case 1:
        return TextCoding::Utf16;
    case 2:
        return TextCoding::Utf16BigEndian;
    case 3:
        return TextCoding::Utf8;
    default:
        return TextCoding::Latin1;
    }
}

std::optional<QString> decodeText(QByteArrayView bytes, TextCoding coding)
{
    switch (coding) {
    case TextCoding::Utf16:
    case TextCoding::Utf16BigEndian:
        return decodeUtf16(bytes);
    case TextCoding::Utf8: {
        // Stateless makes a sequence cut off at the end an error, so the text is refused as a
        // whole.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = decoder.decode(bytes);
        if (decoder.hasError())
            return std::nullopt;
        return text;
    }
    case TextCoding::Latin1:
        break;
    }
    // Cannot fail: each byte is one character.
    return QString::fromLatin1(bytes);
}

std::optional<QString> parseTextFrameV20(QByteArrayView data)
{
    if (data.isEmpty())
        return std::nullopt;
    // A frame holding the coding byte alone gives an empty text; only a frame without any byte or
    // with undecodable text gives none.
    const std::optional<QString> text = decodeText(data.sliced(1), convertTextCodingByte(uchar(data[0])));
    if (!text)
        return std::nullopt;
    // A single character is kept even when it is a blank: one space stays, two spaces are trimmed
    // away.
    if (text->size() == 1 && text->front() != QChar(0))
        return text;
    return trimmed(*text);
}

std::optional<CommentText> parseCommentFrameV20(QByteArrayView data)
{
    // The coding byte and a three-letter language come first; the description starts at byte 4.
    if (data.size() < 4)
        return std::nullopt;
    const TextCoding coding = convertTextCodingByte(uchar(data[0]));
    qsizetype end = -1;
    const bool wide = coding == TextCoding::Utf16 || coding == TextCoding::Utf16BigEndian;
    // UTF-16 is searched in whole units from byte 4, since the zero half of one character may
    // stand next to the zero half of another. `end` is the first byte after the terminator.
    for (qsizetype j = 4; end < 0 && j + (wide ? 1 : 0) < data.size(); j += wide ? 2 : 1)
        if (data[j] == 0 && (!wide || data[j + 1] == 0))
            end = j + (wide ? 2 : 1);
    if (end < 0)
        return std::nullopt;
    std::optional<QString> description = decodeText(data.sliced(4, end - 4), coding);
    std::optional<QString> text = decodeText(data.sliced(end), coding);
    if (!text)
        return std::nullopt;
    // The text's own terminator is no part of it.
    while (!text->isEmpty() && text->back() == QChar(0))
        text->chop(1);
    // The description was cut with its terminator, which trimmed() removes. For 00 "eng" 00 "Hi",
    // `end` is 5, the description is empty and the text "Hi" counts as plain. A description that
    // cannot be decoded counts as none.
    return CommentText{*text, description && !trimmed(*description).isEmpty()};
}

TagPicture parseImageFrameV20(const TagBytes& data)
{
    if (data.bytes.size() < 5)
        return {};
    // Before the description come the coding byte, three letters of picture format and the picture
    // type.
    return pictureAfterDescription(data, 5);
}

TagPicture parseImageFrameV23(const TagBytes& data)
{
    // The search starts at 1 because the coding byte may itself be zero.
    const qsizetype mimeEnd = data.bytes.indexOf('\0', 1);
    if (data.bytes.isEmpty() || mimeEnd < 0)
        return {};
    // Skips the zero byte and the picture type. With "image/png" the zero is at 10 and the
    // description starts at 12. A start past the end is harmless: terminatorEnd then finds nothing
    // and the picture is null.
    return pictureAfterDescription(data, mimeEnd + 2);
}

std::optional<QString> getGenresFromStringV20(const QString& text, bool bareNumbers)
{
    if (text.isNull())
        return std::nullopt;
    QStringList texts;
    QStringList names;
    for (QStringView part : QStringView(text).split(QChar(0))) {
        // With bareNumbers "17" is a genre number; without it the same text stays as written. A
        // part starting with a minus is not taken as a bare number.
        if (bareNumbers && !part.startsWith(u'-')) {
            if (const std::optional<qint64> number = wholeNumber(part)) {
                names.append(genreName(*number));
                continue;
            }
        }
        qsizetype at = 0;
        bool numbered = false;
        // Takes leading references one by one: "(17)(4)" gives two names. "(Live)" holds no
        // number, ends the loop at once and is kept as text.
        while (at < part.size() && part[at] == u'(') {
            const qsizetype close = part.indexOf(u')', at + 1);
            const std::optional<qint64> number =
                close < 0 ? std::nullopt : wholeNumber(part.sliced(at + 1, close - at - 1));
            if (!number)
                break;
            names.append(genreName(*number));
            numbered = true;
            at = close + 1;
        }
        // Text after a reference is dropped: "(17)Rock" gives the name of 17 only.
        if (!numbered && !part.isEmpty())
            texts.append(part.toString());
    }
    // Texts come before names, whatever their order in the frame.
    return (texts + names).join(u'/');
}

QByteArray resynchronised(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        out.append(bytes[k]);
        // Only one zero is dropped after each FF: FF 00 00 becomes FF 00. The last byte has no
        // follower to test.
        if (uchar(bytes[k]) == 0xFF && k + 1 < bytes.size() && bytes[k + 1] == 0)
            ++k;
    }
    return out;
}

QString getString(QByteArrayView bytes, qsizetype width)
{
    // A field ends at its first zero byte, so leftovers behind it are not shown; a view shorter
    // than the width is read as far as it goes.
    QByteArrayView field = bytes.first(std::min(width, bytes.size()));
    const qsizetype zero = field.indexOf('\0');
    if (zero >= 0)
        field = field.first(zero);
    return trimmed(QString::fromLatin1(field));
}

void parseID3FramesV10(QByteArrayView tag, QVariantMap& record)
{
    // All offsets below are fixed positions in the 128-byte block, so this one test covers every
    // slice and index.
    if (tag.size() < 128)
        return;
    record.insert(kName, getString(tag.sliced(3), 30));
    record.insert(kArtist, getString(tag.sliced(33), 30));
    record.insert(kAlbum, getString(tag.sliced(63), 30));
    // These fields have no place in the block, but their keys are set all the same.
    for (const QString& key : {kComposer, kBpm, kDiscNumber, kTotalDiscs, kTotalTracks})
        record.insert(key, kEmpty);
    QByteArrayView year = tag.sliced(93, 4);
    if (const qsizetype zero = year.indexOf('\0'); zero >= 0)
        year = year.first(zero);
    const QString yearText = QString::fromLatin1(year);
    // Four blanks or "0000" give no year; "1999" is stored as written.
    if (leadingNumber(yearText).value_or(0) != 0)
        record.insert(kYear, yearText);
    // 28 bytes from 97 end at 124, short of the track number in byte 126.
    record.insert(kComment, getString(tag.sliced(97), 28));
    record.insert(kTrackNumber, QString::number(uchar(tag[126])));
    record.insert(kGenre, genreName(uchar(tag[127])));
}

void parseID3FramesV20(const TagBytes& frames, QVariantMap& record)
{
    const QByteArrayView bytes = frames.bytes;
    qsizetype i = 0;
    while (i + 6 <= bytes.size()) {
        // A position without a frame id is passed one byte at a time, which crosses padding and
        // finds the next frame after stray bytes.
        if (!isFrameId(bytes, i, 3)) {
            ++i;
            continue;
        }
        const qint64 size = bigEndian(bytes, i + 3, 3);
        // A frame that claims more than is left ends the walk; what earlier frames put into the
        // record stays. The test also keeps part() within its range.
        if (i + 6 + size > bytes.size())
            break;
        parseFrameV20(frames.part(i + 6, qsizetype(size)), bytes.sliced(i, 3), record);
        // Six header bytes and the data: size bytes 00 00 0B at i = 0 lead to the next frame at
        // 17.
        i += 6 + qsizetype(size);
    }
}

void parseFrameV20(const TagBytes& data, QByteArrayView id, QVariantMap& record)
{
    static const QHash<QByteArray, QString> keys = {
        {"TT2", kName}, {"TP1", kArtist},     {"TAL", kAlbum},       {"TCM", kComposer}, {"TCO", kGenre},
        {"TBP", kBpm},  {"TPA", kDiscNumber}, {"TRK", kTrackNumber}, {"COM", kComment}};
    if (id == "TYE")
        setYearText(data.bytes, record);
    else if (id == "PIC")
        appendPicture(parseImageFrameV20(data), record);
    else
        parseCommonFrame(keys.value(id.toByteArray()), data.bytes, record, 2);
}

void parseID3FramesV23(const TagBytes& frames, QVariantMap& record, int majorVersion, bool unsynchronised)
{
    const QByteArrayView bytes = frames.bytes;
    const bool v4 = majorVersion == 4;
    qsizetype i = 0;
    while (i + 10 <= bytes.size()) {
        if (!isFrameId(bytes, i, 4)) {
            ++i;
            continue;
        }
        const QByteArrayView id = bytes.sliced(i, 4);
        const qint64 plain = bigEndian(bytes, i + 4, 4);
        // The same four bytes differ by generation: 00 00 02 01 is 257 in 2.4 and 513 in 2.3.
        qint64 size = v4 ? packedLengthFrom(bytes.sliced(i + 4, 4)) : plain;
        const uchar format = uchar(bytes[i + 9]);
        const qsizetype start = i + 10;
        // Must hold before part() is called with a length. The sum is made in 64 bits, so a size
        // near 4 GiB does not wrap.
        auto fits = [&](qint64 length) { return start + length <= bytes.size(); };

        // 2.4 tags written with 2.3's plain sizes: a picture frame is read with the
        // plain size when the synchsafe one gives no picture or ends in the middle
        // of something while the plain one ends well.
        if (v4 && id == "APIC" && plain != size && fits(plain)) {
            const bool pictured =
                fits(size) && !parseImageFrameV23(frames.part(start, qsizetype(size))).isNull();
            // Without a picture from the synchsafe size, the plain one is taken even if it ends
            // badly; with one, only the two ends decide.
            if (!pictured || (!endsWell(bytes, start + size) && endsWell(bytes, start + plain)))
                size = plain;
        }
        if (!fits(size))
            break;
        // Moved on before the checks below, so that each `continue` goes to the next frame instead
        // of meeting this one again.
        i = start + qsizetype(size);

        // The two generations keep these flags in different bits of the second flag byte. Such
        // frames are skipped, as their bytes cannot be read as they stand.
        const bool compressed = v4 ? (format & 0x08) : (format & 0x80);
        const bool encrypted = v4 ? (format & 0x04) : (format & 0x40);
        if (compressed || encrypted)
            continue;
        TagBytes data = frames.part(start, qsizetype(size));
        if (v4 && (format & 0x01)) { // data-length indicator
            if (data.bytes.size() < 4)
                continue;
            // The four length bytes are dropped unread; left in, their first byte would be taken
            // for the text coding.
            data = data.part(4, data.bytes.size() - 4);
        }
        // Declared outside the block because `data` views it until parseFrameV23 returns.
        QByteArray rebuilt;
        if (v4 && (unsynchronised || (format & 0x02))) {
            rebuilt = resynchronised(data.bytes);
            // The rebuilt bytes lie nowhere in the file in this form, so offset -1 makes picture()
            // use the bytes themselves instead of a file range.
            data = TagBytes{rebuilt, -1, {}};
        }
        parseFrameV23(data, id, record, majorVersion);
    }
}

void parseFrameV23(const TagBytes& data, QByteArrayView id, QVariantMap& record, int majorVersion)
{
    static const QHash<QByteArray, QString> keys = {
        {"TIT2", kName}, {"TPE1", kArtist},     {"TALB", kAlbum},       {"TCOM", kComposer}, {"TCON", kGenre},
        {"TBPM", kBpm},  {"TPOS", kDiscNumber}, {"TRCK", kTrackNumber}, {"COMM", kComment}};
    if (id == "TYER") {
        // TYER counts in 2.3 tags only, as TDRC does in 2.4 tags; in another generation either is
        // ignored.
        if (majorVersion == 3)
            setYearText(data.bytes, record);
    } else if (id == "TDRC") {
        if (majorVersion != 4)
            return;
        const std::optional<QString> text = textValues(data.bytes);
        if (!text)
            return;
        // A timestamp is cut to its year: "2004-05-12" gives "2004". Text that starts with no
        // number leaves the record as it is.
        const QString first = text->section(u'-', 0, 0);
        if (const std::optional<qint64> year = leadingNumber(first); year && !first.isEmpty())
            record.insert(kYear, QString::number(*year));
    } else if (id == "APIC") {
        appendPicture(parseImageFrameV23(data), record);
    } else {
        parseCommonFrame(keys.value(id.toByteArray()), data.bytes, record, majorVersion);
    }
}

} // namespace sw::audiotags
