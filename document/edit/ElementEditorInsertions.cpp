// What the user's data puts into the element: components read back from an
// archive, texts, pictures let go at a point or given to the selection, the
// background picture, records onto texts and new smart fields. The canvas parses
// what the clipboard or a drag carries; here it is decided what goes in, and
// each command names its step.
#include "document/edit/ElementEditor.h"

#include "document/CCDDocument.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDPicture.h"
#include "foundation/CDDString.h"
#include "foundation/CDDText.h"
#include "foundation/CDDVariant.h"
#include "import/DataTextSource.h"
#include "kernel/components/CFTAAddressText.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTExtPicture.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTable.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/ArchiveBudget.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTSmartField.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Log.h"
#include "platform/Strings.h"
#include "platform/picture/Image.h"
#include "platform/text/AttributedString.h"

#include <cmath>

namespace {

using ImagePtr = std::shared_ptr<sw::Image>;

constexpr double kDuplicateOffset = 10;
// A new smart field's origin until its text is known and it is centred.
constexpr double kPlaceholder = 1000000;

} // namespace

// ---- archives

ElementEditor::ReadComponents ElementEditor::readComponents(const QByteArray& data) const
{
    // Without a view or data the answer stays at its defaults: nothing parsed and no reason given.
    // Otherwise parsed says that the tree could be opened, and complete that the components were
    // read from it to the end.
    ReadComponents read;
    if (!m_view || data.isEmpty())
        return read;
    std::shared_ptr<const sw::PlistTree> root =
        ArchiveBudget::readComponentsTree(data, &read.why, &read.beyond);
    if (!root) {
        SW_LOG() << "The pasted components could not be read:" << read.why;
        return read;
    }
    read.parsed = true;
    CDDArchive archive(false);
    archive.AttachTree(std::move(root));
    // The list may hold components even when complete is false. They belong to the caller, who
    // must insert or delete them.
    read.complete = m_view->SerializeComponents(archive, &read.components);
    return read;
}

std::vector<CFTComponent*> ElementEditor::readWholeComponents(const QByteArray& data) const
{
    // All or nothing: if reading stops after three of five components, those three are deleted and
    // the list comes back empty. What is returned belongs to the caller.
    ReadComponents read = readComponents(data);
    if (!read.complete) {
        for (CFTComponent* c : read.components)
            delete c;
        read.components.clear();
    }
    return read.components;
}

ElementEditor::ArchivePlaced ElementEditor::insertArchive(const QByteArray& data, const QPointF& offset,
                                                          Via via,
                                                          const std::function<void(CFTComponent*)>& typeInto)
{
    const Step named(*this, inserted(via));
    ArchivePlaced result;
    if (!m_view)
        return result;
    // Not readWholeComponents: whatever was read before a failure is inserted too, and
    // result.placed then stays false to tell that the archive did not arrive whole.
    const ReadComponents read = readComponents(data);
    // Only a refusal marked as beyond is handed to the caller; the reason for other unreadable
    // data goes no further than the log.
    if (!read.parsed && read.beyond)
        result.refusal = read.why;
    if (read.parsed) {
        m_view->mSelection.clear();
        const unsigned index = m_document ? m_document->currentDesignElementIndex() : 0;
        for (CFTComponent* component : read.components) {
            // A linked text moves as a whole only with all its characters selected.
            auto* linked = component->getClassID() == ComponentClass::kLinkedText
                               ? static_cast<CFTTextExt*>(component)
                               : nullptr;
            if (linked)
                linked->selectAll();
            component->Move(offset.x(), offset.y(), m_view);
            if (linked)
                linked->deselectAll();
            insertObject(component, m_view->mSide, m_view->mEditBackgroundMode, index, true);
            // An empty simple text is there to be typed into.
            const CDDText* text = component->GetTextData();
            if (typeInto && component->GetTextCategory() == CFTAAddressText::kDefaultCategory && text &&
                text->getString().isEmpty())
                typeInto(component);
        }
        result.placed = read.complete && !read.components.empty();
    }
    return result;
}

void ElementEditor::duplicateSelection()
{
    if (!m_view || !m_document)
        return;
    // Taken in the document's stacking order rather than the order of selection, so the archive
    // lists the components as they lie. The copies are made by writing this archive and reading it
    // back, and a partial read duplicates nothing.
    std::vector<CFTComponent*> selection = m_view->getSelComponentsWithDocZOrder();
    if (selection.empty())
        return;
    insertDuplicates(readWholeComponents(m_document->documentDataForComponents(&selection)),
                     kDuplicateOffset);
}

// ---- texts

bool ElementEditor::insertText(const CDDString& text, const QPointF& point, Via via)
{
    const Step named(*this, inserted(via));
    if (!m_view)
        return false;
    // The 100 by 100 box is provisional; ExpandByText fits it once the text is set.
    CFTTextExt* made = m_view->CreateTextExtBoxWithBounds(point.x(), point.y(), 100, 100);
    if (!made)
        return false;
    // Made straight into the list; taken out again so that the insertion registers its undo.
    m_view->EreaseComponent(made, true);
    // The text is set and fitted while the component is out of the list, so the insertion below is
    // the one change that undo has to take back.
    made->SetString(text);
    made->ExpandByText();
    m_view->mSelection.clear();
    insertObject(made, m_view->mSide, m_view->mEditBackgroundMode,
                 m_document ? m_document->currentDesignElementIndex() : 0, true);
    return true;
}

void ElementEditor::dropTextOnHolder(CFTComponent& holder, const QByteArray& archive,
                                     const std::optional<sw::AttributedString>& text)
{
    const Step named(*this, "CHANGE_TEXT");
    // The dragged component tells the records' format; the holder keeps its look.
    const std::vector<CFTComponent*> read = readWholeComponents(archive);
    // Only the first component counts, and only if it is a linked text; without it the holder
    // keeps its text. The others are read just to be deleted below.
    const auto* source = !read.empty() && read.front()->getClassID() == ComponentClass::kLinkedText
                             ? static_cast<CFTTextExt*>(read.front())
                             : nullptr;
    const int id = holder.getClassID();
    if (text && source &&
        (id == ComponentClass::kLinkedText ||
         (id == ComponentClass::kCircleText && dynamic_cast<CFTACircleText*>(&holder)))) {
        fillTextHolder(holder, *text, source->GetFormatString().string(),
                       source->GetDelimiterString().string());
    }
    // These components were never inserted, so they are still owned here. They go only now because
    // the format and delimiter strings above are read from the first of them.
    for (CFTComponent* c : read)
        delete c;
}

void ElementEditor::replaceTextOfSelection(const DataTextSource& source)
{
    Step named(*this, "CHANGE_TEXT");
    if (!m_view)
        return;
    // A copy, so that filling a holder may change the view's selection without disturbing the
    // loop.
    const std::vector<CFTComponent*> selection = m_view->mSelection;
    if (!selection.empty()) {
        for (CFTComponent* c : selection)
            fillTextHolder(*c, source.textStorage(), source.formatString(), source.delimiterString());
    } else if (const std::optional<sw::AttributedString> text = source.createTextWithFontSize(8)) {
        std::unique_ptr<CFTTextExt> made = source.createComponentWithText(*text, QSizeF(100, 100));
        const CFTCDDocument* element = m_document ? m_document->ftDocument() : nullptr;
        if (made && element) {
            // Centres the 100 high box vertically, 20 from the left edge: in an element 800 high
            // the origin is 800 / 2 - 50 = 350, and the box reaches to 450.
            made->SetOrigin(20, element->getDocumentSizeY() / 2 - 50);
            m_view->mSelection.clear();
            // The step was opened as a change of text; it is renamed only here, where a new
            // component really goes in.
            named.name("INSERT_OBJECT");
            insertObject(made.release(), m_view->mSide, m_view->mEditBackgroundMode,
                         m_document->currentDesignElementIndex(), true);
        }
    }
}

// ---- pictures

bool ElementEditor::sizesRead(const std::vector<ImagePtr>& images)
{
    // Each caller asks this before opening its own step, so a wait that fails changes nothing.
    // Null images may be among those passed, since callers test for them only afterwards.
    return sw::Image::waitForLooks(images, swTr("Reading the picture"));
}

CFTComponent* ElementEditor::insertPicture(ImagePtr image, const QPointF& point, Via via)
{
    if (!sizesRead({image}))
        return nullptr;
    const Step named(*this, inserted(via));
    if (!image || !m_view || !m_document)
        return nullptr;
    // The finiteness tests below are not covered by the comparisons with 0: NaN <= 0 is false, so
    // a NaN size would pass as a usable one.
    const QSizeF size = imageSize(image->size());
    // A picture nobody could see or pick is refused.
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || size.width() <= 0 ||
        size.height() <= 0)
        return nullptr;
    CFTPicture* picture = m_view->CreatePicture(CDDPicture(image));
    const QString reference = pictureReference(image->name(), false);
    if (!reference.isEmpty())
        picture->setDataRef(CDDString(reference));
    placeNewComponent(picture, size, point);
    logShownName(image);
    return picture;
}

std::vector<ElementEditor::PictureFile>
ElementEditor::insertPictureFiles(const std::vector<PictureFile>& files, const QPointF& point, Via via)
{
    // All pictures are waited for together, before the step opens. The wait inside each
    // insertPicture call then concerns a picture already dealt with, and the files share one outer
    // step.
    std::vector<ImagePtr> images;
    for (const PictureFile& file : files)
        images.push_back(file.image);
    if (!sizesRead(images))
        return {};
    const Step named(*this, inserted(via));
    std::vector<PictureFile> refused;
    for (const PictureFile& file : files) {
        // A file that came without an image is refused with the reason it brought along; one whose
        // image could not be placed gets the reason about its size.
        const bool placed = file.image && insertPicture(file.image, point, via);
        if (!placed)
            refused.push_back(
                {.path = file.path, .why = file.image ? swTr("the picture has no size") : file.why});
    }
    return refused;
}

void ElementEditor::givePicture(CFTComponent& c, ImagePtr image)
{
    // A shape takes a picture as its fill, switched to a picture fill first.
    if (c.getClassID() == ComponentClass::kFilledBasicShape) {
        setFillingType(c, kPictureFill);
        setFillImage(c, std::move(image));
    } else {
        replaceImage(c, std::move(image));
    }
}

ElementEditor::PicturePlaced ElementEditor::placePicture(ImagePtr image, const QPointF& point, Via via)
{
    if (!sizesRead({image}))
        return {};
    const Step named(*this, inserted(via));
    PicturePlaced result;
    if (!image || !m_view)
        return result;
    bool edge = false;
    CFTComponent* under = m_view->TestObject(point.x(), point.y(), edge);
    // The component under the point is a target only if it can take an image and is selected.
    // Otherwise id is -1 and the last branch inserts a new picture, so a drop on an unselected
    // picture does not replace it.
    const int id = under && under->canSetImage() && m_view->isSelected(under) ? under->getClassID() : -1;
    // A selected picture takes it in its frame and stays the same component, settings
    // and place kept; a selected picture table shows it in the cell under the point.
    if (id == ComponentClass::kFilledBasicShape) {
        givePicture(*under, image);
        result.placed = true;
    } else if (id == ComponentClass::kPicture) {
        replaceImageSavingBound(*under, image);
        result.placed = true;
    } else if (id == ComponentClass::kTable) {
        result.placed = setTableCellImage(*static_cast<CFTTable*>(under), image, point);
    } else {
        // Set whatever the outcome: it tells that a new picture was attempted, while placed tells
        // whether it succeeded. The other branches leave it false.
        result.newPicture = true;
        result.placed = insertPicture(image, point, via) != nullptr;
    }
    return result;
}

// What a colour dropped on a component changes, by its component type: a text's and
// a separator's outline, a box's and a picture's fill; any other type keeps its colours.
// The drop's own rule, not the colour panel's.
namespace {

struct DroppedColour
{
    compType type;
    Property property;
};
constexpr DroppedColour kDroppedColours[] = {
    {kCompText, Property::kForeColor},
    {kCompLine, Property::kForeColor},
    {kCompRectangle, Property::kBackColor},
    {kCompPicture, Property::kBackColor},
};

} // namespace

void ElementEditor::dropColour(CFTComponent& c, const QColor& colour)
{
    // The primitives alone: the drop names no step.
    for (const DroppedColour& row : kDroppedColours) {
        if (row.type == c.getType()) {
            set(row.property, c, QVariant::fromValue(colour));
            return;
        }
    }
}

ElementEditor::PicturePlaced ElementEditor::replaceOrInsertPicture(ImagePtr image)
{
    if (!sizesRead({image}))
        return {};
    Step named(*this, "CHANGE_IMAGE");
    const std::vector<CFTComponent*> selection = selectionCopy();
    PicturePlaced result;
    for (CFTComponent* c : selection) {
        // Components that take no image are passed over. A selection made up only of these ends
        // like an empty one, with a new picture at the element's centre.
        if (!c->canSetImage())
            continue;
        givePicture(*c, image);
        result.placed = true;
    }
    if (!result.placed) {
        named.name("INSERT_OBJECT");
        result.newPicture = true;
        result.placed = insertPicture(image, elementCentre(), Via::kInsert) != nullptr;
    }
    return result;
}

void ElementEditor::replaceOrInsertPattern(const std::function<ImagePtr(const QSizeF&)>& pattern)
{
    if (!m_view || !m_document || !m_document->ftDocument())
        return;
    const QPointF centre = elementCentre();
    // Twice the centre gives the full extent: a centre at (100, 150) asks for a pattern of 200 by
    // 300. It is used only if no selected component takes a pattern.
    const ImagePtr whole = pattern(QSizeF(2 * centre.x(), 2 * centre.y()));
    // Each pattern is made at its component's own size and kept beside it, before any component
    // changes. That way one wait covers them all, and giving up there leaves the document as it
    // was.
    std::vector<std::pair<CFTComponent*, ImagePtr>> made;
    for (CFTComponent* c : selectionCopy())
        if (c->canSetImage())
            if (ImagePtr one = pattern(QSizeF(c->GetSizeX(), c->GetSizeY())))
                made.emplace_back(c, std::move(one));
    std::vector<ImagePtr> images{whole};
    for (const auto& [c, image] : made)
        images.push_back(image);
    if (!sizesRead(images))
        return;
    Step named(*this, "CHANGE_IMAGE");
    bool replaced = false;
    for (const auto& [c, image] : made) {
        givePicture(*c, image);
        replaced = true;
    }
    // One replaced component is enough to leave out the new picture. A null whole means the
    // pattern gave nothing for the element, so there is nothing to insert.
    if (replaced || !whole)
        return;
    named.name("INSERT_OBJECT");
    placeNewComponent(m_view->CreatePicture(CDDPicture(whole)), whole->size(), centre);
}

void ElementEditor::applyImageEdit(CFTPicture& picture, ImagePtr edited, std::optional<QRectF> crop)
{
    const ImagePtr image = picture.GetObjectData().value<ImagePtr>();
    if (!sizesRead({image, edited}))
        return;
    // edited may be null: the picture then keeps its image and only its crop changes, which the
    // step's name reflects.
    const Step named(*this, edited ? "EDIT_IMAGE" : "CROP_IMAGE");
    // Measured before replaceImage, after which the picture would answer with the edited image and
    // the old scale would be lost.
    const QSizeF before = image ? image->size() : QSizeF();
    if (edited)
        replaceImage(picture, edited);
    if (crop) {
        const ImagePtr now = picture.GetObjectData().value<ImagePtr>();
        const QSizeF after = now ? now->size() : before;
        // A picture without width or height gives no scale: its crop stays.
        if (before.width() > 0 && before.height() > 0) {
            // The crop is given in the old image's measure and is scaled to the new one. If 400 by
            // 300 became 800 by 600, both factors are 2 and a crop of (10, 20, 100, 50) becomes
            // (20, 40, 200, 100). Without an edit the sizes agree and the factors are 1.
            const double sx = after.width() / before.width(), sy = after.height() / before.height();
            const QRectF r = *crop;
            setSourceRect(picture, QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy), false);
        }
    } else {
        setSourceRect(picture, QRectF(), true);
    }
}

// ---- the background picture

CFTComponent* ElementEditor::backgroundPicture() const
{
    const CFTCDDocument* element = m_document ? m_document->ftDocument() : nullptr;
    if (!element || !m_view)
        return nullptr;
    // Looks only among the background components of the side being shown; the first with the class
    // id is the answer.
    for (CFTComponent* c : element->GetComponents(m_view->mSide, true)) {
        if (c->getClassID() == ComponentClass::kBackgroundPicture)
            return c;
    }
    return nullptr;
}

void ElementEditor::setBackgroundPicture(ImagePtr image)
{
    if (!sizesRead({image}))
        return;
    const Step named(*this, "SET_BACKGROUND");
    if (!image || !m_view || !m_document)
        return;
    // Made before the old background is deleted, so that a failed creation leaves the old one in
    // place.
    CFTComponent* made = m_view->CreateBackground(CDDPicture(image));
    if (!made)
        return;
    const int side = m_view->mSide;
    const unsigned index = m_document->currentDesignElementIndex();
    // The old picture is deleted as an undoable part of this step, on the same side and element
    // that the new one goes to.
    if (CFTComponent* old = backgroundPicture())
        deleteObject(old, side, true, true, index);
    insertObjectAt(made, side, true, index, 0, false);
}

void ElementEditor::removeBackgroundPicture()
{
    const Step named(*this, "REMOVE_BACKGROUND");
    // A picture is found only when both view and document exist, so the two are used below without
    // further tests.
    CFTComponent* old = backgroundPicture();
    if (!old)
        return;
    deleteObject(old, m_view->mSide, true, true, m_document->currentDesignElementIndex());
}

// ---- smart fields

std::unique_ptr<CFTComponent> ElementEditor::newSmartField(std::optional<QPointF> point) const
{
    CFTACoreDoc* element = m_view ? m_view->currentElement() : nullptr;
    CFTComponent* defaults = element ? element->getDefaultBox() : nullptr;
    if (!defaults)
        return nullptr;
    // Without a point both coordinates become the placeholder, by which insertSmartField knows
    // that the field still has to be centred.
    const QPointF at = point.value_or(QPointF(kPlaceholder, kPlaceholder));
    return std::make_unique<CFTSmartField>(at.x(), at.y(), defaults, textCategory(CFTSmartField::kDate));
}

void ElementEditor::fillSmartField(CFTComponent& field, const QString& format) const
{
    const CFTCDDocument* element = m_document ? m_document->ftDocument() : nullptr;
    field.SetDataFormat(CDDString(format));
    const int category = int(field.GetTextCategory());
    // A date gets an empty value. The page categories are matched as a range, so any category
    // numbered between kPageNumber and kPageValue is treated as one of them; all others keep their
    // value.
    if (category == CFTSmartField::kDate) {
        field.SetValue(CDDVariant());
    } else if (category >= CFTSmartField::kPageNumber && category <= CFTSmartField::kPageValue && element &&
               m_view) {
        CDDVariant pages;
        // Sides count from 0 but are shown from 1: the first side of two gives the values 1 and 2.
        pages.SetIntValues(m_view->mSide + 1, element->getSideCount());
        field.SetValue(pages);
    }
}

void ElementEditor::insertSmartField(std::unique_ptr<CFTComponent> field)
{
    const CFTCDDocument* element = m_document ? m_document->ftDocument() : nullptr;
    // The field is still owned by the unique_ptr here, so returning early destroys it; release()
    // below gives it up only at the insertion.
    if (!field || !m_view || !element)
        return;
    m_view->mSelection.clear();
    // Its text is fitted when first drawn; centred by the size it will have, not the empty frame's.
    field->ExpandByText();
    // The exact comparison works because the placeholder is a whole number stored without
    // rounding. Both coordinates must match, so a field given a point stays there. In an element
    // 300 wide, a field 60 wide gets x = (300 - 60) / 2 = 120.
    if (field->GetOriginX() == kPlaceholder && field->GetOriginY() == kPlaceholder)
        field->SetOrigin((element->getDocumentSizeX() - field->GetSizeX()) / 2,
                         (element->getDocumentSizeY() - field->GetSizeY()) / 2);
    insertObject(field.release(), m_view->mSide, m_view->mEditBackgroundMode,
                 m_document->currentDesignElementIndex(), true);
}

// ---- steps named for the canvas's gestures

void ElementEditor::typedIntoNewText()
{
    // Names the step already under way instead of opening another, so the new text and the typing
    // into it can share one name.
    Step::nameUnderWay(undoManager(), "CREATE_OBJECT");
}

void ElementEditor::chooseDesignElement(int index)
{
    // The name is given here because selectDesignElement opens no step of its own; it also runs as
    // the inverse of other choices.
    const Step named(*this, "CHANGE_DESIGN_ELEMENT");
    selectDesignElement(index);
}
