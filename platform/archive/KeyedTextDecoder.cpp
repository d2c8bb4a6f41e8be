/*
 * Turns objects of a keyed archive, addressed by uid, into text values. A whole text starts at
 * attributedString(), which reads the string, the attribute dictionaries through attributes(), and
 * the run table that spreads them over the text; attributes() passes each object to value(), and
 * decodeValue() picks a reader by class. What attributes() and value() find is kept in a table
 * indexed by uid. The reader is held by reference and must outlive the decoder. A failed
 * dictionary fails its text, while a failed value costs just that attribute.
 */
#include "platform/archive/KeyedTextDecoder.h"

#include "platform/archive/KeyedArchiveReader.h"
#include "platform/archive/KeyedColor.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/IdentityValueRegistry.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/RunArray.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextShadow.h"

#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace sw {

namespace {

using Scope = KeyedArchiveReader::Scope;

const QStringList kAttributedStringClasses{
    QStringLiteral("NSAttributedString"),
    QStringLiteral("NSMutableAttributedString"),
    QStringLiteral("NSTextStorage"),
    QStringLiteral("NSConcreteAttributedString"),
    QStringLiteral("NSConcreteMutableAttributedString"),
    QStringLiteral("NSConcreteTextStorage"),
};

// Geometry of text in points: anything beyond this is no sensible value.
constexpr double kMaxLength = 1.0e6;

// A missing number becomes the fallback, a present one is clamped to kMaxLength on both sides:
// 2500000 reads as 1000000 and -2500000 as -1000000. Too large a length is thus pulled in instead
// of failing its style.
double bounded(std::optional<double> value, double fallback = 0)
{
    return value ? std::clamp(*value, -kMaxLength, kMaxLength) : fallback;
}

// One number of the run table; none at the end of the data or on overflow.
std::optional<quint64> readVarint(const QByteArray& data, qsizetype& offset)
{
    quint64 value = 0;
    for (int shift = 0; offset < data.size(); shift += 7) {
        const quint8 byte = quint8(data[offset++]);
        // Nine bytes, at shifts 0 to 56, carry 63 bits; a tenth is refused, so the shift stays
        // below the width of quint64. For the bytes 0xAC 0x02 the first gives 44 and asks for
        // more, the second adds 2 << 7, which makes 300.
        if (shift > 56)
            return std::nullopt;
        value |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return value;
    }
    return std::nullopt;
}

TextTab::Type tabTypeFromAlignment(qint64 alignment)
{
    switch (alignment) {
    case ParagraphStyle::AlignRight:
        return TextTab::Right;
    case ParagraphStyle::AlignCenter:
        return TextTab::Center;
    default:
        return TextTab::Left;
    }
}

} // namespace

std::optional<AttributedString> KeyedTextDecoder::attributedString(quint64 uid)
{
    if (!kAttributedStringClasses.contains(m_reader.className(uid)) &&
        !m_reader.isKindOf(uid, QStringLiteral("NSAttributedString")))
        return std::nullopt;
    Scope scope(m_reader, uid);
    if (!scope.ok())
        return std::nullopt;
    QString text;
    // A missing string counts as an empty text, while a field that is there but unreadable or too
    // long fails the whole object.
    if (m_reader.hasField(uid, QStringLiteral("NSString"))) {
        const auto stored = m_reader.stringAt(uid, QStringLiteral("NSString"));
        if (!stored || stored->size() > kMaxTextLength)
            return std::nullopt;
        text = *stored;
    }
    if (text.isEmpty())
        return AttributedString();

    const auto attributesUid = m_reader.reference(uid, QStringLiteral("NSAttributes"));
    const std::optional<QByteArray> table = m_reader.dataAt(uid, QStringLiteral("NSAttributeInfo"));
    if (!table) {
        // One run: the attributes are a dictionary of their own (or none at all).
        if (!attributesUid || m_reader.isNull(*attributesUid))
            return AttributedString(text);
        const auto single = attributes(*attributesUid);
        if (!single)
            return std::nullopt;
        return AttributedString(text, *single);
    }
    // With a run table NSAttributes is an array of dictionaries, and the table refers to them by
    // position, so every entry must decode: leaving out a bad one would shift the later indices to
    // the wrong dictionaries.
    if (!attributesUid)
        return std::nullopt;
    Scope listScope(m_reader, *attributesUid);
    const auto list = listScope.ok() ? m_reader.array(*attributesUid) : std::nullopt;
    if (!list)
        return std::nullopt;
    QList<TextAttributes> dictionaries;
    dictionaries.reserve(list->size());
    for (quint64 entry : *list) {
        auto decoded = attributes(entry);
        if (!decoded)
            return std::nullopt;
        dictionaries.append(*decoded);
    }

    // The runs first, the string once: no attributed string per run.
    std::vector<RunArray::Run> runs;
    qsizetype offset = 0;
    qint64 location = 0;
    // The table is pairs of length and dictionary index, read until the runs cover the text. For
    // five characters the bytes 2 0 3 1 give dictionary 0 to the first two and dictionary 1 to the
    // last three. Bytes after the last needed pair are not read.
    while (location < text.size()) {
        const auto length = readVarint(*table, offset);
        const auto slot = readVarint(*table, offset);
        // Testing the length against what is left of the text keeps location within it, and as
        // texts are capped at kMaxTextLength the length fits the int of a run. A table that ends
        // too early fails here too.
        if (!length || !slot || *slot >= quint64(dictionaries.size()) ||
            *length > quint64(text.size() - location))
            return std::nullopt;
        // An empty run is skipped. The loop still ends, because each pass uses up bytes of the
        // table.
        if (*length == 0)
            continue;
        runs.push_back({int(*length), dictionaries[qsizetype(*slot)]});
        location += qint64(*length);
    }
    return AttributedString::fromRuns(text, std::move(runs));
}

// Takes over the thread's spare table and leaves an empty one behind, so a second decoder living
// at the same time on the thread starts with storage of its own.
KeyedTextDecoder::KeyedTextDecoder(const KeyedArchiveReader& reader)
    : m_reader(reader), m_cache(std::exchange(spareCache(), {}))
{
}

KeyedTextDecoder::~KeyedTextDecoder()
{
    constexpr size_t kKeptEntries = 4096;
    std::vector<Cached>& spare = spareCache();
    // Not kept: a table that was never allocated, one with room for more than 4096 entries, or one
    // that would replace a spare already there. clear() drops the values but not the storage, and
    // the emptiness makes cached() size the table anew for the next archive.
    if (m_cache.capacity() == 0 || m_cache.capacity() > kKeptEntries || spare.capacity() != 0)
        return;
    m_cache.clear();
    spare = std::move(m_cache);
}

std::vector<KeyedTextDecoder::Cached>& KeyedTextDecoder::spareCache()
{
    thread_local std::vector<Cached> spare;
    return spare;
}

// Null when the uid lies beyond the archive's objects; callers then decode without remembering.
// The table is resized only while empty, so a returned pointer stays good through the nested
// decoding that attributes() does while holding one.
KeyedTextDecoder::Cached* KeyedTextDecoder::cached(quint64 uid)
{
    if (uid >= quint64(m_reader.objectCount()))
        return nullptr;
    if (m_cache.empty())
        m_cache.resize(size_t(m_reader.objectCount()));
    return &m_cache[size_t(uid)];
}

std::optional<TextAttributes> KeyedTextDecoder::attributes(quint64 uid)
{
    Cached* slot = cached(uid);
    if (slot && slot->dictionaryKnown) {
        if (!slot->dictionary.isValid())
            return std::nullopt;
        return slot->dictionary.value<TextAttributes>();
    }
    Scope scope(m_reader, uid);
    const auto entries = scope.ok() ? m_reader.dictionary(uid) : std::nullopt;
    // Failure is remembered as well: the flag is set and dictionary stays invalid, which the test
    // at the top turns back into nullopt on the next call.
    if (!entries) {
        if (slot)
            slot->dictionaryKnown = true;
        return std::nullopt;
    }
    TextAttributes result;
    for (const auto& [key, object] : *entries) {
        const auto name = m_reader.string(key);
        if (!name || name->isEmpty())
            continue;
        const QVariant decoded = value(object);
        if (decoded.isValid())
            result.set(*name, decoded);
    }
    if (slot) {
        slot->dictionaryKnown = true;
        slot->dictionary = QVariant::fromValue(result);
    }
    return result;
}

// Looks in the table first and stores what decodeValue() gives, invalid results included. For
// identity values this is what keeps the sharing: two runs naming the same uid get the same
// pointer, where decoding twice would make two separate instances.
QVariant KeyedTextDecoder::value(quint64 uid)
{
    if (const Cached* slot = cached(uid); slot && slot->valueKnown)
        return slot->value;
    const QVariant decoded = decodeValue(uid);
    if (Cached* slot = cached(uid)) {
        slot->valueKnown = true;
        slot->value = decoded;
    }
    return decoded;
}

QVariant KeyedTextDecoder::decodeValue(quint64 uid)
{
    if (m_reader.isNull(uid))
        return {};
    if (QVariant decoded = scalar(uid); decoded.isValid())
        return decoded;
    const QString name = m_reader.className(uid);
    if (name.isEmpty())
        return {};
    // Registered identity classes go by their exact name and come ahead of the built-in kinds, so
    // a registered name is not caught by one of the isKindOf() tests below.
    if (IdentityValueRegistry::isRegistered(name))
        return identity(uid, name);
    if (m_reader.isKindOf(uid, QStringLiteral("NSFont"))) {
        auto decoded = font(uid);
        return decoded ? QVariant::fromValue(*decoded) : QVariant();
    }
    if (m_reader.isKindOf(uid, QStringLiteral("NSColor"))) {
        const auto color = KeyedColor::decode(m_reader, uid);
        return color && color->isColor() ? QVariant::fromValue(color->toQColor()) : QVariant();
    }
    if (m_reader.isKindOf(uid, QStringLiteral("NSParagraphStyle"))) {
        auto decoded = paragraphStyle(uid);
        return decoded ? QVariant::fromValue(*decoded) : QVariant();
    }
    if (m_reader.isKindOf(uid, QStringLiteral("NSShadow"))) {
        auto decoded = shadow(uid);
        return decoded ? QVariant::fromValue(*decoded) : QVariant();
    }
    // NS.relative alone makes the link. KeyedTextEncoder puts the complete URL there and a null in
    // NS.base, which is not read here.
    if (m_reader.isKindOf(uid, QStringLiteral("NSURL"))) {
        const auto relative = m_reader.stringAt(uid, QStringLiteral("NS.relative"));
        return relative ? QVariant(QUrl(*relative)) : QVariant();
    }
    return {};
}

QVariant KeyedTextDecoder::scalar(quint64 uid) const
{
    if (auto text = m_reader.string(uid))
        return *text;
    if (auto number = m_reader.number(uid)) {
        // Whole numbers are narrowed to int when they fit: 5 comes back as an int, while
        // 3000000000 is above 2147483647 and stays a qlonglong. Numbers of another type pass
        // unchanged.
        if (number->typeId() == QMetaType::LongLong) {
            const qlonglong n = number->toLongLong();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                return int(n);
        }
        return *number;
    }
    return {};
}

QVariant KeyedTextDecoder::plain(quint64 uid)
{
    if (QVariant decoded = scalar(uid); decoded.isValid())
        return decoded;
    if (auto elements = m_reader.array(uid)) {
        Scope scope(m_reader, uid);
        if (!scope.ok())
            return {};
        // One element that does not decode makes the whole list invalid, so positions in a
        // returned list match the archive. An empty array gives an empty but valid list.
        QVariantList list;
        for (quint64 element : *elements) {
            Scope elementScope(m_reader, element);
            const QVariant decoded = elementScope.ok() ? plain(element) : QVariant();
            if (!decoded.isValid())
                return {};
            list.append(decoded);
        }
        return list;
    }
    return {};
}

QVariant KeyedTextDecoder::identity(quint64 uid, const QString& className)
{
    // The one unkeyed object: a number.
    const auto coded = m_reader.reference(uid, QStringLiteral("$0"));
    if (!coded)
        return {};
    const QVariant plainValue = plain(*coded);
    if (!plainValue.isValid())
        return {};
    const IdentityValuePtr decoded = IdentityValueRegistry::decode(className, plainValue);
    return decoded ? identityVariant(decoded) : QVariant();
}

std::optional<Font> KeyedTextDecoder::font(quint64 uid)
{
    if (!m_reader.isKindOf(uid, QStringLiteral("NSFont")))
        return std::nullopt;
    const auto name = m_reader.stringAt(uid, QStringLiteral("NSName"));
    if (!name || name->isEmpty() || name->size() > 256)
        return std::nullopt;
    // A missing size reads as 0 and so ends as 12 points, like a stored 0. Negative sizes and
    // sizes above 10000 reject the font instead of being pulled into range.
    double size = m_reader.real(uid, QStringLiteral("NSSize")).value_or(0);
    if (size < 0 || size > 10000)
        return std::nullopt;
    // Size 0 stands for the platform's default size.
    if (size == 0)
        size = 12;
    return Font(*name, size);
}

std::optional<ParagraphStyle> KeyedTextDecoder::paragraphStyle(quint64 uid)
{
    if (!m_reader.isKindOf(uid, QStringLiteral("NSParagraphStyle")))
        return std::nullopt;
    ParagraphStyle style;
    const qint64 alignment =
        m_reader.integer(uid, QStringLiteral("NSAlignment")).value_or(ParagraphStyle::AlignNatural);
    style.setAlignment(alignment >= 0 && alignment <= 4 ? ParagraphStyle::Alignment(alignment)
                                                        : ParagraphStyle::AlignNatural);
    const qint64 lineBreak = m_reader.integer(uid, QStringLiteral("NSLineBreakMode")).value_or(0);
    style.setLineBreakMode(lineBreak >= 0 && lineBreak <= 5 ? ParagraphStyle::LineBreakMode(lineBreak)
                                                            : ParagraphStyle::WordWrapping);
    auto real = [&](const char* key) { return bounded(m_reader.real(uid, QLatin1String(key))); };
    style.setLineSpacing(real("NSLineSpacing"));
    style.setParagraphSpacing(real("NSParagraphSpacing"));
    style.setParagraphSpacingBefore(real("NSParagraphSpacingBefore"));
    style.setFirstLineHeadIndent(real("NSFirstLineHeadIndent"));
    style.setHeadIndent(real("NSHeadIndent"));
    style.setTailIndent(real("NSTailIndent"));
    // The indents and spacings above may be negative; heights, the multiple and the tab interval
    // may not, so a stored -4 becomes 0.
    style.setMinimumLineHeight(std::max(0.0, real("NSMinLineHeight")));
    style.setMaximumLineHeight(std::max(0.0, real("NSMaxLineHeight")));
    style.setLineHeightMultiple(std::max(0.0, real("NSLineHeightMultiple")));
    style.setDefaultTabInterval(std::max(0.0, real("NSDefaultTabInterval")));

    // No tab stops at all keeps the default stops; a list (even an empty one) is taken as it is.
    if (const auto tabsUid = m_reader.reference(uid, QStringLiteral("NSTabStops"));
        tabsUid && !m_reader.isNull(*tabsUid)) {
        Scope scope(m_reader, *tabsUid);
        const auto tabs = scope.ok() ? m_reader.array(*tabsUid) : std::nullopt;
        // A list that is unreadable or too long fails the whole style, whereas a single bad stop
        // is just left out of it.
        if (!tabs || tabs->size() > kMaxTabStops)
            return std::nullopt;
        QList<TextTab> stops;
        for (quint64 entry : *tabs) {
            Scope tabScope(m_reader, entry);
            auto tab = tabScope.ok() ? textTab(entry) : std::nullopt;
            if (tab)
                stops.append(*tab);
        }
        style.setTabStops(stops);
    }
    return style;
}

std::optional<TextTab> KeyedTextDecoder::textTab(quint64 uid)
{
    if (!m_reader.isKindOf(uid, QStringLiteral("NSTextTab")))
        return std::nullopt;
    const double location = std::max(0.0, bounded(m_reader.real(uid, QStringLiteral("NSLocation"))));
    TextTab::Type type = TextTab::Left;
    // NSType wins when it is present and within 0 to 3. Otherwise NSTextAlignment is consulted,
    // and with neither the tab stays a left one, which is the form KeyedTextEncoder writes for
    // left tabs.
    if (const auto stored = m_reader.integer(uid, QStringLiteral("NSType"));
        stored && *stored >= 0 && *stored <= 3)
        type = TextTab::Type(*stored);
    else if (const auto alignment = m_reader.integer(uid, QStringLiteral("NSTextAlignment")))
        type = tabTypeFromAlignment(*alignment);
    QVariantMap options;
    if (const auto optionsUid = m_reader.reference(uid, QStringLiteral("NSTabOptions"))) {
        Scope scope(m_reader, *optionsUid);
        if (const auto entries = scope.ok() ? m_reader.dictionary(*optionsUid) : std::nullopt) {
            for (const auto& [key, object] : *entries) {
                const auto name = m_reader.string(key);
                const QVariant option = plain(object);
                if (name && option.isValid())
                    options.insert(*name, option);
            }
        }
    }
    return TextTab(type, location, options);
}

std::optional<TextShadow> KeyedTextDecoder::shadow(quint64 uid)
{
    if (!m_reader.isKindOf(uid, QStringLiteral("NSShadow")))
        return std::nullopt;
    TextShadow result;
    // The vertical offset changes sign, matching the encoder: a stored 3 becomes a height of -3.
    result.setOffset(QSizeF(bounded(m_reader.real(uid, QStringLiteral("NSShadowHoriz"))),
                            -bounded(m_reader.real(uid, QStringLiteral("NSShadowVert")))));
    result.setBlurRadius(std::max(0.0, bounded(m_reader.real(uid, QStringLiteral("NSShadowBlurRadius")))));
    // Without a usable colour the shadow is still returned, with the colour TextShadow starts
    // with.
    if (const auto colorUid = m_reader.reference(uid, QStringLiteral("NSShadowColor"))) {
        const auto color = KeyedColor::decode(m_reader, *colorUid);
        if (color && color->isColor())
            result.setColor(color->toQColor());
    }
    return result;
}

} // namespace sw
