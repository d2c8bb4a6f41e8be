// Data holders: texts that carry a record format and pictures marked
// replaceable, refilled from an import source's records and pictures, or given
// the text drag source's formatted records. One refill is one undo step.
#include "canvas/CCDDocView.h"

#include "document/CCDDocument.h"
#include "foundation/CDDPicture.h"
#include "foundation/CDDString.h"
#include "foundation/CDDText.h"
#include "import/DataTextSource.h"
#include "import/ImportDataSource.h"
#include "import/ImportRecordFormatter.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Image.h"
#include "platform/ImageRegistry.h"
#include "platform/PasteboardTypes.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/archive/KeyedArchive.h"
#include "platform/text/AttributedString.h"
#include "text/TabStops.h"

#include <QMimeData>
#include <QPointer>

#include <map>
#include <utility>

namespace {

constexpr int kClassCircleText = 4;
constexpr int kClassPicture = 6;
constexpr int kClassTextExt = 16;
constexpr int kClassFilledBasicShape = 20;
const QString kNewLine = QStringLiteral("\n");

// A text's record format and delimiter as stored: unset ones absent.
struct HolderStrings
{
    std::optional<QString> format;
    std::optional<QString> delimiter;
};

CFTACircleText* circleText(CFTComponent* component)
{
    return component->getClassID() == kClassCircleText ? dynamic_cast<CFTACircleText*>(component) : nullptr;
}

HolderStrings holderStrings(CFTComponent* component)
{
    HolderStrings strings;
    if (component->getClassID() == kClassTextExt) {
        // A linked text keeps no difference between unset and empty.
        auto* text = static_cast<CFTTextExt*>(component);
        if (!text->GetFormatString().isEmpty())
            strings.format = text->GetFormatString().string();
        if (!text->GetDelimiterString().isEmpty())
            strings.delimiter = text->GetDelimiterString().string();
    } else if (CFTACircleText* text = circleText(component)) {
        if (const std::optional<CDDString> format = text->GetFormatString())
            strings.format = format->string();
        if (const std::optional<CDDString> delimiter = text->GetDelimiterString())
            strings.delimiter = delimiter->string();
    }
    return strings;
}

void setHolderStrings(CFTComponent* component, const HolderStrings& strings)
{
    const auto value = [](const std::optional<QString>& string) {
        return string ? std::optional<CDDString>(CDDString(*string)) : std::nullopt;
    };
    if (component->getClassID() == kClassTextExt) {
        auto* text = static_cast<CFTTextExt*>(component);
        text->SetFormatString(value(strings.format).value_or(CDDString()));
        text->SetDelimeterString(value(strings.delimiter).value_or(CDDString()));
    } else if (CFTACircleText* text = circleText(component)) {
        text->SetFormatString(value(strings.format));
        text->SetDelimeterString(value(strings.delimiter));
    }
}

struct HolderFormat
{
    QString format;
    QString delimiter;
};

// The holder's format and delimiter; none when it is no text data holder.
std::optional<HolderFormat> holderFormat(CFTComponent* component)
{
    const HolderStrings strings = holderStrings(component);
    if (!strings.format || !strings.delimiter)
        return std::nullopt;
    return HolderFormat{*strings.format, *strings.delimiter};
}

// The holder's look onto the text; a linked text's tab stops fitted to the
// columns when it arranges them so, else the defaults.
void copyHolderAttributes(CFTComponent* component, sw::AttributedString& text)
{
    if (component->getClassID() == kClassTextExt) {
        auto* linked = static_cast<CFTTextExt*>(component);
        linked->copyAttributesToString(&text);
        if (linked->needAutoAdjustTabstops())
            adjustTabstopsForString(text);
        else
            defaultTabstopsForString(text);
    } else if (CFTACircleText* circle = circleText(component))
        circle->copyAttributesToString(&text);
}

CFTPicture* holderPicture(CFTComponent* component)
{
    CFTPicture* picture = nullptr;
    if (component->getClassID() == kClassPicture)
        picture = dynamic_cast<CFTPicture*>(component);
    else if (component->getClassID() == kClassFilledBasicShape)
        picture = component->GetFTFillingPicture();
    return picture && picture->isReplaceable() ? picture : nullptr;
}

// The entry's picture: its file's, registered under "PREFIX_FILE" and the path, else its "image".
std::shared_ptr<sw::Image> entryImage(const QVariantMap& entry)
{
    const QString path = entry.value(QStringLiteral("Image Path")).toString();
    if (!path.isEmpty()) {
        const QString name = QStringLiteral("PREFIX_FILE") + path;
        if (std::shared_ptr<sw::Image> named = sw::ImageRegistry::registeredImage(name))
            return named;
        if (std::shared_ptr<sw::Image> read = sw::Image::fromFile(path)) {
            read->setName(name);
            return read;
        }
    }
    return entry.value(QStringLiteral("image")).value<std::shared_ptr<sw::Image>>();
}

} // namespace

// ---- the undoable primitive

void CCDDocView::replaceTextForObject(const sw::AttributedString& text, const QString& format,
                                      const QString& delimiter, CFTComponent* component)
{
    if (!component || !component->canSetText())
        return;
    auto* linked = component->getClassID() == kClassTextExt ? static_cast<CFTTextExt*>(component) : nullptr;
    CFTACircleText* circle = circleText(component);
    CDDText* current = component->GetTextData() ? component->GetTextData() : component->GetText();
    // A text that holds no records yet becomes a holder: undo makes it plain again.
    if ((linked || circle) && current) {
        const CDDString oldText = current->getAttributedString();
        const sw::AttributedString oldAttributed =
            oldText.attributedString() ? *oldText.attributedString() : sw::AttributedString(oldText.string());
        const HolderStrings oldStrings = holderStrings(component);
        // Undo gives the column arrangement back with the text.
        const bool columns = linked && linked->needAutoAdjustTabstops();
        if (sw::UndoManager* undo = undoManager()) {
            QPointer<CCDDocView> self(this);
            undo->registerUndo(this, [self, oldAttributed, oldStrings, component, columns] {
                if (!self)
                    return;
                self->replaceTextForObject(oldAttributed, oldStrings.format.value_or(QString()),
                                           oldStrings.delimiter.value_or(QString()), component);
                setHolderStrings(component, oldStrings);
                if (component->getClassID() == kClassTextExt)
                    static_cast<CFTTextExt*>(component)->setNeedAutoAdjustTabstops(columns);
            });
        }
        if (linked) {
            const listType list = linked->GetListType();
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
        setHolderStrings(component, HolderStrings{format, delimiter});
    }
    invalidateObject(component);
    selectionChanged();
    update();
}

// ---- refilling every holder

void CCDDocView::rearrangeDataHolders(QObject* sender)
{
    const auto* source = dynamic_cast<const ImportDataSource*>(sender);
    const QVariantList records = source ? source->getData() : QVariantList();
    if (!m_Document || records.isEmpty()) {
        update();
        return;
    }
    const QVariantList pictures = source->getArtWorks();
    // Holders sharing a format and delimiter share one formatting of the records.
    std::map<std::pair<QString, QString>, sw::AttributedString> formatted;
    for (unsigned e = 0; e < m_Document->designElementsCount(); ++e) {
        CFTCDDocument* element = m_Document->designByIndex(e);
        size_t p = 0;
        for (bool back : {false, true}) {
            const std::vector<CFTComponent*>* list = element->GetComponentsPtr(0, back);
            if (!list)
                continue;
            const std::vector<CFTComponent*> components = *list;
            for (CFTComponent* c : components) {
                if (const std::optional<HolderFormat> format = holderFormat(c)) {
                    const auto key = std::make_pair(format->format, format->delimiter);
                    auto known = formatted.find(key);
                    if (known == formatted.end())
                        known = formatted
                                    .emplace(key, ImportRecordFormatter::formatList(records, format->format,
                                                                                    format->delimiter))
                                    .first;
                    sw::AttributedString text = known->second;
                    if (text.isEmpty())
                        continue;
                    copyHolderAttributes(c, text);
                    replaceTextForObject(text, format->format, format->delimiter, c);
                } else if (CFTPicture* picture = holderPicture(c)) {
                    fillPictureHolder(c, picture, pictures, p);
                }
            }
        }
    }
    if (undoManager())
        undoManager()->setActionName(swTr("CHANGE_TEXT"));
    update();
}

void CCDDocView::fillPictureHolder(CFTComponent* component, CFTPicture* picture, const QVariantList& pictures,
                                   size_t& position)
{
    // An unreadable entry is passed over: the holder takes the next one that reads.
    for (qsizetype tried = 0; tried < pictures.size(); ++tried) {
        const QVariantMap entry = pictures.at(qsizetype(position)).toMap();
        position = (position + 1) % size_t(pictures.size());
        const std::shared_ptr<sw::Image> image = entryImage(entry);
        if (!image)
            continue;
        setPictureForObject(picture, image, component->getClassID() == kClassPicture,
                            entry.value(QStringLiteral("Image Path")).toString(), component);
        return;
    }
}

void CCDDocView::setPictureForObject(CFTPicture* picture, std::shared_ptr<sw::Image> image, bool crop,
                                     const QString& dataRef, CFTComponent* component)
{
    // Undo belongs to the text step: the holder gets its old picture back.
    const CDDPicture before = *picture->getData();
    if (sw::UndoManager* undo = undoManager()) {
        QPointer<CCDDocView> self(this);
        undo->registerUndo(this, [self, picture, before, component] {
            if (!self)
                return;
            const CDDPicture now = *picture->getData();
            *picture->getData() = before;
            self->invalidateObject(component);
            if (sw::UndoManager* redo = self->undoManager())
                redo->registerUndo(self.data(), [self, picture, now, component] {
                    if (!self)
                        return;
                    *picture->getData() = now;
                    self->invalidateObject(component);
                });
        });
    }
    picture->setDataWithoutChangingBounds(std::move(image), crop);
    picture->setDataRef(CDDString(dataRef));
    invalidateObject(component);
}

// ---- import text dropped onto a text

void CCDDocView::dropTextOnHolder(const QMimeData* data, CFTComponent* holder)
{
    namespace Types = sw::PasteboardTypes;
    QByteArray archive;
    for (const QString& type : {Types::ProductDocument, Types::SleevewrightDocument}) {
        if (data->hasFormat(Types::mimeType(type))) {
            archive = data->data(Types::mimeType(type));
            break;
        }
    }
    // The dragged component tells the records' format; the holder keeps its look.
    const std::vector<CFTComponent*> read = componentsFromArchiveData(archive);
    const auto* source = !read.empty() && read.front()->getClassID() == kClassTextExt
                             ? static_cast<CFTTextExt*>(read.front())
                             : nullptr;
    const int id = holder->getClassID();
    std::optional<sw::AttributedString> text;
    if (source && (id == kClassTextExt || circleText(holder)))
        text = sw::KeyedArchive::decodeAttributedString(
            data->data(Types::mimeType(Types::QuiverboxAttributedText)));
    if (text) {
        copyHolderAttributes(holder, *text);
        replaceTextForObject(*text, source->GetFormatString().string(), source->GetDelimiterString().string(),
                             holder);
        if (undoManager())
            undoManager()->setActionName(swTr("CHANGE_TEXT"));
    }
    for (CFTComponent* c : read)
        delete c;
}

// ---- the text drag source

void CCDDocView::replaceText(QObject* sender)
{
    const auto* source = dynamic_cast<const DataTextSource*>(sender);
    if (!source || !m_ftView)
        return;
    const std::vector<CFTComponent*> selection = m_ftView->mSelection;
    if (!selection.empty()) {
        for (CFTComponent* c : selection) {
            sw::AttributedString text = source->textStorage();
            copyHolderAttributes(c, text);
            replaceTextForObject(text, source->formatString(), source->delimiterString(), c);
        }
        if (undoManager())
            undoManager()->setActionName(swTr("CHANGE_TEXT"));
    } else if (const std::optional<sw::AttributedString> text = source->createTextWithFontSize(8)) {
        std::unique_ptr<CFTTextExt> made = source->createComponentWithText(*text, QSizeF(100, 100));
        const CFTCDDocument* element = ftDocument();
        if (made && element) {
            made->SetOrigin(20, element->getDocumentSizeY() / 2 - 50);
            m_ftView->mSelection.clear();
            insertObject(made.release(), m_ftView->mSide, editBackgroundMode(),
                         m_Document ? m_Document->currentDesignElementIndex() : 0, true);
            if (undoManager())
                undoManager()->setActionName(swTr("INSERT_OBJECT"));
        }
    }
    adobtSizeToDocumentSize(superviewSize());
    update();
}
