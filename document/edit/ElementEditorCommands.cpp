// Commands over the selection: one primitive per selected component, then the
// step's name. The canvas's selectors, scripts and tests call these alike, so
// Edit > Undo shows the same name whoever asked. Each walks a copy of the
// selection: a refresh may change the kernel view's own list.
#include "document/edit/ElementEditor.h"

#include "base/DocumentTypes.h"
#include "document/CCDDocument.h"
#include "document/edit/EditObserver.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDString.h"
#include "foundation/CDDTextBlock.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributedString.h"
#include "platform/text/FontManager.h"
#include "text/TabStops.h"

#include <algorithm>
#include <cmath>

namespace {

// Carries out commands on the selection and builds new components. Text styles and z-order pick a
// primitive and an undo key from a table, while colours and fonts also restyle the default looks
// before they touch the selected components. New shapes, texts and duplicates are sized and placed
// first, then go through insertObject with the old selection cleared. Where a command opens its
// own Step, that object names the undo step at the end of the scope, so an outer command can
// rename what an inner one did.
constexpr int kShapeSquashedRectangle = 23;

enum class ColourKind { Text, Line, Fill };

// Decides which of a component's colours a single colour command means. Types not listed count as
// Fill, so a new text or line type has to be added here or its background would be coloured.
ColourKind colourKind(const CFTComponent* component)
{
    switch (component->getType()) {
    case kCompText:
    case kCompAddressText:
    case kCompLinkedText:
    case kCompSmartField:
        return ColourKind::Text;
    case kCompLine:
    case kCompHorizontalLine:
    case kCompVerticalLine:
    case kCompLeftDiagonalLine:
    case kCompRightDiagonalLine:
        return ColourKind::Line;
    default:
        return ColourKind::Fill;
    }
}

} // namespace

// Without a view the result is empty, so loops over it simply do nothing.
std::vector<CFTComponent*> ElementEditor::selectionCopy() const
{
    return m_view ? m_view->mSelection : std::vector<CFTComponent*>();
}

// The step opens before the loop, so its change count is taken ahead of the first edit; an empty
// selection leaves the undo name untouched.
void ElementEditor::forEachSelected(void (ElementEditor::*primitive)(CFTComponent&), const char* key)
{
    const Step named(*this, key);
    for (CFTComponent* c : selectionCopy())
        (this->*primitive)(*c);
}

// ---- text styles

void ElementEditor::styleSelection(TextStyle style)
{
    struct Row
    {
        void (ElementEditor::*primitive)(CFTComponent&);
        const char* key;
    };
    // The style's numeric value is the index, so the rows must stay in the order of the TextStyle
    // enumerators.
    static constexpr Row kRows[] = {
        {&ElementEditor::underlineForObject, "UNDERLINE"},
        {&ElementEditor::outlineForObject, "OUTLINE"},
        {&ElementEditor::hyphenationForObject, "HYPHENATION"},
        {&ElementEditor::tightenKerningForObject, "TIGHTEN_KERNING"},
        {&ElementEditor::loosenKerningForObject, "LOOSEN_KERNING"},
        {&ElementEditor::lowerBaselineForObject, "LOWER_BASELINE"},
        {&ElementEditor::raiseBaselineForObject, "RAISE_BASELINE"},
    };
    const Row& row = kRows[int(style)];
    forEachSelected(row.primitive, row.key);
}

// ---- z-order

void ElementEditor::reorderSelection(Order order)
{
    using Move = void (ElementEditor::*)(CFTComponent*, int, bool, unsigned);
    // A higher position lies nearer the front. With frontFirst the walk starts at the highest
    // selected position, and blockwise marks the one-place steps, which need the stop check below.
    struct Row
    {
        Move primitive;
        bool frontFirst;
        bool blockwise;
        const char* key;
    };
    // Moved to the front, the back-most goes first, so the others land above it in order.
    static constexpr Row kRows[] = {
        {&ElementEditor::stepToFront, true, true, "STEP_FRONT"},
        {&ElementEditor::stepToBack, false, true, "STEP_BACK"},
        {&ElementEditor::sendToFront, false, false, "SEND_FRONT"},
        {&ElementEditor::sendToBack, true, false, "SEND_BACK"},
    };
    // The order's numeric value is the index, so the rows must follow the Order enumerators.
    const Row& row = kRows[int(order)];
    const Step named(*this, row.key);
    if (!m_view || !m_document || m_view->mSelection.empty())
        return;
    const int side = m_view->mSide;
    const bool back = m_view->mEditBackgroundMode;
    const unsigned index = m_document->currentDesignElementIndex();
    // By depth, so that the selection keeps its order: in selection order two
    // neighbours would swap and stay where they were.
    std::vector<std::pair<int, CFTComponent*>> byDepth;
    for (CFTComponent* c : selectionCopy()) {
        // A negative position means the component was not found in this list; it is left out of
        // the move.
        const int position = m_view->GetComponentPosition(c, side, back, index);
        if (position >= 0)
            byDepth.emplace_back(position, c);
    }
    std::sort(byDepth.begin(), byDepth.end());
    if (row.frontFirst)
        std::reverse(byDepth.begin(), byDepth.end());
    // A step stops at a selected neighbour that could not move: the block stays whole.
    const int size = int(m_view->GetCurrentComponents().size());
    // Starts just past the end the block moves towards: size at the front, -1 at the back. Of five
    // components with 3 and 4 selected, a step to the front finds 4 blocked by 5, and then 3
    // blocked by 4, so neither moves. With 2 and 3 selected, 3 goes to 4 and 2 follows to 3.
    int stop = row.frontFirst ? size : -1;
    for (const auto& [position, c] : byDepth) {
        if (row.blockwise) {
            const int target = row.frontFirst ? position + 1 : position - 1;
            if (target == stop) {
                // This component stays, so its own place becomes the limit for the next one.
                stop = position;
                continue;
            }
            stop = target;
        }
        (this->*row.primitive)(c, side, back, index);
    }
}

// ---- shadows, lists, flags, flips

void ElementEditor::setShadowOfSelection(bool on)
{
    editComponents(selectionCopy(), Property::kShadow, on);
    m_observer.selectionChanged();
}

void ElementEditor::setDefaultShadowOfSelection()
{
    editComponents(selectionCopy(), Property::kDefaultShadow, true);
}

void ElementEditor::setListOfSelection(listType type)
{
    editComponents(selectionCopy(), Property::kList, int(type));
}

// The first selected component decides for all: if it is replaceable, the flag is cleared on the
// whole selection, so a mixed selection ends up uniform.
void ElementEditor::flipReplaceableFlagOfSelection()
{
    const std::vector<CFTComponent*> selection = selectionCopy();
    if (selection.empty())
        return;
    editComponents(selection, Property::kImageReplaceableFlag, !selection.front()->isReplaceable());
    m_observer.selectionChanged();
}

void ElementEditor::flipTileOfSelection()
{
    const std::vector<CFTComponent*> selection = selectionCopy();
    if (selection.empty())
        return;
    // Tiling goes on unless the first component is already tiled, and the others take the same
    // value whatever they had.
    editComponents(selection, Property::kTile, selection.front()->GetDataPlacing() != kPlacingTiled);
    m_observer.selectionChanged();
}

void ElementEditor::flipSelection(bool on, bool vertical)
{
    const Step named(*this, "SET_FLIP");
    const std::vector<CFTComponent*> selection = selectionCopy();
    // In smart selection mode the whole list goes to one call; otherwise each component is flipped
    // by a call of its own.
    if (m_view && m_view->isSmartSelectionMode())
        vertical ? setFlipYForObjects(selection, on) : setFlipXForObjects(selection, on);
    else
        for (CFTComponent* c : selection)
            vertical ? setFlipY(*c, on) : setFlipX(*c, on);
}

// ---- removal, copies, new components

void ElementEditor::deleteSelection()
{
    const Step named(*this, "DELETE_OBJECT");
    if (!m_view || !m_document || m_view->mSelection.empty())
        return;
    const unsigned index = m_document->currentDesignElementIndex();
    // Side, background mode and element index say which list each component is taken from.
    for (CFTComponent* c : selectionCopy())
        deleteObject(c, m_view->mSide, m_view->mEditBackgroundMode, true, index);
    m_observer.selectionChanged();
}

// The outer step closes after the one inside deleteSelection, so the name ends as CUT_OBJECT and
// not DELETE_OBJECT.
void ElementEditor::cutSelection()
{
    const Step named(*this, "CUT_OBJECT");
    deleteSelection();
}

void ElementEditor::insertDuplicates(const std::vector<CFTComponent*>& copies, double offset)
{
    const Step named(*this, "DUPLICATE_OBJECT");
    if (!m_view || !m_document)
        return;
    // Emptied first, so that the insertions below leave just the copies selected. The list passed
    // in must therefore not be the view's own mSelection, which would be empty before the loop
    // began.
    m_view->mSelection.clear();
    const unsigned index = m_document->currentDesignElementIndex();
    for (CFTComponent* c : copies) {
        // Moved directly, before insertion, so the offset is already part of what is inserted.
        c->Move(offset, offset, m_view);
        insertObject(c, m_view->mSide, m_view->mEditBackgroundMode, index, true);
    }
}

void ElementEditor::createTextAtMiddleHalf(bool circle)
{
    const Step named(*this, "CREATE_OBJECT");
    const CFTCDDocument* element = m_document ? m_document->ftDocument() : nullptr;
    if (!element || !m_view)
        return;
    const double w = element->getDocumentSizeX(m_view->mSide), h = element->getDocumentSizeY(m_view->mSide);
    // A quarter in from the left and top and half of each side: an element of 120 by 120 gets a
    // text of 60 by 60 at 30, 30. The cast gives both branches one common pointer type.
    CFTComponent* made =
        circle ? static_cast<CFTComponent*>(m_view->CreateCircleTextWithBounds(w / 4, h / 4, w / 2, h / 2))
               : m_view->CreateTextExtBoxWithBounds(w / 4, h / 4, w / 2, h / 2);
    if (!made)
        return;
    // Made straight into the current list; taken out again so that the insertion
    // registers its undo, selects it and tells the inspector.
    m_view->EreaseComponent(made, true);
    m_view->mSelection.clear();
    insertObject(made, m_view->mSide, m_view->mEditBackgroundMode, m_document->currentDesignElementIndex(),
                 true);
}

QSizeF ElementEditor::shapeSize(int type) const
{
    const CFTCDDocument* element = m_document ? m_document->ftDocument() : nullptr;
    if (!element || !m_view)
        return QSizeF();
    const double w = element->getDocumentSizeX(m_view->mSide), h = element->getDocumentSizeY(m_view->mSide);
    // Four to three, taken from the height alone: a height of 90 gives 40 by 30. Linked texts take
    // three quarters of both sides, and the remaining types get a square of a third of the height,
    // here 30 by 30.
    if (type == kShapeSquashedRectangle)
        return QSizeF(h / 3 + h / 9, h / 3);
    if (type == kCompLinkedText)
        return QSizeF(0.75 * w, 0.75 * h);
    return QSizeF(h / 3, h / 3);
}

QSizeF ElementEditor::imageSize(const QSizeF& size) const
{
    const CFTCDDocument* element = m_document ? m_document->ftDocument() : nullptr;
    // The check for positive sides also protects the division by the height below.
    if (!element || !m_view || size.width() <= 0 || size.height() <= 0)
        return size;
    const double w = element->getDocumentSizeX(m_view->mSide), h = element->getDocumentSizeY(m_view->mSide);
    // The test compares areas, not sides, so a long thin picture is kept as it is even if it is
    // wider than the element: 1000 by 10 passes on 120 by 120.
    if (size.width() * size.height() <= w * h)
        return size;
    // Half the element's area, in the picture's proportions.
    const double ratio = size.width() / size.height();
    // From ratio * height * height = half the area. A picture of 400 by 100 on an element of 100
    // by 200 has ratio 4, so the height is sqrt(10000 / 4) = 50 and the width 200.
    const double height = std::sqrt(w * h * 0.5 / ratio);
    return QSizeF(ratio * height, height);
}

// The point is the centre of the new component: 30 by 30 at 60, 60 starts at 45, 45. Callers must
// have checked the view and the document, which are used here without a test.
void ElementEditor::placeNewComponent(CFTComponent* c, const QSizeF& size, const QPointF& point)
{
    c->SetOrigin(point.x() - size.width() / 2, point.y() - size.height() / 2);
    c->SetSize(size.width(), size.height());
    m_view->mSelection.clear();
    insertObject(c, m_view->mSide, m_view->mEditBackgroundMode, m_document->currentDesignElementIndex(),
                 true);
}

CFTComponent* ElementEditor::insertBasicShape(compType type, const QPointF& point)
{
    CFTCDDocument* element = m_document ? m_document->ftDocument() : nullptr;
    if (!element || !m_view)
        return nullptr;
    // The 1 by 1 box is only provisional; placeNewComponent sets the real place and size.
    auto* shape = new CFTFilledBasicShape(0, 0, 1, 1, element->getDefaultBox());
    shape->setType(type);
    placeNewComponent(shape, shapeSize(type), point);
    return shape;
}

void ElementEditor::replaceBasicShapeOfSelection(compType type)
{
    // Not const, unlike the other steps, because the key changes if the command turns into an
    // insertion.
    Step named(*this, "CHANGE_IMAGE");
    bool replaced = false;
    for (CFTComponent* c : selectionCopy()) {
        if (c->canSetShape()) {
            replaceBasicShape(*c, type);
            replaced = true;
        }
    }
    // When nothing selected can take a shape, a new one goes to the element's centre. The step is
    // renamed only if a shape was really made.
    if (!replaced && insertBasicShape(type, elementCentre()))
        named.name("INSERT_OBJECT");
}

// ---- colours

void ElementEditor::colourSelection(Well well, const QColor& colour)
{
    // Indexed by the numeric value of the well, so the order must match the Well enumerators.
    static constexpr Property kWells[] = {Property::kTextColor, Property::kForeColor, Property::kBackColor,
                                          Property::kShadowColor};
    if (!m_view || !colour.isValid())
        return;
    // Components made later take the colour (no default has a shadow).
    const CDDColor value(colour);
    if (well == Well::kText)
        restyleDefault(DefaultStyle::kText, [&](CFTComponent& look) { look.SetTextColor(&value); });
    // Stroke and fill go to both default looks, whereas the text colour above concerns the text
    // default alone. All this happens even with nothing selected.
    for (const DefaultStyle style : {DefaultStyle::kText, DefaultStyle::kBox}) {
        if (well == Well::kFore)
            restyleDefault(style, [&](CFTComponent& look) { look.SetStrokeColor(&value); });
        if (well == Well::kBack)
            restyleDefault(style, [&](CFTComponent& look) { look.SetFillColor(&value); });
    }
    editComponents(selectionCopy(), kWells[int(well)], colour);
}

void ElementEditor::colourByKind(CFTComponent& c, const QColor& colour)
{
    switch (colourKind(&c)) {
    case ColourKind::Text:
        setTextColor(c, colour);
        break;
    case ColourKind::Line:
        setForeColor(c, colour);
        break;
    case ColourKind::Fill:
        setBackColor(c, colour);
        break;
    }
}

void ElementEditor::colourSelectionByKind(const QColor& colour, ColourTargets& targets)
{
    const Step named(*this, "CHANGE_FORECOLOR");
    if (!m_view || !colour.isValid())
        return;
    const std::vector<CFTComponent*> selection = selectionCopy();
    for (CFTComponent* c : selection) {
        colourByKind(*c, colour);
        const ColourKind kind = colourKind(c);
        // Overwritten on every pass, so the last component's kind is what remains: a text followed
        // by a line colours both, but only separator is set. With an empty selection the caller's
        // values stay and decide which defaults change.
        targets = {.text = kind == ColourKind::Text,
                   .field = kind == ColourKind::Fill,
                   .separator = kind == ColourKind::Line};
    }
    const CDDColor value(colour);
    // Fill and line colours go to the box default, text colour to the text default.
    if (targets.field)
        restyleDefault(DefaultStyle::kBox, [&](CFTComponent& look) { look.SetFillColor(&value); });
    if (targets.separator)
        restyleDefault(DefaultStyle::kBox, [&](CFTComponent& look) { look.SetStrokeColor(&value); });
    if (targets.text)
        restyleDefault(DefaultStyle::kText, [&](CFTComponent& look) { look.SetTextColor(&value); });
}

// ---- fonts: the default text, then the selection

void ElementEditor::changeFonts(const std::function<void(CFTComponent&)>& change,
                                const std::function<void(CFTComponent&)>& primitive)
{
    const Step named(*this, "CHANGE_FONT");
    if (!m_view)
        return;
    const std::vector<CFTComponent*> selection = selectionCopy();
    // The default look gets the plain setter, while the selected components get the editor's
    // primitive, so the two callbacks must make the same change.
    restyleDefault(DefaultStyle::kText, change);
    for (CFTComponent* c : selection)
        primitive(*c);
}

void ElementEditor::setFontOfSelection(const sw::FontManager& converter)
{
    // Capturing by reference is fine here, as changeFonts runs both callbacks before it returns.
    changeFonts([&](CFTComponent& c) { c.SetFont(&converter); },
                [&](CFTComponent& c) { setFont(c, &converter); });
}

void ElementEditor::setFontSizeOfSelection(float size)
{
    changeFonts([&](CFTComponent& c) { c.SetFontSize(&sw::FontManager::sharedFontManager(), size); },
                [&](CFTComponent& c) { setFontSize(c, size); });
}

// The delta goes to each component in turn, so there is no common target size for a mixed
// selection.
void ElementEditor::changeFontSizeOfSelection(float delta)
{
    changeFonts([&](CFTComponent& c) { c.ChangeFontSize(&sw::FontManager::sharedFontManager(), delta); },
                [&](CFTComponent& c) { changeFontSize(c, delta); });
}

void ElementEditor::setFontAttrOfSelection(const sw::TextAttributes& attributes)
{
    changeFonts([&](CFTComponent& c) { c.SetFontAttr(&attributes); },
                [&](CFTComponent& c) { setFontAttr(c, attributes); });
}

// ---- fields and linked texts

void ElementEditor::setDataFormatOfSelection(const QString& format)
{
    const Step named(*this, "SET_DATA_FORMAT");
    if (!m_view || m_view->mSelection.empty())
        return;
    // Only the first selected component receives the format; the rest of the selection is ignored.
    setDataFormat(*m_view->mSelection.front(), format);
}

void ElementEditor::arrangeTabstops(CFTComponent& c, bool columns)
{
    const Step named(*this, columns ? "COLUMNS_ARRANGEMENT" : "DEFAULT_ARRANGEMENT");
    // Other classes leave the block null and end at the test below, as does a linked text without
    // a string. Nothing has changed by then, so the step names nothing.
    CDDTextBlock* block = c.getClassID() == ComponentClass::kLinkedText ? c.GetTextBlock() : nullptr;
    const std::shared_ptr<const sw::AttributedString> current =
        block ? block->getAttributedString() : nullptr;
    if (!current)
        return;
    // The block's string is shared and const, so the tab stops are worked out on a copy.
    sw::AttributedString text(*current);
    if (columns)
        adjustTabstopsForString(text);
    else
        defaultTabstopsForString(text);
    // The finished string goes in as one edit, and the step then carries the name of the chosen
    // arrangement.
    setAttrString(c, CDDString(text));
    // The flag says what the user last chose for refills; undo gives back the tab stops only.
    static_cast<CFTTextExt&>(c).setNeedAutoAdjustTabstops(columns);
}
