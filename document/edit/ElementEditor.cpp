// The undoable primitives every canvas command, mouse operation, inspector
// change and script goes through: one component, one property, its inverse
// registered.
// Setters register first and change afterwards. A property's undo gives back
// the state its row read and registers the redo, which gives back the state
// the undo found.
#include "document/edit/ElementEditor.h"

#include "document/CCDDocument.h"
#include "document/edit/EditObserver.h"
#include "document/edit/ElementProperties.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDString.h"
#include "foundation/CDDText.h"
#include "foundation/CDDTextBlock.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTDefComponentText.h"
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

// The undo manager is reached through the document, so a document still set here must be alive
// when the editor goes.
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
    // Without a document the edit still takes effect, but no step is kept. A registration made
    // while an undo runs becomes the redo, which is why the inverses below register again before
    // they change anything.
    if (sw::UndoManager* undo = undoManager())
        undo->registerUndo(this, std::move(inverse));
}

QRectF ElementEditor::frameOf(const CFTComponent& c)
{
    return QRectF(c.GetOriginX(), c.GetOriginY(), c.GetSizeX(), c.GetSizeY());
}

// Reads the place at once, so it must be called before the move. The component is captured by
// address and has to stay alive as long as the step does.
void ElementEditor::registerPlaceInverse(CFTComponent& c, std::function<void()> redo)
{
    struct Place
    {
        CFTComponent* component;
        double x, y, angle;
    };
    // A linked text's own origin stands for its selected frames: the frames themselves are its place.
    std::vector<CFTComponent*> parts{&c};
    if (c.getClassID() == ComponentClass::kLinkedText) {
        parts.clear();
        static_cast<const CFTTextExt&>(c).getTextBlocks(parts);
    }
    std::vector<Place> places;
    for (CFTComponent* part : parts)
        places.push_back({part, part->GetOriginX(), part->GetOriginY(), part->GetAngle()});
    // The redo is the original command called again: it reads the place anew and registers its own
    // inverse when it runs.
    registerInverse([this, &c, redo = std::move(redo), places = std::move(places)] {
        registerInverse(redo);
        // Asked for before and after the change, so that both the area left and the area taken are
        // drawn again.
        m_observer.invalidateObject(&c);
        for (const Place& place : places) {
            place.component->SetAngle(place.angle);
            place.component->SetOrigin(place.x, place.y);
        }
        m_observer.invalidateObject(&c);
    });
}

void ElementEditor::refresh(const CFTComponent& c, int what)
{
    // The flags combine: kD draws the whole element, kI only the component's area, and kS tells
    // the panels.
    if (what & kD)
        m_observer.editNeedsDisplay();
    if (what & kI)
        m_observer.invalidateObject(&c);
    if (what & kS)
        m_observer.selectionChanged();
}

// ---- a text's state: its runs, its default look and the frame it grew to

struct ElementEditor::TextState
{
    bool linked = false; // a linked text's frames share one storage: its runs are the text
    CDDString contents;
    // The default attributes of a text that is not linked; a linked one leaves this and the bound
    // empty, and giveBackText does not read them for it.
    CDDString look;
    QRectF bound;
};

std::optional<ElementEditor::TextState> ElementEditor::readText(CFTComponent& c)
{
    // The block is tried first, so a component that has one is treated as linked. No block and no
    // text data means there is no text to save.
    if (CDDTextBlock* block = c.GetTextBlock())
        return TextState{true, CDDString(block->getAttributedString()), {}, {}};
    const CDDText* text = c.GetTextData();
    if (!text)
        return std::nullopt;
    // The whole text, run by run: a value read from the first run would flatten a mixed text.
    return TextState{false, text->getAttributedString(), CDDString(sw::AttributedString(text->defText())),
                     frameOf(c)};
}

void ElementEditor::giveBackText(CFTComponent& c, const TextState& state)
{
    if (state.linked) {
        if (CDDTextBlock* block = c.GetTextBlock())
            block->setAttributedString(state.contents);
        return;
    }
    CDDText* text = c.GetTextData();
    if (!text)
        return;
    text->setAttributedString(state.contents);
    text->setDefText(state.look);
    // The frame goes last: whatever size the text took on from its runs, it ends with the recorded
    // one.
    c.SetOrigin(state.bound.x(), state.bound.y());
    c.SetSize(state.bound.width(), state.bound.height());
}

void ElementEditor::registerTextInverse(CFTComponent& c, std::function<void()> fallback)
{
    // The fallback serves only a component without readable text and is dropped otherwise. With
    // neither a text nor a fallback, no step is registered.
    std::optional<TextState> state = readText(c);
    if (!state) {
        if (fallback)
            registerInverse(std::move(fallback));
        return;
    }
    // Saves the state it is about to replace, then gives back its own. After a change from A to B,
    // undo records B and restores A, and redo records A and restores B.
    registerInverse([this, &c, state = std::move(*state)] {
        registerTextInverse(c);
        giveBackText(c, state);
        refresh(c, kI | kS);
    });
}

// ---- default styles

void ElementEditor::restyleDefault(DefaultStyle style, const std::function<void(CFTComponent&)>& change)
{
    // The element shown in the view comes first; the document's is used only when there is no view
    // or the view shows none.
    CFTACoreDoc* element = m_view ? m_view->currentElement() : nullptr;
    if (!element && m_document)
        element = m_document->ftDocument();
    if (!element)
        return;
    // No inverse is registered: a step the user undoes keeps what he chose for the next component.
    change(style == DefaultStyle::kText ? static_cast<CFTComponent&>(*element->getDefaultText())
                                        : *element->getDefaultBox());
}

// ---- the property table

// What a row's write changes, as read before it.
struct ElementEditor::PropertyState
{
    // The old value, or for a relative row the step that leads back.
    QVariant value;
    // Filled only for rows that keep the stroke; an empty one leaves the stroke alone on
    // restoring.
    std::optional<bool> stroked;
    // Filled only for rows that touch the text, and empty also when the component has none.
    std::optional<TextState> text;
};

// The step is used by relative rows alone; for the others the component is read, so this must run
// before the write.
ElementEditor::PropertyState ElementEditor::saveProperty(const PropertyRow& row, CFTComponent& c,
                                                         const QVariant& step)
{
    PropertyState state;
    state.value = row.rules & PropertyRow::kRelative ? step : row.read(c);
    if (row.rules & PropertyRow::kKeepsStroke)
        state.stroked = c.IsOutlineSwitchedOn();
    if (row.rules & PropertyRow::kText)
        state.text = readText(c);
    return state;
}

void ElementEditor::registerRestore(const PropertyRow& row, CFTComponent& c, PropertyState state)
{
    // Captures the row's id and looks the row up again when the step runs.
    registerInverse([this, id = row.id, &c, state = std::move(state)] { restoreProperty(id, c, state); });
}

// Serves undo and redo alike. On a relative row, a set of 2 saves -2; undo registers 2 and writes
// -2, and redo then registers -2 and writes 2.
void ElementEditor::restoreProperty(Property id, CFTComponent& c, const PropertyState& state)
{
    const PropertyRow& row = ElementProperties::row(id);
    const bool relative = row.rules & PropertyRow::kRelative;
    // Redo gives back the state undo found; a step is taken again.
    registerRestore(row, c, saveProperty(row, c, relative ? QVariant(-state.value.toFloat()) : QVariant()));
    if (row.refresh & PropertyRow::kInvalidateBefore)
        m_observer.invalidateObject(&c);
    // A value that lives in the runs comes back with them, so its own write is skipped when a text
    // was saved.
    if (!state.text || !(row.rules & PropertyRow::kInText)) {
        // A step's state is the step back.
        if (row.restore && !relative)
            row.restore(c, state.value);
        else
            row.write(c, state.value);
    }
    // Follows the value, so that the write does not have the last word on the stroke.
    if (state.stroked)
        c.SetStroked(*state.stroked);
    // Last: the runs as they were, whatever the value's write did to them.
    if (state.text)
        giveBackText(c, *state.text);
    afterWrite(row, c);
}

void ElementEditor::afterWrite(const PropertyRow& row, CFTComponent& c)
{
    // Validation comes before the refresh, so the panels are told only once the values have
    // settled.
    if (row.rules & PropertyRow::kRevalidate)
        if (CFTACoreDoc* element = m_view ? m_view->currentElement() : nullptr)
            element->validateObjectsValue();
    // The mask drops the row's other flags, such as kInvalidateBefore, which is acted on before
    // the write.
    refresh(c, row.refresh & (kI | kS | kD));
}

// The one way in for the typed setters. The checks come before the registration, so a refused
// change leaves no undo step behind.
void ElementEditor::set(Property id, CFTComponent& c, const QVariant& value)
{
    const PropertyRow& row = ElementProperties::row(id);
    if (row.accepts && !row.accepts(c))
        return;
    if (row.rules & PropertyRow::kNeedsValue && !value.value<QColor>().isValid())
        return;
    // The fill is switched on through a step of its own, registered before the value's. Undo runs
    // backwards, so the value goes back first and the fill is switched off after it. The stroke
    // below works the same way.
    if (row.rules & PropertyRow::kFillFirst && c.canFill() && !c.IsFilled())
        set(Property::kFilled, c, true);
    if (row.rules & PropertyRow::kStrokeFirst && c.canStrok() && !c.IsStroked())
        set(Property::kStroked, c, true);
    // The negated number matters only to relative rows; for a colour or a string it is meaningless
    // and saveProperty ignores it.
    registerRestore(row, c, saveProperty(row, c, QVariant(-value.toFloat())));
    // Asked for while the component still covers its old area; afterwards only the new one could
    // be named.
    if (row.refresh & PropertyRow::kInvalidateBefore)
        m_observer.invalidateObject(&c);
    row.write(c, value);
    afterWrite(row, c);
}

// ---- the typed setters: each a row of the table

// The value as the row reads it: enumerations as ints.
#define SW_SETTER(name, Param, id, boxed)                                                                    \
    void ElementEditor::name(CFTComponent& c, Param value)                                                   \
    {                                                                                                        \
        set(Property::id, c, boxed);                                                                         \
    }

SW_SETTER(setFlipX, bool, kFlipX, QVariant::fromValue(value))
SW_SETTER(setFlipY, bool, kFlipY, QVariant::fromValue(value))
SW_SETTER(setFilled, bool, kFilled, QVariant::fromValue(value))
SW_SETTER(setMasked, bool, kMasked, QVariant::fromValue(value))
SW_SETTER(setAngle, double, kAngle, QVariant::fromValue(value))
SW_SETTER(setSideCount, double, kSideCount, QVariant::fromValue(value))
SW_SETTER(setCurveRadius, double, kCurveRadius, QVariant::fromValue(value))
SW_SETTER(setFillingType, fillType, kFillingType, int(value))
SW_SETTER(setFontSize, float, kFontSize, QVariant::fromValue(value))
SW_SETTER(changeFontSize, float, kChangeFontSize, QVariant::fromValue(value))
SW_SETTER(setAlignment, textAlignment, kAlignment, int(value))
SW_SETTER(setForeColor, const QColor&, kForeColor, QVariant::fromValue(value))
SW_SETTER(setTextColor, const QColor&, kTextColor, QVariant::fromValue(value))
SW_SETTER(setBackColor, const QColor&, kBackColor, QVariant::fromValue(value))
SW_SETTER(setDataFormat, const QString&, kDataFormat, QVariant::fromValue(value))

#undef SW_SETTER

// ---- text

void ElementEditor::setFont(CFTComponent& c, const sw::FontManager* converter)
{
    // The whole text is saved, since no single old font could bring back a text of mixed runs.
    registerTextInverse(c);
    c.SetFont(converter);
    // The panels are not told here; the undo of a text does tell them.
    refresh(c, kI);
}

void ElementEditor::setFontAttr(CFTComponent& c, const sw::TextAttributes& attributes)
{
    registerTextInverse(c);
    c.SetFontAttr(&attributes);
    refresh(c, kI);
}

// The named inverse is only the fallback for a component without readable text: raising is then
// undone by lowering, through the public method so that it registers its own redo. With a text,
// the saved runs come back instead, which is exact even where two opposite steps do not cancel
// out.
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

void ElementEditor::setAttrString(CFTComponent& c, const CDDString& text)
{
    registerTextInverse(c);
    c.SetString(text);
    refresh(c, kI);
}

void ElementEditor::setStringForTextBox(CFTComponent& c, const CDDString& text)
{
    // Stays ahead of the registration, so that anything this update changes in the text belongs to
    // the state undo returns to.
    if (m_document)
        m_document->updateDocView();
    registerTextInverse(c);
    // A simple text given runs keeps them: SetString would give it all its first run's look.
    auto* simple = text.attributedString() ? dynamic_cast<CFTAText*>(&c) : nullptr;
    // Strings without runs, and components of other classes, take the general call.
    if (simple)
        simple->SetAttributedString(text);
    else
        c.SetString(text);
    refresh(c, kI);
}

void ElementEditor::setAtributedStringForCircleText(CFTComponent& c, const CDDString& text)
{
    // The class id is what makes the cast valid. Any other component is left alone, without an
    // undo step.
    auto* circle = c.getClassID() == ComponentClass::kCircleText ? static_cast<CFTACircleText*>(&c) : nullptr;
    if (!circle)
        return;
    if (m_document)
        m_document->updateDocView();
    registerTextInverse(c);
    circle->SetAttributedString(text);
    refresh(c, kI);
}

// ---- geometry

void ElementEditor::moveComponentDxDy(CFTComponent& c, double dx, double dy)
{
    // The recorded place is restored instead of moving by the opposite distance, which would leave
    // rounding behind: in doubles, 0.1 + 0.2 - 0.2 gives 0.10000000000000003. Only the redo moves
    // by the distance again.
    registerPlaceInverse(c, [this, &c, dx, dy] { moveComponentDxDy(c, dx, dy); });
    c.Move(dx, dy, m_view);
    refresh(c, kI);
}

void ElementEditor::setObjectBound(CFTComponent& c, const QRectF& bound)
{
    // The old frame is read as the step is built, before anything changes. Going from width 100 to
    // 150 registers 100; undo calls this method with it and so registers 150 for the redo.
    registerInverse([this, &c, old = frameOf(c)] { setObjectBound(c, old); });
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
    // Takes text frames only. The group may be null: it is asked only whether a text edit is going
    // on in it.
    auto* block = frame && frame->getClassID() == ComponentClass::kTextFrame
                      ? static_cast<CFTTextBlock*>(frame)
                      : nullptr;
    if (!block)
        return;
    registerInverse(
        [this, frame, group, old = frameOf(*frame)] { setObjectForGroupBound(frame, group, old); });
    if (frame->isEditing() || (group && group->isEditing()))
        m_observer.endEditText();
    frame->SetOrigin(bound.x(), bound.y());
    frame->SetSize(bound.width(), bound.height());
    refresh(*frame, kI | kS);
    // The container has to follow the frame, or the lines would go on breaking at the old width. A
    // frame without a container has nothing to resize.
    if (CCTextExtContainer* container = block->textBlock().getContainer())
        container->setSize(bound.size());
    // The text may flow differently through its other frames, which lie outside this one's area.
    m_observer.editNeedsDisplay();
}

void ElementEditor::replaceBasicShape(CFTComponent& c, compType type)
{
    // Same values: their inverses bring them back after the type's undo.
    setSideCount(c, c.GetSideCount());
    setCurveRadius(c, c.GetCurveRadius());
    // Registered last, so undone first: the type returns before the radius and the side count are
    // set on it. That call registers all three again for the redo.
    registerInverse([this, &c, old = c.getType()] { replaceBasicShape(c, old); });
    c.setType(type);
    refresh(c, kI | kS);
}

void ElementEditor::moveSelectedByPoint(const QPointF& delta)
{
    // Lives until the method returns, so every registration in the loop falls within it.
    const Step named(*this, "MOVE_OBJECT");
    if (!m_view || m_view->mSelection.empty())
        return;
    // A copy, because the calls in the loop may change the view's selection while it is walked.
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
                registerInverse(
                    [this, frame, c, old = frameOf(*frame)] { setObjectForGroupBound(frame, c, old); });
        } else {
            // The frame is read before the move, so the undo puts back both place and size instead
            // of moving by the opposite distance.
            registerInverse([this, c, old = frameOf(*c)] { setObjectBound(*c, old); });
        }
        if (c->isEditing())
            m_observer.endEditText();
        c->Move(delta.x(), delta.y(), m_view);
        m_observer.invalidateObject(c);
    }
}

// Registers three steps that undo in reverse: the source rectangle first, then the frame, and the
// redraw last, when both are back. Components other than pictures are ignored.
void ElementEditor::setSourceRect(CFTComponent& c, const QRectF& rect, bool clear)
{
    auto* picture = dynamic_cast<CFTPicture*>(&c);
    if (!picture)
        return;
    registerInverse([this, &c] { m_observer.invalidateObject(&c); });
    registerInverse([this, &c, old = frameOf(c)] { setObjectBound(c, old); });
    const QRectF old(picture->getSrcRectX(), picture->getSrcRectY(), picture->getSrcRectWidth(),
                     picture->getSrcRectHeight());
    // A picture that had no source rectangle goes back to having none: had is false, so the step
    // passes true for clear and the old numbers are not used.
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
    // Read before the move, since it is the target of the undo. A move from position 3 to 0
    // registers a move to 3, which registers 0 for the redo when it runs.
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
    // The redo goes by position as well: it returns the component to the place it held when undone
    // and does not repeat the named command.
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
    // A negative position means none was given, and the view chooses the place.
    insertObjectAt(c, side, back, index, -1, select);
}

void ElementEditor::insertObjectAt(CFTComponent* c, int side, bool back, unsigned index, int position,
                                   bool select)
{
    if (!m_view || !c)
        return;
    // The step keeps the component itself, not a copy: the same object leaves and comes back, so
    // other steps that point to it still reach it.
    registerInverse([this, c, side, back, index] { deleteObject(c, side, back, true, index); });
    if (position < 0)
        m_view->InsertComponent(c, side, back, index, select);
    else
        m_view->InsertComponentAt(c, side, back, index, position, select);
    if (c->getClassID() == ComponentClass::kLinkedText) {
        auto* text = static_cast<CFTTextExt*>(c);
        // A linked text is selected whatever the select argument says.
        m_view->select(text);
        // Back into its chain, with the containers it had when it was removed.
        if (text->hasPrevTextExt() || text->hasNextTextExt()) {
            text->replaceContainersSet(text->savedContainers());
            // In a chain A, B, C, deleting B joins A to C but sets nothing on B, which still names
            // both. Here A and C are pointed back at B.
            if (CFTTextExt* previous = text->getPrevTextExt())
                previous->setNextTextExt(text);
            if (CFTTextExt* next = text->getNextTextExt())
                next->setPrevTextExt(text);
        }
        text->selectAll();
    }
    refresh(*c, kI | kS);
}

// Does not refresh, so that a caller removing several frames can do it once after the last.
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
        // Registers the insertion again, so undo and redo can alternate any number of times on the
        // same frame.
        removeFrame(frame, group);
        refresh(*group, kD | kS);
    });
    group->restoreBlock(frame);
    refresh(*group, kD | kS);
}

bool ElementEditor::createTextBlockForGroup(CFTComponent* group, int mode)
{
    // A null group or a component of another type gives false, with nothing changed.
    auto* text = group && group->getType() == kCompLinkedText ? dynamic_cast<CFTTextExt*>(group) : nullptr;
    // A negative result means no frame was added, so there is nothing to undo or draw.
    if (!text || text->pushTextBlockWithUndo(mode) < 0)
        return false;
    registerInverse([this, text, mode] { undoCreateTextBlockForGroup(text, mode); });
    m_observer.editNeedsDisplay();
    return true;
}

void ElementEditor::undoCreateTextBlockForGroup(CFTComponent* group, int mode)
{
    auto* text = dynamic_cast<CFTTextExt*>(group);
    // A text keeps at least one frame: with a single one left, nothing is removed and no redo is
    // registered.
    if (!text || text->blockCount() < 2)
        return;
    // The frame is found by its end of the list: of three frames, mode 0 takes index 2 and any
    // other mode index 0. This counts on later changes to the list having been undone first.
    CFTTextBlock* frame = text->getBlockAtPos(mode == 0 ? text->blockCount() - 1 : 0);
    m_observer.invalidateObject(text);
    if (!text->removeBlock(frame))
        return;
    // The redo restores this very frame and does not create another, so steps that point to it
    // keep their meaning. Its own undo is registered only once the frame is back.
    registerInverse([this, text, frame, mode] {
        if (!text->restoreBlock(frame))
            return;
        registerInverse([this, text, mode] { undoCreateTextBlockForGroup(text, mode); });
        m_observer.invalidateObject(text);
    });
    m_observer.invalidateObject(text);
}

// Does one of two things: with selected frames to take out, it removes those and leaves the text
// in the view; otherwise it removes the whole component.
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
        // Each frame gets its own step, so undo puts back the last one removed first.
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
        // Closes the gap in the chain. The text's own links are left as they are, because
        // insertObjectAt needs them to find its neighbours again.
        if (previous)
            previous->setNextTextExt(next);
        if (next)
            next->setPrevTextExt(previous);
        if (previous || next) {
            // A copy of the list, since removing a frame may change the selection being walked.
            const std::vector<CFTTextBlock*> selected = text->getSelectedBlocks();
            for (CFTTextBlock* frame : selected)
                text->removeBlockFromLayoutManager(frame);
        }
    }
    m_observer.endEditText();
    // Place and selection have to be read while the view still holds the component; the undo needs
    // both.
    const int position = m_view->GetComponentPosition(c, side, back, index);
    registerInverse([this, c, side, back, index, position, selected = m_view->isSelected(c)] {
        insertObjectAt(c, side, back, index, position, selected);
    });
    m_view->DeleteComponent(c, side, back, index, deselect);
    // The component is used after it has left the view, here and by the undo step, so
    // DeleteComponent must leave the object alive.
    refresh(*c, kI | kS | kD);
}

void ElementEditor::insertTextualObject(CFTComponent* c)
{
    // Inserts, selected, on the side and layer being edited of the current design element. Without
    // a view or a document nothing is inserted.
    if (m_view && m_document)
        insertObject(c, m_view->mSide, m_view->mEditBackgroundMode, m_document->currentDesignElementIndex(),
                     true);
}
