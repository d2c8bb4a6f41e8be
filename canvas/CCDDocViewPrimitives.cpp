// The undoable primitives every canvas command, mouse operation and inspector
// change goes through: one component, one property, its inverse registered.
// Setters register first and change afterwards, so undo calls the same
// primitive with the old value and that registers the redo.
#include "canvas/CCDDocView.h"

#include "document/CCDDocument.h"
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

// ---- shared steps

void CCDDocView::registerInverse(std::function<void()> inverse)
{
    if (sw::UndoManager* undo = undoManager())
        undo->registerUndo(this, std::move(inverse));
}

void CCDDocView::refresh(const CFTComponent* c, int what)
{
    if (what & kD)
        update();
    if (what & kI)
        invalidateObject(c);
    if (what & kS)
        selectionChanged();
}

void CCDDocView::registerTextInverse(CFTComponent* c, std::function<void()> fallback)
{
    if (CDDTextBlock* block = c->GetTextBlock()) {
        // A linked text's frames share one storage: its runs are the text.
        const CDDString contents(block->getAttributedString());
        registerInverse([this, c, contents] {
            registerTextInverse(c, {});
            if (CDDTextBlock* now = c->GetTextBlock())
                now->setAttributedString(contents);
            refresh(c, kI | kS);
        });
        return;
    }
    CDDText* text = c->GetTextData();
    if (!text) {
        if (fallback)
            registerInverse(std::move(fallback));
        return;
    }
    // The whole text, run by run, its default look and the frame it grew to: a
    // value read from the first run would flatten a mixed text on undo.
    const CDDString contents = text->getAttributedString();
    const CDDString look(sw::AttributedString(text->defText()));
    const QRectF bound = c->GetNSBoundRect();
    registerInverse([this, c, contents, look, bound] {
        registerTextInverse(c, {});
        CDDText* now = c->GetTextData();
        now->setAttributedString(contents);
        now->setDefText(look);
        c->SetOrigin(bound.x(), bound.y());
        c->SetSize(bound.width(), bound.height());
        refresh(c, kI | kS);
    });
}

// ---- plain property setters

#define SW_SETTER(name, Type, read, write, what)                                                             \
    void CCDDocView::name(Type value, CFTComponent* c)                                                       \
    {                                                                                                        \
        registerInverse([this, c, old = Type(c->read)] { name(old, c); });                                   \
        c->write;                                                                                            \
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

void CCDDocView::setShadowOffset(const QSizeF& offset, CFTComponent* c)
{
    registerInverse(
        [this, c, old = QSizeF(c->GetShadowOffsetX(), c->GetShadowOffsetY())] { setShadowOffset(old, c); });
    c->SetShadowOffset(offset.width(), offset.height());
    refresh(c, kD | kI | kS);
}

void CCDDocView::setDefaultShadow(bool on, CFTComponent* c)
{
    // Undo brings back flag, offset, blur and colour; its redo is this call again.
    struct Shadow
    {
        bool on;
        double dx, dy, blur;
        CDDColor colour;
    };
    const Shadow old{c->IsShadowed(), c->GetShadowOffsetX(), c->GetShadowOffsetY(), c->GetShadowBlurRadius(),
                     *c->GetShadowColor()};
    registerInverse([this, c, on, old] {
        registerInverse([this, c, on] { setDefaultShadow(on, c); });
        c->SetShadow(old.on);
        c->SetShadowOffset(old.dx, old.dy);
        c->SetShadowBlurRadius(old.blur);
        c->SetShadowColor(&old.colour);
        refresh(c, kI | kS);
    });
    c->SetDefaultShadow(on);
    refresh(c, kI | kS);
}

void CCDDocView::setTile(bool on, CFTComponent* c)
{
    // The old placing itself, not a flag: a covering picture comes back covering.
    registerInverse([this, c, old = c->GetDataPlacing()] { setDataPlacing(old, c); });
    c->SetDataPlacing(placingMode(on ? 1 : 0));
    refresh(c, kI | kS);
}

void CCDDocView::setAngle(double angle, CFTComponent* c)
{
    registerInverse([this, c, old = c->GetAngle()] { setAngle(old, c); });
    invalidateObject(c);
    c->SetAngle(angle);
    invalidateObject(c);
}

// ---- fill and stroke rules

#define SW_FILLED_SETTER(name, Type, read, write)                                                            \
    void CCDDocView::name(Type value, CFTComponent* c)                                                       \
    {                                                                                                        \
        if (c->canFill() && !c->IsFilled())                                                                  \
            setFilled(true, c);                                                                              \
        registerInverse([this, c, old = Type(c->read)] { name(old, c); });                                   \
        c->write;                                                                                            \
        refresh(c, kI | kS);                                                                                 \
    }

SW_FILLED_SETTER(setImageRotate, bool, IsImageRotate(), SetImageRotate(value))
SW_FILLED_SETTER(setFillingStyle, fillingMode, GetFillingStyle(), SetFillingStyle(value))
SW_FILLED_SETTER(setFillingType, fillType, GetFillingType(), SetFillingType(value))

#undef SW_FILLED_SETTER

void CCDDocView::setForeColor(const QColor& colour, CFTComponent* c)
{
    if (c->canStrok() && !c->IsStroked())
        setStroked(true, c);
    registerInverse([this, c, old = c->GetStrokeColor()->toQColor()] { setForeColor(old, c); });
    const CDDColor value(colour);
    c->SetStrokeColor(&value);
    refresh(c, kI | kS);
}

void CCDDocView::setTextColor(const QColor& colour, CFTComponent* c)
{
    registerInverse([this, c, old = c->GetTextColor()->toQColor()] { setTextColor(old, c); });
    const CDDColor value(colour);
    c->SetTextColor(&value);
    refresh(c, kI | kS);
}

void CCDDocView::setBackColor(const QColor& colour, CFTComponent* c)
{
    if (c->canFill() && !c->IsFilled())
        setFilled(true, c);
    registerInverse([this, c, old = c->GetFillColor()->toQColor()] { setBackColor(old, c); });
    const CDDColor value(colour);
    c->SetFillColor(&value);
    refresh(c, kI | kS);
}

// ---- text

void CCDDocView::setFont(const sw::FontManager* converter, CFTComponent* c)
{
    registerTextInverse(c, {});
    c->SetFont(converter);
    refresh(c, kI);
}

void CCDDocView::setFontAttr(const sw::TextAttributes& attributes, CFTComponent* c)
{
    registerTextInverse(c, {});
    c->SetFontAttr(&attributes);
    refresh(c, kI);
}

void CCDDocView::setFontSize(float size, CFTComponent* c)
{
    const auto font = c->GetFont(nullptr);
    registerTextInverse(c, [this, c, old = font ? float(font->pointSize()) : size] { setFontSize(old, c); });
    c->SetFontSize(&sw::FontManager::sharedFontManager(), size);
    refresh(c, kI | kS);
}

void CCDDocView::changeFontSize(float delta, CFTComponent* c)
{
    registerTextInverse(c, [this, c, delta] { changeFontSize(-delta, c); });
    c->ChangeFontSize(&sw::FontManager::sharedFontManager(), delta);
    refresh(c, kI | kS);
}

void CCDDocView::setAlignment(textAlignment alignment, CFTComponent* c)
{
    // The text's runs first, then the component's own alignment: undo runs them backwards.
    registerTextInverse(c, {});
    registerInverse([this, c, old = c->GetAlignment()] { setAlignment(old, c); });
    c->SetAlignment(alignment);
    refresh(c, kI | kS);
}

#define SW_TEXT_SETTER(name, Type, read, write)                                                              \
    void CCDDocView::name(Type value, CFTComponent* c)                                                       \
    {                                                                                                        \
        registerTextInverse(c, [this, c, old = Type(c->read)] { name(old, c); });                            \
        c->write;                                                                                            \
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
    void CCDDocView::name(CFTComponent* c)                                                                   \
    {                                                                                                        \
        registerTextInverse(c, [this, c] { inverse(c); });                                                   \
        c->call;                                                                                             \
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

void CCDDocView::setRightCircleTextDirection(bool on, CFTComponent* c)
{
    auto* circle = c->getClassID() == ComponentClass::kCircleText ? static_cast<CFTACircleText*>(c) : nullptr;
    if (!circle)
        return;
    registerInverse(
        [this, c, old = circle->GetRightTextDirection()] { setRightCircleTextDirection(old, c); });
    circle->SetRightTextDirection(on);
    refresh(c, kI | kS);
}

void CCDDocView::setAttrString(const CDDString& text, CFTComponent* c)
{
    registerTextInverse(c, {});
    c->SetString(text);
    refresh(c, kI);
}

void CCDDocView::setStringForTextBox(const CDDString& text, CFTComponent* c)
{
    if (m_Document)
        m_Document->updateDocView();
    registerTextInverse(c, {});
    c->SetString(text);
    refresh(c, kI);
}

void CCDDocView::setAtributedStringForCircleText(const CDDString& text, CFTComponent* c)
{
    auto* circle = c->getClassID() == ComponentClass::kCircleText ? static_cast<CFTACircleText*>(c) : nullptr;
    if (!circle)
        return;
    if (m_Document)
        m_Document->updateDocView();
    registerTextInverse(c, {});
    circle->SetAttributedString(text);
    refresh(c, kI);
}

// ---- counter and file fields

namespace {

CFTCounterField* counterOf(CFTComponent* c)
{
    const int id = c ? c->getClassID() : 0;
    return id == 14 || id == 15 ? static_cast<CFTCounterField*>(c) : nullptr;
}

CFTFileField* fileFieldOf(CFTComponent* c)
{
    return c && c->getClassID() == 15 ? static_cast<CFTFileField*>(c) : nullptr;
}

} // namespace

#define SW_FIELD_SETTER(name, Type, field, read, write, relabel)                                             \
    void CCDDocView::name(Type value, CFTComponent* c)                                                       \
    {                                                                                                        \
        auto* f = field(c);                                                                                  \
        if (!f)                                                                                              \
            return;                                                                                          \
        registerInverse([this, c, old = Type(f->read)] { name(old, c); });                                   \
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

void CCDDocView::setFileFieldFileName(const QString& path, CFTComponent* c)
{
    CFTFileField* field = fileFieldOf(c);
    if (!field)
        return;
    registerInverse([this, c, old = field->fileName().string()] { setFileFieldFileName(old, c); });
    field->SetFile(CDDString(path));
    refresh(c, kI | kS);
}

void CCDDocView::setDataFormat(const QString& format, CFTComponent* c)
{
    registerInverse([this, c, old = c->GetDataFormat().string()] { setDataFormat(old, c); });
    c->SetDataFormat(CDDString(format));
    if (CFTACoreDoc* element = m_ftView ? m_ftView->currentElement() : nullptr)
        element->validateObjectsValue();
    refresh(c, kI | kS);
}

// ---- geometry

void CCDDocView::moveComponentDxDy(double dx, double dy, CFTComponent* c)
{
    registerInverse([this, c, dx, dy] { moveComponentDxDy(-dx, -dy, c); });
    c->Move(dx, dy, m_ftView.get());
    refresh(c, kI);
}

void CCDDocView::setObjectBound(CFTComponent* c, const QRectF& bound)
{
    registerInverse([this, c, old = c->GetNSBoundRect()] { setObjectBound(c, old); });
    if (c->isEditing())
        endEditText();
    c->SetOrigin(bound.x(), bound.y());
    c->SetSize(bound.width(), bound.height());
    // Applying the alignment again lays a text out for its new frame.
    c->SetAlignment(c->GetAlignment());
    refresh(c, kI | kS);
}

void CCDDocView::setObjectForGroupBound(CFTComponent* frame, CFTComponent* group, const QRectF& bound)
{
    auto* block = frame && frame->getClassID() == 17 ? static_cast<CFTTextBlock*>(frame) : nullptr;
    if (!block)
        return;
    registerInverse(
        [this, frame, group, old = frame->GetNSBoundRect()] { setObjectForGroupBound(frame, group, old); });
    if (frame->isEditing() || (group && group->isEditing()))
        endEditText();
    frame->SetOrigin(bound.x(), bound.y());
    frame->SetSize(bound.width(), bound.height());
    refresh(frame, kI | kS);
    if (CCTextExtContainer* container = block->textBlock().getContainer())
        container->setSize(bound.size());
    update();
}

void CCDDocView::replaceBasicShape(compType type, CFTComponent* c)
{
    // Same values: their inverses bring them back after the type's undo.
    setSideCount(c->GetSideCount(), c);
    setCurveRadius(c->GetCurveRadius(), c);
    registerInverse([this, c, old = c->getType()] { replaceBasicShape(old, c); });
    c->setType(type);
    refresh(c, kI | kS);
}

void CCDDocView::moveSelectedByPoint(const QPointF& delta)
{
    if (!m_ftView || m_ftView->mSelection.empty())
        return;
    const std::vector<CFTComponent*> selection = m_ftView->mSelection;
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
            registerInverse([this, c, old = c->GetNSBoundRect()] { setObjectBound(c, old); });
        }
        if (c->isEditing())
            endEditText();
        c->Move(delta.x(), delta.y(), m_ftView.get());
        invalidateObject(c);
    }
    if (sw::UndoManager* undo = undoManager())
        undo->setActionName(swTr("MOVE_OBJECT"));
}

void CCDDocView::setSourceRect(const QRectF& rect, bool clear, CFTComponent* c)
{
    auto* picture = dynamic_cast<CFTPicture*>(c);
    if (!picture)
        return;
    registerInverse([this, c] { invalidateObject(c); });
    registerInverse([this, c, old = c->GetNSBoundRect()] { setObjectBound(c, old); });
    const QRectF old(picture->getSrcRectX(), picture->getSrcRectY(), picture->getSrcRectWidth(),
                     picture->getSrcRectHeight());
    registerInverse([this, c, old, had = picture->hasSrcRect()] { setSourceRect(old, !had, c); });
    if (clear)
        picture->clearSrcRect();
    else
        picture->setSrcRect(rect.x(), rect.y(), rect.width(), rect.height());
}

// ---- z-order

void CCDDocView::moveObjectTo(CFTComponent* c, int side, bool back, unsigned index, int position)
{
    if (!m_ftView)
        return;
    const int old = m_ftView->GetComponentPosition(c, side, back, index);
    m_ftView->MoveComponentTo(side, back, c, index, position);
    registerInverse([this, c, side, back, index, old] { moveObjectTo(c, side, back, index, old); });
    invalidateObject(c);
}

void CCDDocView::reorderObject(CFTComponent* c, int side, bool back, unsigned index,
                               void (CFTACoreView::*step)(int, bool, CFTComponent*, unsigned))
{
    if (!m_ftView)
        return;
    // The old place itself: sending back then undoing must not leave a middle
    // component in front of all others.
    const int old = m_ftView->GetComponentPosition(c, side, back, index);
    (m_ftView.get()->*step)(side, back, c, index);
    registerInverse([this, c, side, back, index, old] { moveObjectTo(c, side, back, index, old); });
    invalidateObject(c);
}

void CCDDocView::sendToBack(CFTComponent* c, int side, bool back, unsigned index)
{
    reorderObject(c, side, back, index, &CFTACoreView::SendToBack);
}

void CCDDocView::sendToFront(CFTComponent* c, int side, bool back, unsigned index)
{
    reorderObject(c, side, back, index, &CFTACoreView::SendToFront);
}

void CCDDocView::stepToBack(CFTComponent* c, int side, bool back, unsigned index)
{
    reorderObject(c, side, back, index, &CFTACoreView::StepToBack);
}

void CCDDocView::stepToFront(CFTComponent* c, int side, bool back, unsigned index)
{
    reorderObject(c, side, back, index, &CFTACoreView::StepToFront);
}

// ---- insertion and removal

void CCDDocView::insertObject(CFTComponent* c, int side, bool back, unsigned index, bool select)
{
    insertObjectAt(c, side, back, index, -1, select);
}

void CCDDocView::insertObjectAt(CFTComponent* c, int side, bool back, unsigned index, int position,
                                bool select)
{
    if (!m_ftView || !c)
        return;
    registerInverse([this, c, side, back, index] { deleteObject(c, side, back, true, index); });
    if (position < 0)
        m_ftView->InsertComponent(c, side, back, index, select);
    else
        m_ftView->InsertComponentAt(c, side, back, index, position, select);
    if (c->getClassID() == ComponentClass::kLinkedText) {
        auto* text = static_cast<CFTTextExt*>(c);
        m_ftView->select(text);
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
    refresh(c, kI | kS);
}

void CCDDocView::removeFrame(CFTComponent* frame, CFTComponent* group)
{
    registerInverse([this, frame, group] { insertObjectForGroup(frame, group); });
    group->removeBlock(frame);
}

void CCDDocView::insertObjectForGroup(CFTComponent* frame, CFTComponent* group)
{
    // Redo removes exactly this frame: the frames selected by then may be others, or none.
    registerInverse([this, frame, group] {
        endEditText();
        removeFrame(frame, group);
        refresh(group, kD | kS);
    });
    group->restoreBlock(frame);
    refresh(group, kD | kS);
}

bool CCDDocView::createTextBlockForGroup(CFTComponent* group, int mode)
{
    auto* text = group && group->getType() == kCompLinkedText ? dynamic_cast<CFTTextExt*>(group) : nullptr;
    if (!text || text->pushTextBlockWithUndo(mode) < 0)
        return false;
    registerInverse([this, text, mode] { undoCreateTextBlockForGroup(text, mode); });
    update();
    return true;
}

void CCDDocView::undoCreateTextBlockForGroup(CFTComponent* group, int mode)
{
    auto* text = dynamic_cast<CFTTextExt*>(group);
    if (!text || text->blockCount() < 2)
        return;
    CFTTextBlock* frame = text->getBlockAtPos(mode == 0 ? text->blockCount() - 1 : 0);
    invalidateObject(text);
    if (!text->removeBlock(frame))
        return;
    registerInverse([this, text, frame, mode] {
        if (!text->restoreBlock(frame))
            return;
        registerInverse([this, text, mode] { undoCreateTextBlockForGroup(text, mode); });
        invalidateObject(text);
    });
    invalidateObject(text);
}

void CCDDocView::deleteObject(CFTComponent* c, int side, bool back, bool deselect, unsigned index,
                              bool withSubComponents)
{
    if (!m_ftView || !c)
        return;
    c->onDelete();
    const std::vector<CFTComponent*> frames = c->deleteSubComponents();
    if (!frames.empty() && withSubComponents) {
        // Only the selected frames of a linked text go; the text stays.
        endEditText();
        for (CFTComponent* frame : frames)
            removeFrame(frame, c);
        refresh(c, kI | kS | kD);
        return;
    }
    if (c->getClassID() == ComponentClass::kLinkedText) {
        auto* text = static_cast<CFTTextExt*>(c);
        endEditText();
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
    endEditText();
    const int position = m_ftView->GetComponentPosition(c, side, back, index);
    registerInverse([this, c, side, back, index, position, selected = m_ftView->isSelected(c)] {
        insertObjectAt(c, side, back, index, position, selected);
    });
    m_ftView->DeleteComponent(c, side, back, index, deselect);
    refresh(c, kI | kS | kD);
}

void CCDDocView::insertTextualObject(CFTComponent* c)
{
    if (m_ftView && m_Document)
        insertObject(c, m_ftView->mSide, m_ftView->mEditBackgroundMode,
                     m_Document->currentDesignElementIndex(), true);
}
