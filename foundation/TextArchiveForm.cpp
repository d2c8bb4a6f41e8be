/*
 * Stores a text in an archive and reads it back through the Text interface, choosing between
 * flattened RTFD and keyed data by the key. write() saves either the contents or, for an empty
 * text, only its look under the suffixed key; read() tries the key, then the shared fallback key,
 * then that look.
 */
#include "foundation/TextArchiveForm.h"

#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "platform/archive/KeyedArchive.h"
#include "platform/rtf/Rtfd.h"
#include "platform/text/AttributedString.h"

#include <cstring>
#include <optional>

namespace {

bool isKey(const char* key, const char* tableKey)
{
    return key && std::strcmp(key, tableKey) == 0;
}

QString defaultValueKey(const char* key)
{
    return QString::fromLatin1(key) + QLatin1String(TextArchiveForm::kDefaultValueSuffix);
}

std::optional<QByteArray> dataOf(const QVariant& value)
{
    // Tested by exact type because toByteArray() would also convert a string, which is not
    // archived text.
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

// RTFD first, keyed data when that gives no text (the rich-text keys), or keyed data alone.
std::optional<sw::AttributedString> decode(const QByteArray& data, bool rtfdFirst)
{
    if (rtfdFirst) {
        // An empty result counts as a failure too, so that data of the other form still gets its
        // turn.
        if (auto text = sw::Rtfd::read(data); text && !text->isEmpty())
            return text;
    }
    return sw::KeyedArchive::decodeAttributedString(data);
}

} // namespace

TextArchiveForm::Text::~Text() = default;

bool TextArchiveForm::write(const CDDArchive& archive, const char* key, const Text& text)
{
    const sw::AttributedString contents = text.contents();
    if (contents.isEmpty()) {
        const QByteArray flattened = sw::Rtfd::flatten(text.defaultText());
        if (!flattened.isEmpty())
            archive.setObjectForKey(defaultValueKey(key), flattened);
        return true;
    }
    const QByteArray data = isKey(key, ArchiveKey::TextStorage)
                                ? sw::Rtfd::flatten(contents)
                                : sw::KeyedArchive::encodeAttributedString(contents);
    if (!data.isEmpty())
        archive.setObjectForKey(QString::fromLatin1(key), data);
    return true;
}

bool TextArchiveForm::read(const CDDArchive& archive, const char* key, Text& text)
{
    if (!key)
        return false;
    const bool label = isKey(key, ArchiveKey::Label);
    QVariant stored = archive.objectForKey(QString::fromLatin1(key));
    bool rtfdFirst = label || isKey(key, ArchiveKey::TextStorage);
    // A label is excluded, since the fallback would give it the main text's contents.
    if (!stored.isValid() && !label) {
        stored = archive.objectForKey(QString::fromLatin1(ArchiveKey::TextStorage));
        rtfdFirst = true;
    }
    if (stored.isValid()) {
        const auto data = dataOf(stored);
        const auto decoded = data ? decode(*data, rtfdFirst) : std::nullopt;
        // A value that is present but unreadable ends the read; the default look is consulted only
        // when no value was found.
        if (!decoded)
            return false;
        text.setAttributedString(*decoded);
        return true;
    }
    const auto data = dataOf(archive.objectForKey(defaultValueKey(key)));
    if (!data)
        return false;
    const auto look = sw::Rtfd::read(*data);
    // The look is taken from the character at index 0, so a text without characters has none to
    // give.
    if (!look || look->isEmpty())
        return false;
    text.setFontAttributes(look->attributesAt(0));
    return true;
}
