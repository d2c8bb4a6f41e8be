#include "foundation/ArchiveFormCoders.h"

#include "foundation/CDDColor.h"
#include "platform/archive/KeyedArchive.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "text/CCTextList.h"
#include "text/CCTextTagAttribute.h"

#include <QHash>

namespace ArchiveFormCoders {

namespace {

// A decoder into the target, which stays as it was when the data cannot be read.
template <class T, std::optional<T> (*Decode)(QByteArrayView)>
bool assignDecoded(const QByteArray& data, T& target)
{
    auto decoded = Decode(data);
    if (!decoded)
        return false;
    target = *decoded;
    return true;
}

// Texts in archives carry data-field tags and list markers, whose classes the
// keyed-archive codec must know before it meets them.
void registerTextValueClasses()
{
    static const bool registered = [] {
        CCTextTagAttribute::registerCoder();
        CCTextList::registerCoder();
        return true;
    }();
    (void)registered;
}

} // namespace

QByteArray encodeColor(const CDDColor& color)
{
    if (!color.hasColor())
        return sw::KeyedArchive::encodeColor({});
    return sw::KeyedArchive::encodeColor(
        sw::KeyedColor::rgb(color.red(), color.green(), color.blue(), color.alpha()));
}

bool decodeColor(const QByteArray& data, CDDColor& color)
{
    // A document holds the same few colours thousands of times: each distinct
    // archive is decoded once per run of reads (the table is emptied when full).
    static QHash<QByteArray, std::optional<sw::KeyedColor>> recent;
    auto found = recent.constFind(data);
    if (found == recent.cend()) {
        if (recent.size() >= 512)
            recent.clear();
        found = recent.insert(data, sw::KeyedArchive::decodeColor(data));
    }
    const std::optional<sw::KeyedColor>& decoded = *found;
    if (!decoded)
        return false;
    if (!decoded->isColor())
        color = CDDColor::noColor();
    else
        color.setRGBA(float(decoded->red), float(decoded->green), float(decoded->blue),
                      float(decoded->alpha));
    return true;
}

QByteArray encodeFont(const sw::Font& font)
{
    return sw::KeyedArchive::encodeFont(font);
}

bool decodeFont(const QByteArray& data, sw::Font& font)
{
    return assignDecoded<sw::Font, sw::KeyedArchive::decodeFont>(data, font);
}

QByteArray encodeAttributedString(const sw::AttributedString& text)
{
    registerTextValueClasses();
    return sw::KeyedArchive::encodeAttributedString(text);
}

bool decodeAttributedString(const QByteArray& data, sw::AttributedString& text)
{
    registerTextValueClasses();
    return assignDecoded<sw::AttributedString, sw::KeyedArchive::decodeAttributedString>(data, text);
}

} // namespace ArchiveFormCoders
