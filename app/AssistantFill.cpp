/*
 * Walks the components of a template's design elements and puts imported records into its texts
 * and imported pictures into its picture holders. Both public functions go through visit, which
 * fixes the order, and differ in the callback they pass: one picks texts by class and formats the
 * whole record list into each, the other hands out pictures in turn. Empty input or a null list
 * leaves the template as it was.
 */
#include "app/AssistantFill.h"

#include "base/ArtworkRecord.h"
#include "foundation/CAEnvironment.h"
#include "foundation/PictureLoader.h"
#include "foundation/PictureReference.h"
#include "import/ImportRecordFormatter.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTACoreDoc.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "text/TabStops.h"

#include <QImage>

#include <functional>

namespace AssistantFill {

namespace {

// Side 0 of every design element, front layer first; `start` at each element.
void visit(CFTCDDocumentController* list, const std::function<void()>& start,
           const std::function<void(CFTComponent*)>& each)
{
    // The index runs over all elements, and a null one is skipped before start is called for it.
    for (int i = 0; i < list->count(); ++i) {
        const CFTACoreDoc* element = list->elementAt(i);
        if (!element)
            continue;
        start();
        for (bool back : {false, true}) {
            // A copy: filling never adds or removes components.
            const std::vector<CFTComponent*> components = element->GetComponents(0, back);
            for (CFTComponent* component : components)
                each(component);
        }
    }
}

void fillLinkedText(CFTTextExt& text, const QVariantList& records)
{
    const QString format = text.GetFormatString().string();
    const QString delimiter = text.GetDelimiterString().string();
    // Both set, or it holds no records.
    if (format.isEmpty() || delimiter.isEmpty())
        return;
    sw::AttributedString filled = ImportRecordFormatter::formatList(records, format, delimiter);
    // When formatting yields nothing, the template's own text stays.
    if (filled.length() == 0)
        return;
    // Read before the new content goes in and set again on every text block afterwards, so that
    // all frames of the text end with the type it had.
    const listType type = text.GetListType();
    // The template's attributes go on before the tab stops are worked out, so the tab stops are
    // fitted to the string as it will be set.
    text.copyAttributesToString(&filled);
    if (text.needAutoAdjustTabstops())
        adjustTabstopsForString(filled);
    else
        defaultTabstopsForString(filled);
    text.SetObjectData(QVariant::fromValue(filled));
    std::vector<CFTComponent*> frames;
    text.getTextBlocks(frames);
    for (CFTComponent* frame : frames)
        frame->SetListType(type);
}

void fillCircleText(CFTACircleText& text, const QVariantList& records)
{
    // Tested first: the format and delimiter pointers are followed only for a data holder.
    if (!text.isDataHolder())
        return;
    sw::AttributedString filled = ImportRecordFormatter::formatList(records, text.GetFormatString()->string(),
                                                                    text.GetDelimiterString()->string());
    if (filled.length() == 0)
        return;
    text.copyAttributesToString(&filled);
    text.SetObjectData(filled.string());
}

// Tries the file named by the entry's path first, then its "image" value, which may be a shared
// Image, a QImage or encoded bytes. Null when neither gives a picture.
std::shared_ptr<sw::Image> imageOf(const QVariantMap& entry)
{
    const QString path = entry.value(sw::ArtworkRecord::ImagePath).toString();
    if (!path.isEmpty()) {
        // Images are registered under the file name, not the full path; one that is already known
        // is used without reading the file.
        const QString name = sw::PictureReference::fileName(path);
        if (std::shared_ptr<sw::Image> known = sw::ImageRegistry::registeredImage(name))
            return known;
        if (std::shared_ptr<sw::Image> loaded = sw::PictureLoader::imageFromFile(path)) {
            // The same name that the registry is asked for above.
            loaded->setName(name);
            return loaded;
        }
    }
    const QVariant image = entry.value(QStringLiteral("image"));
    if (image.canConvert<std::shared_ptr<sw::Image>>())
        return image.value<std::shared_ptr<sw::Image>>();
    // The exact type is compared, not convertibility: a QString also converts to QByteArray, but
    // its text is no image data.
    if (image.metaType() == QMetaType::fromType<QImage>())
        return sw::Image::fromBitmap(image.value<QImage>());
    if (image.metaType() == QMetaType::fromType<QByteArray>())
        return sw::Image::fromData(image.toByteArray());
    return nullptr;
}

} // namespace

void fillDocumentControllerWithData(CFTCDDocumentController* list, const QVariantList& records)
{
    if (!list || records.isEmpty())
        return;
    visit(
        list, [] {},
        [&](CFTComponent* component) {
            // The cast and the class ID must both agree, so a component of a derived class with
            // another ID would not be filled as a linked text.
            if (auto* text = dynamic_cast<CFTTextExt*>(component);
                text && component->getClassID() == ComponentClass::kLinkedText)
                fillLinkedText(*text, records);
            else if (auto* circle = dynamic_cast<CFTACircleText*>(component);
                     circle && component->getClassID() == ComponentClass::kCircleText)
                fillCircleText(*circle, records);
        });
}

void fillDocumentControllerWithImages(CFTCDDocumentController* list, const QVariantList& pictures)
{
    if (!list || pictures.isEmpty())
        return;
    // Shared by both callbacks: it returns to 0 at each design element and moves on with each
    // holder filled. With 2 pictures and 5 holders the holders get pictures 0, 1, 0, 1, 0, and the
    // next element begins with 0 again.
    int p = 0;
    visit(
        list, [&p] { p = 0; },
        [&](CFTComponent* component) {
            // A picture component is its own holder, and a shape offers the picture it is filled
            // with. Anything else leaves this null and uses up no picture.
            CFTPicture* holder = nullptr;
            if (component->getClassID() == ComponentClass::kPicture)
                holder = dynamic_cast<CFTPicture*>(component);
            else if (component->holdsPicture())
                holder = component->GetFTFillingPicture();
            if (!holder || !holder->isReplaceable() || p >= pictures.size())
                return;
            const QVariantMap entry = pictures.at(p).toMap();
            const std::shared_ptr<sw::Image> image = imageOf(entry);
            if (!image)
                return;
            holder->setDataWithoutChangingBounds(image, component->getClassID() == ComponentClass::kPicture);
            p = (p + 1) % int(pictures.size());
            const QString path = entry.value(sw::ArtworkRecord::ImagePath).toString();
            if (!path.isEmpty())
                CAEnvironment::copyToTempPath(path);
            // Set even when the path is empty, so that the holder does not go on referring to the
            // file it named in the template.
            holder->setDataRef(CDDString(path));
        });
}

} // namespace AssistantFill
