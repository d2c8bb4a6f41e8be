/*
 * Writes text values into a keyed archive and returns the uid of each object written, so that a
 * container can refer to it. attributedString() writes the string, its dictionaries through
 * attributes() and, for several runs, the table that KeyedTextDecoder reads back; attributes()
 * calls value(), which goes by the type held in the variant and leaves simple values to plain().
 * The encoder remembers the dictionaries and identity values it has written, so one encoder has to
 * serve everything that should share them.
 */
#include "platform/archive/KeyedTextEncoder.h"

#include "platform/archive/KeyedArchiveWriter.h"
#include "platform/archive/KeyedColor.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/IdentityValueRegistry.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextShadow.h"

#include <QUrl>
#include <algorithm>

namespace sw {

namespace {

// NSObject closes the chain here, so callers name the classes from the most derived one upwards
// and leave out the root.
QStringList classes(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list.append(QLatin1String(name));
    list.append(QStringLiteral("NSObject"));
    return list;
}

QVariant ref(PlistUid uid)
{
    return KeyedArchiveWriter::uid(uid);
}

// The run table: per run its length and the index of its dictionary, each as a
// little-endian base-128 number.
void appendVarint(QByteArray& out, quint64 value)
{
    // The low seven bits go first, and the high bit says that more follow: 300 becomes 0xAC 0x02,
    // and values up to 127, zero included, take one byte. readVarint() in the decoder is the
    // counterpart.
    while (value > 127) {
        out.append(char(0x80 | (value & 0x7f)));
        value >>= 7;
    }
    out.append(char(value));
}

int archivedAlignment(TextTab::Type type)
{
    switch (type) {
    case TextTab::Right:
        return ParagraphStyle::AlignRight;
    case TextTab::Center:
        return ParagraphStyle::AlignCenter;
    // The alignment has no decimal form, so natural stands in; the exact type travels in NSType,
    // which the decoder prefers.
    case TextTab::Decimal:
        return ParagraphStyle::AlignNatural;
    default:
        return ParagraphStyle::AlignLeft;
    }
}

} // namespace

PlistUid KeyedTextEncoder::attributedString(const AttributedString& text)
{
    QVariantMap fields{
        {QStringLiteral("NSString"), ref(m_writer.object(classes({"NSMutableString", "NSString"}),
                                                         {{QStringLiteral("NS.string"), text.string()}}))}};
    const QList<AttributeRun> runs = text.runs();
    // One run over the whole text needs no table: NSAttributes is then the dictionary itself, not
    // an array. The decoder tells the two forms apart by whether NSAttributeInfo is there.
    if (runs.size() == 1 && runs.first().range.length == text.length()) {
        fields.insert(QStringLiteral("NSAttributes"), ref(attributes(runs.first().attributes)));
    } else if (!runs.isEmpty()) {
        QList<PlistUid> dictionaries;
        // These point into runs, which must therefore stay unchanged while the table is built.
        QList<const TextAttributes*> seen;
        QByteArray table;
        // Runs with equal attributes share a slot. Lengths 2, 3 and 4 with attributes A, B and A
        // give the table 2 0 3 1 4 0 and two dictionaries.
        for (const AttributeRun& run : runs) {
            qsizetype slot = -1;
            for (qsizetype i = 0; i < seen.size() && slot < 0; ++i)
                if (*seen[i] == run.attributes)
                    slot = i;
            if (slot < 0) {
                slot = seen.size();
                seen.append(&run.attributes);
                dictionaries.append(attributes(run.attributes));
            }
            appendVarint(table, quint64(run.range.length));
            appendVarint(table, quint64(slot));
        }
        fields.insert(QStringLiteral("NSAttributes"), ref(m_writer.array(dictionaries)));
        fields.insert(QStringLiteral("NSAttributeInfo"), ref(m_writer.data(table)));
    }
    return m_writer.object(classes({"NSMutableAttributedString", "NSAttributedString"}), fields);
}

PlistUid KeyedTextEncoder::attributes(const TextAttributes& attributes)
{
    // Equal attributes get the dictionary already written, also across texts encoded by the same
    // encoder. The search is linear and compares contents.
    for (const auto& [known, uid] : m_dictionaries)
        if (known == attributes)
            return uid;
    QList<std::pair<PlistUid, PlistUid>> entries;
    for (auto it = attributes.map().constBegin(); it != attributes.map().constEnd(); ++it) {
        const PlistUid uid = value(it.value());
        // Uid 0 is the archive's null: an attribute with no archived form is left out, and its key
        // is not written either.
        if (uid.value != 0)
            entries.append({m_writer.string(it.key()), uid});
    }
    const PlistUid uid = m_writer.dictionary(entries);
    m_dictionaries.append({attributes, uid});
    return uid;
}

PlistUid KeyedTextEncoder::value(const QVariant& value)
{
    // Types with a class of their own are matched by exact metatype; what remains, invalid
    // variants included, goes to plain(), which gives null for a type it does not know.
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<Font>())
        return font(value.value<Font>());
    if (type == QMetaType::fromType<QColor>())
        return KeyedColor::encode(m_writer, KeyedColor::fromQColor(value.value<QColor>()));
    if (type == QMetaType::fromType<ParagraphStyle>())
        return paragraphStyle(value.value<ParagraphStyle>());
    if (type == QMetaType::fromType<TextShadow>())
        return shadow(value.value<TextShadow>());
    if (type == QMetaType::fromType<IdentityValuePtr>()) {
        const IdentityValuePtr identityValue = value.value<IdentityValuePtr>();
        return identityValue ? identity(*identityValue) : KeyedArchiveWriter::null();
    }
    if (type == QMetaType::fromType<QUrl>())
        return m_writer.object(
            classes({"NSURL"}),
            {{QStringLiteral("NS.base"), ref(KeyedArchiveWriter::null())},
             {QStringLiteral("NS.relative"), ref(m_writer.string(value.toUrl().toString()))}});
    return plain(value);
}

PlistUid KeyedTextEncoder::plain(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return m_writer.string(value.toString());
    case QMetaType::Bool:
        return m_writer.boolean(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return m_writer.integer(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return m_writer.real(value.toDouble());
    case QMetaType::QVariantList: {
        // An element plain() cannot write becomes a null in the array, so later elements keep
        // their positions.
        QList<PlistUid> elements;
        for (const QVariant& element : value.toList())
            elements.append(plain(element));
        return m_writer.array(elements);
    }
    default:
        return KeyedArchiveWriter::null();
    }
}

PlistUid KeyedTextEncoder::identity(const IdentityValue& value)
{
    // Keyed by address, so two equal but separate instances are written as two objects. An
    // instance must stay alive while the encoder is in use, or another one at its old address
    // would be given its uid.
    auto it = m_identities.constFind(&value);
    if (it != m_identities.constEnd())
        return *it;
    const QVariant coded = IdentityValueRegistry::encode(value);
    if (!coded.isValid())
        return KeyedArchiveWriter::null();
    // Unkeyed objects take the keys "$0", "$1", ... in order.
    const PlistUid uid = m_writer.object({value.className(), QStringLiteral("NSObject")},
                                         {{QStringLiteral("$0"), ref(plain(coded))}});
    m_identities.insert(&value, uid);
    return uid;
}

PlistUid KeyedTextEncoder::font(const Font& font)
{
    return m_writer.object(classes({"NSFont"}),
                           {{QStringLiteral("NSName"), ref(m_writer.string(font.postScriptName()))},
                            {QStringLiteral("NSSize"), font.pointSize()},
                            {QStringLiteral("NSfFlags"), qlonglong(16)}});
}

PlistUid KeyedTextEncoder::paragraphStyle(const ParagraphStyle& style)
{
    QList<PlistUid> tabs;
    for (const TextTab& tab : style.tabStops())
        tabs.append(textTab(tab));
    // The archive's tail indent measures a positive value from the leading edge:
    // lines past the trailing edge come nearest as lines up to it, not as
    // lines that narrow.
    const double tail =
        style.isTailIndentFromTrailingEdge() ? std::min(0.0, style.tailIndent()) : style.tailIndent();
    // The stops are written even when there are none: the decoder takes an empty list as it is but
    // reads a missing one as the default stops.
    QVariantMap fields{{QStringLiteral("NSAlignment"), qlonglong(style.alignment())},
                       {QStringLiteral("NSTabStops"), ref(m_writer.array(tabs))}};
    const std::pair<const char*, double> reals[] = {
        {"NSLineSpacing", style.lineSpacing()},
        {"NSParagraphSpacing", style.paragraphSpacing()},
        {"NSParagraphSpacingBefore", style.paragraphSpacingBefore()},
        {"NSFirstLineHeadIndent", style.firstLineHeadIndent()},
        {"NSHeadIndent", style.headIndent()},
        {"NSTailIndent", tail},
        {"NSMinLineHeight", style.minimumLineHeight()},
        {"NSMaxLineHeight", style.maximumLineHeight()},
        {"NSLineHeightMultiple", style.lineHeightMultiple()},
        {"NSDefaultTabInterval", style.defaultTabInterval()},
    };
    // Zeros are left out because the decoder reads a missing number as 0.
    for (const auto& [key, number] : reals)
        if (number != 0)
            fields.insert(QLatin1String(key), number);
    if (style.lineBreakMode() != ParagraphStyle::WordWrapping)
        fields.insert(QStringLiteral("NSLineBreakMode"), qlonglong(style.lineBreakMode()));
    return m_writer.object(classes({"NSParagraphStyle"}), fields);
}

PlistUid KeyedTextEncoder::textTab(const TextTab& tab)
{
    QVariantMap fields{{QStringLiteral("NSLocation"), tab.location()}};
    // A left tab gets neither field, and the decoder falls back to left.
    if (tab.type() != TextTab::Left) {
        fields.insert(QStringLiteral("NSType"), qlonglong(tab.type()));
        fields.insert(QStringLiteral("NSTextAlignment"), qlonglong(archivedAlignment(tab.type())));
    }
    if (!tab.options().isEmpty()) {
        QList<std::pair<PlistUid, PlistUid>> entries;
        for (auto it = tab.options().constBegin(); it != tab.options().constEnd(); ++it)
            entries.append({m_writer.string(it.key()), plain(it.value())});
        fields.insert(QStringLiteral("NSTabOptions"), ref(m_writer.dictionary(entries)));
    }
    return m_writer.object(classes({"NSTextTab"}), fields);
}

// The sign change is undone on reading: a height of 3 is stored as -3 and comes back as 3.
PlistUid KeyedTextEncoder::shadow(const TextShadow& shadow)
{
    // The archive's vertical offset grows upwards.
    return m_writer.object(classes({"NSShadow"}),
                           {{QStringLiteral("NSShadowHoriz"), shadow.offset().width()},
                            {QStringLiteral("NSShadowVert"), -shadow.offset().height()},
                            {QStringLiteral("NSShadowBlurRadius"), shadow.blurRadius()},
                            {QStringLiteral("NSShadowColor"),
                             ref(KeyedColor::encode(m_writer, KeyedColor::fromQColor(shadow.color())))}});
}

} // namespace sw
