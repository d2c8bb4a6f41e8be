#include "foundation/ArchiveFormCoders.h"

#include "foundation/CAEnvironment.h"
#include "foundation/CDDTextArchiveForm.h"
#include "foundation/EmbeddedImageCoder.h"
#include "foundation/PictureArchiveForm.h"
#include "platform/archive/KeyedArchive.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "text/CCTextList.h"
#include "text/CCTextTagAttribute.h"

namespace ArchiveFormCoders {

namespace {

QByteArray encodeColor(const CDDColor& color)
{
    if (!color.hasColor())
        return sw::KeyedArchive::encodeColor({});
    return sw::KeyedArchive::encodeColor(
        sw::KeyedColor::rgb(color.red(), color.green(), color.blue(), color.alpha()));
}

bool decodeColor(const QByteArray& data, CDDColor& color)
{
    const auto decoded = sw::KeyedArchive::decodeColor(data);
    if (!decoded)
        return false;
    if (!decoded->isColor())
        color = CDDColor::noColor();
    else
        color.setRGBA(float(decoded->red), float(decoded->green), float(decoded->blue),
                      float(decoded->alpha));
    return true;
}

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

} // namespace

CDDArchive::FormCoders standard()
{
    // Attributed texts in archives carry data-field tags and list markers.
    CCTextTagAttribute::registerCoder();
    CCTextList::registerCoder();

    CDDArchive::FormCoders coders;
    coders.encodeColor = encodeColor;
    coders.decodeColor = decodeColor;
    coders.encodeFont = [](const sw::Font& font) { return sw::KeyedArchive::encodeFont(font); };
    coders.decodeFont = assignDecoded<sw::Font, sw::KeyedArchive::decodeFont>;
    coders.encodeAttributedString = [](const sw::AttributedString& text) {
        return sw::KeyedArchive::encodeAttributedString(text);
    };
    coders.decodeAttributedString =
        assignDecoded<sw::AttributedString, sw::KeyedArchive::decodeAttributedString>;
    coders.writeText = CDDTextArchiveForm::write;
    coders.readText = CDDTextArchiveForm::read;
    coders.writePicture = sw::PictureArchiveForm::write;
    coders.readPicture = sw::PictureArchiveForm::read;
    sw::PictureArchiveForm::setEmbeddedImageCoder({EmbeddedImageCoder::encode, EmbeddedImageCoder::decode});
    // "FTDefaultFont" is a keyed-archive font too.
    CAEnvironment::setDefaultFontDecoder(
        [](const QByteArray& data) { return sw::KeyedArchive::decodeFont(data); });
    return coders;
}

} // namespace ArchiveFormCoders
