// The undoable primitives every canvas command, mouse operation, inspector
// change and script goes through: one component, one property, its inverse
// registered.
// Setters register first and change afterwards, so undo calls the same
// primitive with the old value and that registers the redo.
#include "document/edit/ElementEditor.h"

#include "document/CCDDocument.h"
#include "document/edit/EditObserver.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDString.h"
#include "foundation/CDDText.h"
#include "foundation/CDDTextBlock.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTCounterField.h"
#include "kernel/components/CFTFileField.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTACoreDoc.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributedString.h"
#include "platform/text/FontManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "text/CCTextExtContainer.h"

#include <utility>

// ---- binding

ElementEditor::ElementEditor(EditObserver& observer) : m_observer(observer) {}

ElementEditor::~ElementEditor()
{
    // Undo steps call the editor: none may outlive it.
    if (sw::UndoManager* undo = undoManager())
        undo->removeAllActionsWithTarget(this);
}

void ElementEditor::setDocument(CCDDocument* document)
{
    m_document = document;
}

CCDDocument* ElementEditor::document() const
{
    return m_document;
}

void ElementEditor::setView(CFTCDView* view)
{
    m_view = view;
}

sw::UndoManager* ElementEditor::undoManager() const
{
    return m_document ? m_document->undoManager() : nullptr;
}

// ---- shared steps

void ElementEditor::registerInverse(std::function<void()> inverse)
{
    if (sw::UndoManager* undo = undoManager())
        undo->registerUndo(this, std::move(inverse));
}

void ElementEditor::refresh(const CFTComponent& c, int what)
{
    if (what & kD)
        m_observer.editNeedsDisplay();
    if (what & kI)
        m_observer.invalidateObject(&c);
    if (what & kS)
        m_observer.selectionChanged();
}

void ElementEditor::registerTextInverse(CFTComponent& c, std::function<void()> fallback)
{
    if (CDDTextBlock* block = c.GetTextBlock()) {
        // A linked text's frames share one storage: its runs are the text.
        const CDDString contents(block->getAttributedString());
        registerInverse([this, &c, contents] {
            registerTextInverse(c);
            if (CDDTextBlock* now = c.GetTextBlock())
                now->setAttributedString(contents);
            refresh(c, kI | kS);
        });
        return;
    }
    CDDText* text = c.GetTextData();
    if (!text) {
        if (fallback)
            registerInverse(std::move(fallback));
        return;
    }
    // The whole text, run by run, its default look and the frame it grew to: a
    // value read from the first run would flatten a mixed text on undo.
    const CDDString contents = text->getAttributedString();
    const CDDString look(sw::AttributedString(text->defText()));
    const QRectF bound = c.GetNSBoundRect();
    registerInverse([this, &c, contents, look, bound] {
        registerTextInverse(c);
        CDDText* now = c.GetTextData();
        now->setAttributedString(contents);
        now->setDefText(look);
        c.SetOrigin(bound.x(), bound.y());
        c.SetSize(bound.width(), bound.height());
        refresh(c, kI | kS);
    });
}

// ---- plain property setters

#define SW_SETTER(name, Type, read, write, what)                                                             \
    void ElementEditor::name(CFTComponent& c, Type value)                                                    \
    {                                                                                                        \
        registerInverse([this, &c, old = Type(c.read)] { name(c, old); });                                   \
        c.write;                                                                                             \
        refresh(c, what);                                                                                    \
    }

SW_SETTER(setFlipX, bool, IsFlipX(), setFlipX(value), kI)
SW_SETTER(setFlipY, bool, IsFlipY(), setFlipY(value), kI)
SW_SETTER(setShadow, bool, IsShadowed(), SetShadow(value), kI | kS)
SW_SETTER(setTileScale, float, GetTileScale(), SetTileScale(value), kI)
SW_SETTER(setDataPlacing, placingMode, GetDataPlacing(), SetDataPlacing(value), kI)
SW_SETTER(setFilled, bool, IsFilled(), SetFilled(value), kI | kS)
SW_SETTER(setStroked, bool, IsStroked(), SetStroked(value), kI | kS)
SW_SETTER(setMasked, bool, IsMasked(), SetMasked(value), kI | kS)
SW_SETTER(setLineWidth, double, GetStrokeWidth(), SetLineWidth(value), kI | kS)
SW_SETTER(setLineStyle, lineStyle, GetLineStyle(), SetLineStyle(value), kI | kS)
SW_SETTER(setOpacity, double, GetOpacity(), SetOpacity(float(value)), kI)
SW_SETTER(setSideCount, double, GetSideCount(), SetSideCount(value), kI | kS)
SW_SETTER(setCurveRadius, double, GetCurveRadius(), SetCurveRadius(value), kI | kS)
SW_SETTER(setShadowBlurRadius, double, GetShadowBlurRadius(), SetShadowBlurRadius(value), kD | kI | kS)
SW_SETTER(setImageReplaceableFlag, bool, isReplaceable(), setReplaceable(value), kI | kS)
SW_SETTER(setShowNamed, bool, IsShowNamed(), SetShowNamed(value), kI | kS)
SW_SETTER(setHaveBackColor, bool, GetHaveBackColor(), SetHaveBackColor(value), kI | kS)
SW_SETTER(setInsetMargin, double, GetInsetOffset(), SetInsetOffset(value), kI | kS)
SW_SETTER(setWrapType, textWrap, GetTextWrapType(), SetTextWrapType(value), kD)
SW_SETTER(setWrapInset, double, GetWrapInset(), SetWrapInset(value), kD)

#undef SW_SETTER

void ElementEditor::setShadowOffset(CFTComponent& c, const QSizeF& offset)
{
    registerInverse(
        [this, &c, old = QSizeF(c.GetShadowOffsetX(), c.GetShadowOffsetY())] { setShadowOffset(c, old); });
    c.SetShadowOffset(offset.width(), offset.height());
    refresh(c, kD | kI | kS);
}

void ElementEditor::setDefaultShadow(CFTComponent& c, bool on)
{
    // Undo brings back flag, offset, blur and colour; its redo is this call again.
    struct Shadow
    {
        bool on;
        double dx, dy, blur;
        CDDColor colour;
    };
    const Shadow old{c.IsShadowed(), c.GetShadowOffsetX(), c.GetShadowOffsetY(), c.GetShadowBlurRadius(),
                     *c.GetShadowColor()};
    registerInverse([this, &c, on, old] {
        registerInverse([this, &c, on] { setDefaultShadow(c, on); });
        c.SetShadow(old.on);
        c.SetShadowOffset(old.dx, old.dy);
        c.SetShadowBlurRadius(old.blur);
        c.SetShadowColor(&old.colour);
        refresh(c, kI | kS);
    });
    c.SetDefaultShadow(on);
    refresh(c, kI | kS);
}

void ElementEditor::setTile(CFTComponent& c, bool on)
{
    // The old placing itself, not a flag: a covering picture comes back covering.
    registerInverse([this, &c, old = c.GetDataPlacing()] { setDataPlacing(c, old); });
    c.SetDataPlacing(placingMode(on ? 1 : 0));
    refresh(c, kI | kS);
}

void ElementEditor::setAngle(CFTComponent& c, double angle)
{
    registerInverse([this, &c, old = c.GetAngle()] { setAngle(c, old); });
    m_observer.invalidateObject(&c);
    c.SetAngle(angle);
    m_observer.invalidateObject(&c);
}

// ---- fill and stroke rules

#define SW_FILLED_SETTER(name, Type, read, write)                                                            \
    void ElementEditor::name(CFTComponent& c, Type value)                                                    \
    {                                                                                                        \
        if (c.canFill() && !c.IsFilled())                                                                    \
            setFilled(c, true);                                                                              \
        registerInverse([this, &c, old = Type(c.read)] { name(c, old); });                                   \
        c.write;                                                                                             \
        refresh(c, kI | kS);                                                                                 \
    }

SW_FILLED_SETTER(setImageRotate, bool, IsImageRotate(), SetImageRotate(value))
SW_FILLED_SETTER(setFillingStyle, fillingMode, GetFillingStyle(), SetFillingStyle(value))
SW_FILLED_SETTER(setFillingType, fillType, GetFillingType(), SetFillingType(value))

#undef SW_FILLED_SETTER

void ElementEditor::setForeColor(CFTComponent& c, const QColor& colour)
{
    if (c.canStrok() && !c.IsStroked())
        setStroked(c, true);
    registerInverse([this, &c, old = c.GetStrokeColor()->toQColor()] { setForeColor(c, old); });
    const CDDColor value(colour);
    c.SetStrokeColor(&value);
    refresh(c, kI | kS);
}

void ElementEditor::setTextColor(CFTComponent& c, const QColor& colour)
{
    registerInverse([this, &c, old = c.GetTextColor()->toQColor()] { setTextColor(c, old); });
    const CDDColor value(colour);
    c.SetTextColor(&value);
    refresh(c, kI | kS);
}

void ElementEditor::setBackColor(CFTComponent& c, const QColor& colour)
{
    if (c.canFill() && !c.IsFilled())
        setFilled(c, true);
    registerInverse([this, &c, old = c.GetFillColor()->toQColor()] { setBackColor(c, old); });
    const CDDColor value(colour);
    c.SetFillColor(&value);
    refresh(c, kI | kS);
}

// ---- text

void ElementEditor::setFont(CFTComponent& c, const sw::FontManager* converter)
{
    registerTextInverse(c);
    c.SetFont(converter);
    refresh(c, kI);
}

void ElementEditor::setFontAttr(CFTComponent& c, const sw::TextAttributes& attributes)
{
    registerTextInverse(c);
    c.SetFontAttr(&attributes);
    refresh(c, kI);
}

void ElementEditor::setFontSize(CFTComponent& c, float size)
{
    const auto font = c.GetFont(nullptr);
    registerTextInverse(c, [this, &c, old = font ? float(font->pointSize()) : size] { setFontSize(c, old); });
    c.SetFontSize(&sw::FontManager::sharedFontManager(), size);
    refresh(c, kI | kS);
}

void ElementEditor::changeFontSize(CFTComponent& c, float delta)
{
    registerTextInverse(c, [this, &c, delta] { changeFontSize(c, -delta); });
    c.ChangeFontSize(&sw::FontManager::sharedFontManager(), delta);
    refresh(c, kI | kS);
}

void ElementEditor::setAlignment(CFTComponent& c, textAlignment alignment)
{
    // The text's runs first, then the component's own alignment: undo runs them backwards.
    registerTextInverse(c);
    registerInverse([this, &c, old = c.GetAlignment()] { setAlignment(c, old); });
    c.SetAlignment(alignment);
    refresh(c, kI | kS);
}

#define SW_TEXT_SETTER(name, Type, read, write)                                                              \
    void ElementEditor::name(CFTComponent& c, Type value)                                                    \
    {                                                                                                        \
        registerTextInverse(c, [this, &c, old = Type(c.read)] { name(c, old); });                            \
        c.write;                                                                                             \
        refresh(c, kI | kS);                                                                                 \
    }

SW_TEXT_SETTER(setList, listType, GetListType(), SetListType(value))
SW_TEXT_SETTER(setSpacingCharacter, float, GetSpacingCharacter(), SetSpacingCharacter(value))
SW_TEXT_SETTER(setSpacingLine, float, GetSpacingLine(), SetSpacingLine(value))
SW_TEXT_SETTER(setSpacingBeforeParagraph, float, GetSpacingBeforeParagraph(),
               SetSpacingBeforeParagraph(value))
SW_TEXT_SETTER(setSpacingAfterParagraph, float, GetSpacingAfterParagraph(), SetSpacingAfterParagraph(value))

#undef SW_TEXT_SETTER

#define SW_TEXT_SWITCH(name, call, inverse)                                                                  \
    void ElementEditor::name(CFTComponent& c)                                                                \
    {                                                                                                        \
        registerTextInverse(c, [this, &c] { inverse(c); });                                                  \
        c.call;                                                                                              \
        refresh(c, kI);                                                                                      \
    }

SW_TEXT_SWITCH(raiseBaselineForObject, raiseBaseline(), lowerBaselineForObject)
SW_TEXT_SWITCH(lowerBaselineForObject, lowerBaseline(), raiseBaselineForObject)
SW_TEXT_SWITCH(loosenKerningForObject, loosenKerning(), tightenKerningForObject)
SW_TEXT_SWITCH(tightenKerningForObject, tightenKerning(), loosenKerningForObject)
SW_TEXT_SWITCH(hyphenationForObject, SetHyphenation(true), hyphenationForObject)
SW_TEXT_SWITCH(outlineForObject, outline(), outlineForObject)
SW_TEXT_SWITCH(underlineForObject, underline(), underlineForObject)

#undef SW_TEXT_SWITCH

void ElementEditor::setRightCircleTextDirection(CFTComponent& c, bool on)
{
    auto* circle = c.getClassID() == ComponentClass::kCircleText ? static_cast<CFTACircleText*>(&c) : nullptr;
    if (!circle)
        return;
    registerInverse(
        [this, &c, old = circle->GetRightTextDirection()] { setRightCircleTextDirection(c, old); });
    circle->SetRightTextDirection(on);
    refresh(c, kI | kS);
}

void ElementEditor::setAttrString(CFTComponent& c, const CDDString& text)
{
    registerTextInverse(c);
    c.SetString(text);
    refresh(c, kI);
}

void ElementEditor::setStringForTextBox(CFTComponent& c, const CDDString& text)
{
    if (m_document)
        m_document->updateDocView();
    registerTextInverse(c);
    c.SetString(text);
    refresh(c, kI);
}

void ElementEditor::setAtributedStringForCircleText(CFTComponent& c, const CDDString& text)
{
    auto* circle = c.getClassID() == ComponentClass::kCircleText ? static_cast<CFTACircleText*>(&c) : nullptr;
    if (!circle)
        return;
    if (m_document)
        m_document->updateDocView();
    registerTextInverse(c);
    circle->SetAttributedString(text);
    refresh(c, kI);
}

// ---- counter and file fields

namespace {

CFTCounterField* counterOf(CFTComponent& c)
{
    const int id = c.getClassID();
    return id == 14 || id == 15 ? static_cast<CFTCounterField*>(&c) : nullptr;
}

CFTFileField* fileFieldOf(CFTComponent& c)
{
    return c.getClassID() == 15 ? static_cast<CFTFileField*>(&c) : nullptr;
}

} // namespace

#define SW_FIELD_SETTER(name, Type, field, read, write, relabel)                                             \
    void ElementEditor::name(CFTComponent& c, Type value)                                                    \
    {                                                                                                        \
        auto* f = field(c);                                                                                  \
        if (!f)                                                                                              \
            return;                                                                                          \
        registerInverse([this, &c, old = Type(f->read)] { name(c, old); });                                  \
        f->write;                                                                                            \
        if (relabel)                                                                                         \
            f->ChangeLabel();                                                                                \
        refresh(c, kI | kS);                                                                                 \
    }

SW_FIELD_SETTER(setCounterStartNumber, int, counterOf, startNumber(), setStartNumber(value), true)
SW_FIELD_SETTER(setCounterIncrement, int, counterOf, increment(), setIncrement(value), true)
SW_FIELD_SETTER(setCounterNumberOfDigits, int, counterOf, digitsCount(), setDigitsCount(value), false)
SW_FIELD_SETTER(setCounterLeadingZeros, bool, counterOf, leadingZeros(), setLeadingZeros(value), false)
SW_FIELD_SETTER(setFileCountFields, int, fileFieldOf, fieldsCount(), setFieldsCount(value), true)
SW_FIELD_SETTER(setFileNumberField, int, fileFieldOf, fieldNumber(), setFieldNumber(value), true)
SW_FIELD_SETTER(setDelimeter, QString, fileFieldOf, delimiter().string(), setDelimiter(CDDString(value)),
                false)

#undef SW_FIELD_SETTER

void ElementEditor::setFileFieldFileName(CFTComponent& c, const QString& path)
{
    CFTFileField* field = fileFieldOf(c);
    if (!field)
        return;
    registerInverse([this, &c, old = field->fileName().string()] { setFileFieldFileName(c, old); });
    field->SetFile(CDDString(path));
    refresh(c, kI | kS);
}

void ElementEditor::setDataFormat(CFTComponent& c, const QString& format)
{
    registerInverse([this, &c, old = c.GetDataFormat().string()] { setDataFormat(c, old); });
    c.SetDataFormat(CDDString(format));
    if (CFTACoreDoc* element = m_view ? m_view->currentElement() : nullptr)
        element->validateObjectsValue();
    refresh(c, kI | kS);
}

// ---- geometry

void ElementEditor::moveComponentDxDy(CFTComponent& c, double dx, double dy)
{
    registerInverse([this, &c, dx, dy] { moveComponentDxDy(c, -dx, -dy); });
    c.Move(dx, dy, m_view);
    refresh(c, kI);
}

void ElementEditor::setObjectBound(CFTComponent& c, const QRectF& bound)
{
    registerInverse([this, &c, old = c.GetNSBoundRect()] { setObjectBound(c, old); });
    if (c.isEditing())
        m_observer.endEditText();
    c.SetOrigin(bound.x(), bound.y());
    c.SetSize(bound.width(), bound.height());
    // Applying the alignment again lays a text out for its new frame.
    c.SetAlignment(c.GetAlignment());
    refresh(c, kI | kS);
}

void ElementEditor::setObjectForGroupBound(CFTComponent* frame, CFTComponent* group, const QRectF& bound)
{
    auto* block = frame && frame->getClassID() == 17 ? static_cast<CFTTextBlock*>(frame) : nullptr;
    if (!block)
        return;
    registerInverse(
        [this, frame, group, old = frame->GetNSBoundRect()] { setObjectForGroupBound(frame, group, old); });
    if (frame->isEditing() || (group && group->isEditing()))
        m_observer.endEditText();
    frame->SetOrigin(bound.x(), bound.y());
    frame->SetSize(bound.width(), bound.height());
    refresh(*frame, kI | kS);
    if (CCTextExtContainer* container = block->textBlock().getContainer())
        container->setSize(bound.size());
    m_observer.editNeedsDisplay();
}

void ElementEditor::replaceBasicShape(CFTComponent& c, compType type)
{
    // Same values: their inverses bring them back after the type's undo.
    setSideCount(c, c.GetSideCount());
    setCurveRadius(c, c.GetCurveRadius());
    registerInverse([this, &c, old = c.getType()] { replaceBasicShape(c, old); });
    c.setType(type);
    refresh(c, kI | kS);
}

void ElementEditor::moveSelectedByPoint(const QPointF& delta)
{
    if (!m_view || m_view->mSelection.empty())
        return;
    const std::vector<CFTComponent*> selection = m_view->mSelection;
    for (CFTComponent* c : selection) {
        if (c->getClassID() == ComponentClass::kLinkedText) {
            // A linked text moves its selected frames (all without one): each comes back by itself.
            const auto* text = static_cast<const CFTTextExt*>(c);
            std::vector<CFTComponent*> frames(text->getSelectedBlocks().begin(),
                                              text->getSelectedBlocks().end());
            if (frames.empty())
                text->getTextBlocks(frames);
            for (CFTComponent* frame : frames)
                registerInverse([this, frame, c, old = frame->GetNSBoundRect()] {
                    setObjectForGroupBound(frame, c, old);
                });
        } else {
            registerInverse([this, c, old = c->GetNSBoundRect()] { setObjectBound(*c, old); });
        }
        if (c->isEditing())
            m_observer.endEditText();
        c->Move(delta.x(), delta.y(), m_view);
        m_observer.invalidateObject(c);
    }
    nameStep("MOVE_OBJECT");
}

void ElementEditor::setSourceRect(CFTComponent& c, const QRectF& rect, bool clear)
{
    auto* picture = dynamic_cast<CFTPicture*>(&c);
    if (!picture)
        return;
    registerInverse([this, &c] { m_observer.invalidateObject(&c); });
    registerInverse([this, &c, old = c.GetNSBoundRect()] { setObjectBound(c, old); });
    const QRectF old(picture->getSrcRectX(), picture->getSrcRectY(), picture->getSrcRectWidth(),
                     picture->getSrcRectHeight());
    registerInverse([this, &c, old, had = picture->hasSrcRect()] { setSourceRect(c, old, !had); });
    if (clear)
        picture->clearSrcRect();
    else
        picture->setSrcRect(rect.x(), rect.y(), rect.width(), rect.height());
}

// ---- z-order

void ElementEditor::moveObjectTo(CFTComponent* c, int side, bool back, unsigned index, int position)
{
    if (!m_view)
        return;
    const int old = m_view->GetComponentPosition(c, side, back, index);
    m_view->MoveComponentTo(side, back, c, index, position);
    registerInverse([this, c, side, back, index, old] { moveObjectTo(c, side, back, index, old); });
    m_observer.invalidateObject(c);
}

void ElementEditor::reorderObject(CFTComponent* c, int side, bool back, unsigned index,
                                  void (CFTACoreView::*step)(int, bool, CFTComponent*, unsigned))
{
    if (!m_view)
        return;
    // The old place itself: sending back then undoing must not leave a middle
    // component in front of all others.
    const int old = m_view->GetComponentPosition(c, side, back, index);
    (m_view->*step)(side, back, c, index);
    registerInverse([this, c, side, back, index, old] { moveObjectTo(c, side, back, index, old); });
    m_observer.invalidateObject(c);
}

void ElementEditor::sendToBack(CFTComponent* c, int side, bool back, unsigned index)
{
    reorderObject(c, side, back, index, &CFTACoreView::SendToBack);
}

void ElementEditor::sendToFront(CFTComponent* c, int side, bool back, unsigned index)
{
    reorderObject(c, side, back, index, &CFTACoreView::SendToFront);
}

void ElementEditor::stepToBack(CFTComponent* c, int side, bool back, unsigned index)
{
    reorderObject(c, side, back, index, &CFTACoreView::StepToBack);
}

void ElementEditor::stepToFront(CFTComponent* c, int side, bool back, unsigned index)
{
    reorderObject(c, side, back, index, &CFTACoreView::StepToFront);
}

// ---- insertion and removal

void ElementEditor::insertObject(CFTComponent* c, int side, bool back, unsigned index, bool select)
{
    insertObjectAt(c, side, back, index, -1, select);
}

void ElementEditor::insertObjectAt(CFTComponent* c, int side, bool back, unsigned index, int position,
                                   bool select)
{
    if (!m_view || !c)
        return;
    registerInverse([this, c, side, back, index] { deleteObject(c, side, back, true, index); });
    if (position < 0)
        m_view->InsertComponent(c, side, back, index, select);
    else
        m_view->InsertComponentAt(c, side, back, index, position, select);
    if (c->getClassID() == ComponentClass::kLinkedText) {
        auto* text = static_cast<CFTTextExt*>(c);
        m_view->select(text);
        // Back into its chain, with the containers it had when it was removed.
        if (text->hasPrevTextExt() || text->hasNextTextExt()) {
            text->replaceContainersSet(text->savedContainers());
            if (CFTTextExt* previous = text->getPrevTextExt())
                previous->setNextTextExt(text);
            if (CFTTextExt* next = text->getNextTextExt())
                next->setPrevTextExt(text);
        }
        text->selectAll();
    }
    refresh(*c, kI | kS);
}

void ElementEditor::removeFrame(CFTComponent* frame, CFTComponent* group)
{
    registerInverse([this, frame, group] { insertObjectForGroup(frame, group); });
    group->removeBlock(frame);
}

void ElementEditor::insertObjectForGroup(CFTComponent* frame, CFTComponent* group)
{
    // Redo removes exactly this frame: the frames selected by then may be others, or none.
    registerInverse([this, frame, group] {
        m_observer.endEditText();
        removeFrame(frame, group);
        refresh(*group, kD | kS);
    });
    group->restoreBlock(frame);
    refresh(*group, kD | kS);
}

bool ElementEditor::createTextBlockForGroup(CFTComponent* group, int mode)
{
    auto* text = group && group->getType() == kCompLinkedText ? dynamic_cast<CFTTextExt*>(group) : nullptr;
    if (!text || text->pushTextBlockWithUndo(mode) < 0)
        return false;
    registerInverse([this, text, mode] { undoCreateTextBlockForGroup(text, mode); });
    m_observer.editNeedsDisplay();
    return true;
}

void ElementEditor::undoCreateTextBlockForGroup(CFTComponent* group, int mode)
{
    auto* text = dynamic_cast<CFTTextExt*>(group);
    if (!text || text->blockCount() < 2)
        return;
    CFTTextBlock* frame = text->getBlockAtPos(mode == 0 ? text->blockCount() - 1 : 0);
    m_observer.invalidateObject(text);
    if (!text->removeBlock(frame))
        return;
    registerInverse([this, text, frame, mode] {
        if (!text->restoreBlock(frame))
            return;
        registerInverse([this, text, mode] { undoCreateTextBlockForGroup(text, mode); });
        m_observer.invalidateObject(text);
    });
    m_observer.invalidateObject(text);
}

void ElementEditor::deleteObject(CFTComponent* c, int side, bool back, bool deselect, unsigned index,
                                 bool withSubComponents)
{
    if (!m_view || !c)
        return;
    c->onDelete();
    const std::vector<CFTComponent*> frames = c->deleteSubComponents();
    if (!frames.empty() && withSubComponents) {
        // Only the selected frames of a linked text go; the text stays.
        m_observer.endEditText();
        for (CFTComponent* frame : frames)
            removeFrame(frame, c);
        refresh(*c, kI | kS | kD);
        return;
    }
    if (c->getClassID() == ComponentClass::kLinkedText) {
        auto* text = static_cast<CFTTextExt*>(c);
        m_observer.endEditText();
        CFTTextExt* previous = text->getPrevTextExt();
        CFTTextExt* next = text->getNextTextExt();
        if (previous)
            previous->setNextTextExt(next);
        if (next)
            next->setPrevTextExt(previous);
        if (previous || next) {
            const std::vector<CFTTextBlock*> selected = text->getSelectedBlocks();
            for (CFTTextBlock* frame : selected)
                text->removeBlockFromLayoutManager(frame);
        }
    }
    m_observer.endEditText();
    const int position = m_view->GetComponentPosition(c, side, back, index);
    registerInverse([this, c, side, back, index, position, selected = m_view->isSelected(c)] {
        insertObjectAt(c, side, back, index, position, selected);
    });
    m_view->DeleteComponent(c, side, back, index, deselect);
    refresh(*c, kI | kS | kD);
}

void ElementEditor::insertTextualObject(CFTComponent* c)
{
    if (m_view && m_document)
        insertObject(c, m_view->mSide, m_view->mEditBackgroundMode, m_document->currentDesignElementIndex(),
                     true);
}
