// Pictures into components and the data holders: texts that carry a record
// format and pictures marked replaceable, refilled from an import source's
// records and pictures or given a drag source's formatted records.
#include "document/edit/ElementEditor.h"

#include "base/ArtworkRecord.h"
#include "document/CCDDocument.h"
#include "document/edit/EditObserver.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CDDPicture.h"
#include "foundation/CDDString.h"
#include "foundation/CDDText.h"
#include "foundation/PictureReference.h"
#include "foundation/TempCopies.h"
#include "import/ImportDataSource.h"
#include "import/ImportRecordFormatter.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTable.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/Defaults.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/text/AttributedString.h"
#include "text/TabStops.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include <map>
#include <optional>
#include <utility>

namespace {

const QString kNewLine = QStringLiteral("\n");

using ImagePtr = std::shared_ptr<sw::Image>;

// A variant that holds something other than an image pointer gives a null pointer, so callers
// treat "no picture" and "not a picture" alike.
ImagePtr imageOf(const QVariant& data)
{
    return data.value<ImagePtr>();
}

// A null image gives an empty name, and pictureReference answers an empty name with an empty
// reference.
QString nameOf(const ImagePtr& image)
{
    return image ? image->name() : QString();
}

// A text's record format and delimiter as stored: unset ones absent.
struct HolderStrings
{
    std::optional<QString> format;
    std::optional<QString> delimiter;
};

// Null for every other class, so callers can use the result as both the test and the pointer.
CFTACircleText* circleText(CFTComponent& component)
{
    return component.getClassID() == ComponentClass::kCircleText ? dynamic_cast<CFTACircleText*>(&component)
                                                                 : nullptr;
}

// Reads both kinds of text into one form. Components that are neither a linked nor a circle text
// come back with both strings absent, which holderFormat then takes as no holder.
HolderStrings holderStrings(CFTComponent& component)
{
    HolderStrings strings;
    if (component.getClassID() == ComponentClass::kLinkedText) {
        // A linked text keeps no difference between unset and empty.
        auto& text = static_cast<CFTTextExt&>(component);
        if (!text.GetFormatString().isEmpty())
            strings.format = text.GetFormatString().string();
        if (!text.GetDelimiterString().isEmpty())
            strings.delimiter = text.GetDelimiterString().string();
    } else if (CFTACircleText* text = circleText(component)) {
        if (const std::optional<CDDString> format = text->GetFormatString())
            strings.format = format->string();
        if (const std::optional<CDDString> delimiter = text->GetDelimiterString())
            strings.delimiter = delimiter->string();
    }
    return strings;
}

// The counterpart of holderStrings. An absent string is written to a linked text as an empty one
// and to a circle text as unset, so reading the strings back gives the same absent value in both
// cases.
void setHolderStrings(CFTComponent& component, const HolderStrings& strings)
{
    const auto value = [](const std::optional<QString>& string) {
        return string ? std::optional<CDDString>(CDDString(*string)) : std::nullopt;
    };
    if (component.getClassID() == ComponentClass::kLinkedText) {
        auto& text = static_cast<CFTTextExt&>(component);
        text.SetFormatString(value(strings.format).value_or(CDDString()));
        text.SetDelimeterString(value(strings.delimiter).value_or(CDDString()));
    } else if (CFTACircleText* text = circleText(component)) {
        text->SetFormatString(value(strings.format));
        text->SetDelimeterString(value(strings.delimiter));
    }
}

// Unlike HolderStrings, both parts are present here, so code that has one can format records
// without further tests.
struct HolderFormat
{
    QString format;
    QString delimiter;
};

// The holder's format and delimiter; none when it is no text data holder.
std::optional<HolderFormat> holderFormat(CFTComponent& component)
{
    const HolderStrings strings = holderStrings(component);
    // Both strings are needed: a format without a delimiter makes no holder. For a circle text a
    // string that is set but empty still counts, while for a linked text it does not.
    if (!strings.format || !strings.delimiter)
        return std::nullopt;
    return HolderFormat{*strings.format, *strings.delimiter};
}

// The picture is either the component itself or the filling of a basic shape. Callers therefore
// keep the component beside it, since that is what has to be redrawn.
CFTPicture* holderPicture(CFTComponent& component)
{
    CFTPicture* picture = nullptr;
    if (component.getClassID() == ComponentClass::kPicture)
        picture = dynamic_cast<CFTPicture*>(&component);
    else if (component.getClassID() == ComponentClass::kFilledBasicShape)
        picture = component.GetFTFillingPicture();
    // A shape without a filling picture arrives here as null and is caught by the same test as a
    // picture that is not marked replaceable.
    return picture && picture->isReplaceable() ? picture : nullptr;
}

// The entry's picture: its file's, registered under "PREFIX_FILE" and the path, else its "image".
ImagePtr entryImage(const QVariantMap& entry)
{
    // The registry is asked before the disk, and a picture read from disk gets the very name the
    // lookup uses. A path that cannot be read falls through to the entry's own "image", which may
    // be null.
    const QString path = entry.value(sw::ArtworkRecord::ImagePath).toString();
    if (!path.isEmpty()) {
        const QString name = QStringLiteral("PREFIX_FILE") + path;
        if (ImagePtr named = sw::ImageRegistry::registeredImage(name))
            return named;
        if (ImagePtr read = sw::Image::fromFile(path)) {
            read->setName(name);
            return read;
        }
    }
    return entry.value(QStringLiteral("image")).value<ImagePtr>();
}

} // namespace

// ---- references

QString ElementEditor::pictureReference(const QString& name, bool maskFolderFirst)
{
    namespace ref = sw::PictureReference;
    // An empty result means there is no file to refer to. The names still waiting to be loaded are
    // sorted out before the other prefixes are tried.
    if (name.isEmpty() || name.startsWith(ref::kURLNeedLoad))
        return QString();
    // Each branch below adds at least one source, which the final sources.back() relies on.
    QStringList sources;
    if (name.startsWith(ref::kFile) || name.startsWith(ref::kMask)) {
        sources << name.mid(ref::kFile.size());
    } else if (name.startsWith(ref::kURL)) {
        sources << name.mid(ref::kURL.size());
    } else if (name.startsWith(ref::kFullSize)) {
        const QString file = name.mid(ref::kFullSize.size());
        // With the flag set, a full-size name has two candidates, the mask folder's file and then
        // the clip art folder's. Without it only the clip art folder is tried.
        if (maskFolderFirst)
            sources << QDir(CAEnvironment::maskPath()).filePath(file);
        sources << QDir(CAEnvironment::clipArtPath()).filePath(file);
    } else {
        sources << name;
    }
    // Copies are kept per source, so two "photo.jpg" never share one.
    for (const QString& source : sources) {
        // The first source that can be copied wins, and only the copy's file name is returned, not
        // its folder. When none can, a full-size name falls back to its clip art path, the last
        // one added.
        const QString copy = sw::TempCopies::copyOf(source);
        if (!copy.isEmpty())
            return QFileInfo(copy).fileName();
    }
    // A failed copy still names its source: the package writer looks it up again.
    return sources.back();
}

void ElementEditor::logShownName(const ImagePtr& image)
{
    if (image && !image->name().isEmpty() &&
        sw::Defaults::standard().boolForKey(QStringLiteral("FTShowImageName")))
        qInfo().noquote() << sw::PictureReference::withoutFullSize(image->name());
}

// ---- pictures

void ElementEditor::setMask(CFTComponent& c, ImagePtr mask)
{
    if (!c.canMasked())
        return;
    // The switch goes on before the inverse below is registered, so undo puts the previous mask
    // back first.
    if (!c.IsMasked())
        setMasked(c, true);
    const CDDPicture* old = c.getMask();
    // The inverse is this method with the previous picture, or a null one when there was no mask.
    // Running it registers the opposite in turn, which is what gives redo.
    registerInverse([this, &c, previous = old ? old->getData() : ImagePtr()] { setMask(c, previous); });
    CDDPicture picture(mask);
    const QString reference = pictureReference(nameOf(mask), true);
    if (!reference.isEmpty())
        picture.setDataRef(reference);
    c.setMask(picture);
    refresh(c, kI | kS);
}

void ElementEditor::setFillImage(CFTComponent& c, ImagePtr image)
{
    // Only a component that can be filled is switched on; one already filled keeps its switch
    // untouched, and undo then has only the picture to put back.
    if (c.canFill() && !c.IsFilled())
        setFilled(c, true);
    // The old picture is read at registration, so this has to come before SetFillingPicture.
    registerInverse([this, &c, old = c.GetFillingPicture()] { setFillImage(c, old); });
    c.SetFillingPicture(image, CDDString(pictureReference(nameOf(image), true)));
    refresh(c, kI | kS);
}

void ElementEditor::replaceImage(CFTComponent& c, ImagePtr image)
{
    if (!c.holdsPicture())
        return;
    // The source rectangle is reset before the picture changes, because a crop chosen for the old
    // picture would otherwise be applied to the new one.
    setSourceRect(c, QRectF(), true);
    registerInverse([this, &c, old = imageOf(c.GetObjectData())] { replaceImage(c, old); });
    c.SetObjectData(QVariant::fromValue(image));
    // The reference is worked out anew from the image's name on each call, undo included, so the
    // data and its reference change together.
    c.setDataRef(CDDString(pictureReference(nameOf(image), false)));
    refresh(c, kI | kS);
    logShownName(image);
}

void ElementEditor::replaceImageSavingBound(CFTComponent& c, ImagePtr image)
{
    // Only the picture class passes, which is what makes the static_cast below valid.
    if (c.getClassID() != ComponentClass::kPicture)
        return;
    setPictureSavingBound(static_cast<CFTPicture&>(c), image,
                          CDDString(pictureReference(nameOf(image), false)));
    logShownName(image);
}

void ElementEditor::setPictureSavingBound(CFTPicture& picture, ImagePtr image, const CDDString& dataRef)
{
    // Undo gives the old picture back under its own reference.
    registerInverse([this, &picture, old = imageOf(picture.GetObjectData()), oldRef = picture.getDataRef()] {
        setPictureSavingBound(picture, old, oldRef);
    });
    // The picture changes inside the component's present bounds. The old data and reference were
    // captured above, before either is overwritten here.
    picture.setDataWithoutChangingBounds(std::move(image), false);
    picture.setDataRef(dataRef);
    refresh(picture, kI | kS);
}

// False means the point hit no cell and nothing was changed or registered.
bool ElementEditor::setTableCellImage(CFTTable& table, ImagePtr image, const QPointF& point)
{
    CFTTableCell* cell = table.cellAtPoint(point.x(), point.y());
    if (!cell)
        return false;
    setCellPicture(table, *cell, CDDPicture(std::move(image)));
    return true;
}

void ElementEditor::setCellPicture(CFTTable& table, CFTTableCell& cell, const CDDPicture& picture)
{
    // The old picture is captured by value because the assignment below overwrites the cell's own.
    // Cell and table are captured by reference, so both have to outlive the registered undo.
    registerInverse([this, old = cell.picture(), &cell, &table] { setCellPicture(table, cell, old); });
    cell.picture() = picture;
    refresh(table, kI | kS);
}

// ---- data holders

void ElementEditor::replaceTextForObject(CFTComponent& c, const sw::AttributedString& text,
                                         const QString& format, const QString& delimiter)
{
    if (!c.canSetText())
        return;
    // At most one of linked and circle is set. When neither is, the text stays as it is and only
    // the observer calls at the end run.
    auto* linked = c.getClassID() == ComponentClass::kLinkedText ? static_cast<CFTTextExt*>(&c) : nullptr;
    CFTACircleText* circle = circleText(c);
    // The text data is preferred, and GetText is used only where there is none.
    CDDText* current = c.GetTextData() ? c.GetTextData() : c.GetText();
    // A text that holds no records yet becomes a holder: undo makes it plain again.
    if ((linked || circle) && current) {
        // A text without attributes is wrapped from its plain string, so the inverse has one type
        // to hand back in both cases.
        const CDDString oldText = current->getAttributedString();
        const sw::AttributedString oldAttributed =
            oldText.attributedString() ? *oldText.attributedString() : sw::AttributedString(oldText.string());
        // Read before the new strings are stored further down, else undo would restore the new
        // format.
        const HolderStrings oldStrings = holderStrings(c);
        // Undo gives the column arrangement back with the text.
        const bool columns = linked && linked->needAutoAdjustTabstops();
        registerInverse([this, oldAttributed, oldStrings, &c, columns] {
            replaceTextForObject(c, oldAttributed, oldStrings.format.value_or(QString()),
                                 oldStrings.delimiter.value_or(QString()));
            // The call above stores its two strings as set, even where they were unset before.
            // Writing oldStrings afterwards makes them absent again, so a plain circle text does
            // not come back as a holder with an empty format. The column flag follows last,
            // because that call can switch it off.
            setHolderStrings(c, oldStrings);
            if (c.getClassID() == ComponentClass::kLinkedText)
                static_cast<CFTTextExt&>(c).setNeedAutoAdjustTabstops(columns);
        });
        if (linked) {
            // Taken before the new data goes in and then written to each frame, so the list type
            // the text had survives the replacement.
            const listType list = linked->GetListType();
            // Columns are arranged only for records separated by line breaks: with ", " as the
            // delimiter the automatic tab stops go off, with "\n" the flag stays as it was.
            if (delimiter != kNewLine)
                linked->setNeedAutoAdjustTabstops(false);
            linked->SetObjectData(QVariant::fromValue(text));
            std::vector<CFTComponent*> frames;
            linked->getTextBlocks(frames);
            for (CFTComponent* frame : frames)
                frame->SetListType(list);
        } else {
            circle->SetAttributedString(CDDString(text));
        }
        setHolderStrings(c, HolderStrings{format, delimiter});
    }
    m_observer.invalidateObject(&c);
    m_observer.selectionChanged();
    m_observer.editNeedsDisplay();
}

// The text comes by value because the holder's attributes and tab stops are written into it.
// rearrangeDataHolders passes one cached text to several holders, and a reference would carry one
// holder's look over to the next.
void ElementEditor::fillTextHolder(CFTComponent& c, sw::AttributedString text, const QString& format,
                                   const QString& delimiter)
{
    // The holder's look onto the text; a linked text's tab stops fitted to the
    // columns when it arranges them so, else the defaults.
    if (c.getClassID() == ComponentClass::kLinkedText) {
        auto& linked = static_cast<CFTTextExt&>(c);
        linked.copyAttributesToString(&text);
        // Asked before replaceTextForObject, which may switch the arrangement off for this
        // delimiter.
        if (linked.needAutoAdjustTabstops())
            adjustTabstopsForString(text);
        else
            defaultTabstopsForString(text);
    } else if (CFTACircleText* circle = circleText(c)) {
        circle->copyAttributesToString(&text);
    }
    replaceTextForObject(c, text, format, delimiter);
}

void ElementEditor::rearrangeDataHolders(const ImportDataSource* source)
{
    // The pictures the holders take are read together first: a holder takes the next one that reads.
    std::vector<ImagePtr> read;
    if (source)
        for (const QVariant& entry : source->getArtWorks())
            read.push_back(entryImage(entry.toMap()));
    // A refusal here ends before the step is opened, so no change is made and no undo is
    // registered.
    if (!sizesRead(read))
        return;
    const Step named(*this, "CHANGE_TEXT");
    const QVariantList records = source ? source->getData() : QVariantList();
    // Without records nothing is filled, not even the picture holders. Past this point the source
    // is known to be there, since only a source can have given records.
    if (!m_document || records.isEmpty()) {
        m_observer.editNeedsDisplay();
        return;
    }
    const QVariantList pictures = source->getArtWorks();
    // Holders sharing a format and delimiter share one formatting of the records.
    std::map<std::pair<QString, QString>, sw::AttributedString> formatted;
    for (unsigned e = 0; e < m_document->designElementsCount(); ++e) {
        CFTCDDocument* element = m_document->designByIndex(e);
        // The picture position starts over for each design element but runs on from the front list
        // to the background list. With three pictures and two holders in each list, the front
        // takes 0 and 1, the background 2 and 0.
        size_t p = 0;
        for (bool back : {false, true}) {
            const std::vector<CFTComponent*>* list = element->GetComponentsPtr(0, back);
            if (!list)
                continue;
            // A copy, so the loop does not depend on the element's own list staying unchanged
            // while holders are filled.
            const std::vector<CFTComponent*> components = *list;
            for (CFTComponent* c : components) {
                if (const std::optional<HolderFormat> format = holderFormat(*c)) {
                    const auto key = std::make_pair(format->format, format->delimiter);
                    auto known = formatted.find(key);
                    if (known == formatted.end())
                        known = formatted
                                    .emplace(key, ImportRecordFormatter::formatList(records, format->format,
                                                                                    format->delimiter))
                                    .first;
                    // Records that format to nothing leave the holder's present text alone instead
                    // of emptying it.
                    if (known->second.isEmpty())
                        continue;
                    fillTextHolder(*c, known->second, format->format, format->delimiter);
                } else if (CFTPicture* picture = holderPicture(*c)) {
                    fillPictureHolder(*c, *picture, pictures, p);
                }
            }
        }
    }
    m_observer.editNeedsDisplay();
}

void ElementEditor::fillPictureHolder(CFTComponent& c, CFTPicture& picture, const QVariantList& pictures,
                                      size_t& position)
{
    // An unreadable entry is passed over: the holder takes the next one that reads.
    for (qsizetype tried = 0; tried < pictures.size(); ++tried) {
        // The position has to be below the list's size on entry; it starts at 0 and the modulo
        // keeps it there. With three pictures, position 2 and entry 2 unreadable, it wraps to 0,
        // takes entry 0 and leaves 1 for the next holder. An empty list never enters the loop, so
        // there is no division by zero. If nothing reads, the position is back where it began and
        // the holder keeps its picture.
        const QVariantMap entry = pictures.at(qsizetype(position)).toMap();
        position = (position + 1) % size_t(pictures.size());
        const ImagePtr image = entryImage(entry);
        if (!image || !image->isValid())
            continue;
        // Cropping is asked for only when the component is itself a picture, not for a shape's
        // filling. The reference is the entry's path, empty when the image came from "image".
        setPictureForObject(c, picture, image, c.getClassID() == ComponentClass::kPicture,
                            entry.value(sw::ArtworkRecord::ImagePath).toString());
        return;
    }
}

// What a refill can change on a holder, taken together so undo puts back a matching set.
struct ElementEditor::HolderPicture
{
    CDDPicture value;
    // Absent means the picture had no crop, which is restored by clearing the crop and not by
    // setting an empty one.
    std::optional<QRectF> crop;
    QRectF frame;

    // Copies the picture's value, so later changes to the holder do not reach the snapshot. The
    // picture must have data, as the pointer is dereferenced.
    static HolderPicture of(CFTPicture& picture)
    {
        std::optional<QRectF> crop;
        if (picture.hasSrcRect())
            crop = QRectF(picture.getSrcRectX(), picture.getSrcRectY(), picture.getSrcRectWidth(),
                          picture.getSrcRectHeight());
        return {*picture.getData(), crop, frameOf(picture)};
    }
};

void ElementEditor::setPictureForObject(CFTComponent& c, CFTPicture& picture, ImagePtr image, bool crop,
                                        const QString& dataRef)
{
    // Undo belongs to the text step: the holder gets its old picture back, with its crop.
    registerInverse(
        [this, &c, &picture, before = HolderPicture::of(picture)] { showHolderPicture(c, picture, before); });
    picture.setDataWithoutChangingBounds(std::move(image), crop);
    picture.setDataRef(CDDString(dataRef));
    // The component is redrawn, not the picture: for a filled shape the picture is only a part of
    // it.
    m_observer.invalidateObject(&c);
}

void ElementEditor::showHolderPicture(CFTComponent& c, CFTPicture& picture, const HolderPicture& shown)
{
    // Each way registers the other, so a refill undoes and redoes any number of times.
    registerInverse(
        [this, &c, &picture, now = HolderPicture::of(picture)] { showHolderPicture(c, picture, now); });
    // Setting a crop moves the frame and rewrites the picture value: both are put back after it.
    if (shown.crop)
        picture.setSrcRect(shown.crop->x(), shown.crop->y(), shown.crop->width(), shown.crop->height());
    else if (picture.hasSrcRect())
        picture.clearSrcRect();
    *picture.getData() = shown.value;
    picture.SetOrigin(shown.frame.x(), shown.frame.y());
    picture.SetSize(shown.frame.width(), shown.frame.height());
    m_observer.invalidateObject(&c);
}
