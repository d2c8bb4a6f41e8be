// CDDTextBlock: joining a flow, the inset rule, layout, drawing, and the
// operations on the shared text in their not-editing form.
#include "foundation/CDDTextBlock.h"

#include "foundation/CAEnvironment.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDPen.h"
#include "foundation/PainterTurns.h"
#include "platform/text/AttributeName.h"
#include "platform/text/Font.h"
#include "platform/text/FontManager.h"
#include "platform/text/LayoutUnits.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextStorage.h"
#include "text/CCATSTypesetter.h"
#include "text/CCLayoutManager.h"
#include "text/CCTextExtContainer.h"
#include "text/CCTextTagAttribute.h"
#include "text/CCTextView.h"
#include "text/SystemAttributeName.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBaselineStep = 0.1;
// Returned by GetAlignment when there is no character, or no paragraph style on it, to take an
// alignment from.
constexpr int kNoAlignment = 255;
constexpr float kHyphenationOn = 1.0f;
// IsHyphenation compares with this and not with zero, so a factor of 0.04 still reads as off.
constexpr float kHyphenationThreshold = 0.05f;

// Documents hold negative and non-finite sizes and insets: they count as 0.
double sane(double value)
{
    return std::isfinite(value) && value > 0 ? value : 0.0;
}

sw::TextRange whole(const sw::AttributedString& text)
{
    return sw::TextRange(0, text.length());
}

// Compares whole values, whereas the helper of the same name for CDDText tests bits and centres
// justified text. Here justified stays justified, and a value without a case of its own goes left.
sw::ParagraphStyle::Alignment platformAlignment(textAlignment alignment)
{
    switch (alignment) {
    case kTextAlignCenter:
        return sw::ParagraphStyle::AlignCenter;
    case kTextAlignRight:
        return sw::ParagraphStyle::AlignRight;
    case kTextAlignJustified:
        return sw::ParagraphStyle::AlignJustified;
    default:
        return sw::ParagraphStyle::AlignLeft;
    }
}

textAlignment kernelAlignment(sw::ParagraphStyle::Alignment alignment)
{
    switch (alignment) {
    case sw::ParagraphStyle::AlignCenter:
        return kTextAlignCenter;
    case sw::ParagraphStyle::AlignRight:
        return kTextAlignRight;
    case sw::ParagraphStyle::AlignJustified:
        return kTextAlignJustified;
    default:
        return kTextAlignLeft;
    }
}

// A container that the text overflows holds no glyphs, yet it looks like the first
// character it would hold (its empty range starts there): without that, the size set
// on a text that then overflowed would read as the default font's.
bool showsNoCharacter(const sw::TextStorage* text, const sw::TextRange& range)
{
    return !text || range.location >= text->length();
}

} // namespace

// Lifecycle ----------------------------------------------------------------------

CDDTextBlock::CDDTextBlock() : CDDTextBlock(kDefaultWidth, kDefaultHeight) {}

// Only the size is stored. Until setLayoutManager has run there is neither a container nor a
// layout manager, which is why the methods below test for both.
CDDTextBlock::CDDTextBlock(double width, double height)
    : mfContainerWidth(float(sane(width))), mfContainerHeight(float(sane(height)))
{
}

CDDTextBlock::~CDDTextBlock()
{
    // Members are destroyed only after this body, so an open editing session ends while the layout
    // manager and the container still exist.
    endEditing();
}

// Puts the block into a text flow. Blocks that are given the same manager share its storage, and
// atFront places this container before the others. Without a manager the block gets one of its own
// with an empty storage, a CCATSTypesetter and hyphenation off.
void CDDTextBlock::setLayoutManager(std::shared_ptr<CCLayoutManager> lm, bool atFront)
{
    if (!lm) {
        lm = std::make_shared<CCLayoutManager>();
        lm->setHyphenationFactor(0.0f);
        lm->setTypesetter(std::make_unique<CCATSTypesetter>());
        lm->setTextStorage(std::make_shared<sw::TextStorage>());
    }
    // The container leaves its old manager before mLayoutManager is assigned. The assignment may
    // drop the last reference to that manager, and the container would then still be listed in it.
    if (mTextContainer && mTextContainer->layoutManager())
        mTextContainer->layoutManager()->removeTextContainer(mTextContainer.get());
    mLayoutManager = std::move(lm);
    if (!mTextContainer)
        mTextContainer = std::make_unique<CCTextExtContainer>(QSizeF(mfContainerWidth, mfContainerHeight));
    // Goes through the setter so that the container's padding and mdInsetOffset start from the
    // same zero. A block that changes its flow therefore loses its former inset and has to be
    // given it again.
    SetInsetOffset(0);
    // The manager receives a bare pointer; this block remains the owner of the container.
    if (atFront)
        mLayoutManager->insertTextContainer(mTextContainer.get(), 0);
    else
        mLayoutManager->addTextContainer(mTextContainer.get());
}

// Exchanges the pointer only and does not move the container. As long as the container belongs to
// another manager, containerRange sees the mismatch and answers an empty range.
void CDDTextBlock::replaceLayoutManager(std::shared_ptr<CCLayoutManager> lm)
{
    if (lm)
        mLayoutManager = std::move(lm);
}

// This is the text of the whole flow, not just the part that stands in this block. The pointer is
// borrowed from the manager, and callers have to expect null.
sw::TextStorage* CDDTextBlock::getContents() const
{
    return mLayoutManager ? mLayoutManager->textStorage().get() : nullptr;
}

// Hands out a copy of the flow's text, so later edits of the storage do not show in it.
std::shared_ptr<const sw::AttributedString> CDDTextBlock::getAttributedString() const
{
    const sw::TextStorage* text = getContents();
    if (!text)
        return nullptr;
    return std::make_shared<const sw::AttributedString>(text->substring(whole(*text)));
}

sw::TextRange CDDTextBlock::containerRange() const
{
    if (!mLayoutManager || !mTextContainer || mTextContainer->layoutManager() != mLayoutManager.get())
        return {};
    return mLayoutManager->characterRangeForTextContainer(mTextContainer.get());
}

// Only the last container of a flow can overflow, since text that does not fit an earlier one goes
// on in the next. If the last container holds characters 60 to 90 of a text of 100, its end of 90
// is below 100 and the answer is true.
bool CDDTextBlock::isOverflowing() const
{
    const sw::TextStorage* text = getContents();
    if (!text || mLayoutManager->textContainers().isEmpty() ||
        mLayoutManager->textContainers().last() != mTextContainer.get())
        return false;
    return containerRange().end() < text->length();
}

// Inset ----------------------------------------------------------------------------

void CDDTextBlock::textArea(double y, double h, double inset, double* top, double* height)
{
    // The inset is taken off above and below as long as more than one inset of height remains.
    // With y 10, height 100 and inset 20, 60 remain, so the area starts at 30 and is 60 high. With
    // height 50 only 10 would remain, so the lower half is used: top 35, height 25.
    const float fy = float(y);
    const float fh = float(sane(h));
    const double i = sane(inset);
    if (i <= 0) {
        *top = fy;
        *height = fh;
    } else if (fh - 2 * i > i) {
        *top = fy + i;
        *height = fh - 2 * i;
    } else {
        *top = fy + fh / 2.0;
        *height = fh / 2.0;
    }
}

// The inset acts in two places: as line padding inside the container, and through mdInsetOffset in
// textArea, which shortens the area above and below. The container's height follows at the next
// invalidateLayout.
void CDDTextBlock::SetInsetOffset(double inset)
{
    inset = sane(inset);
    if (mTextContainer)
        mTextContainer->setLineFragmentPadding(inset);
    mdInsetOffset = inset;
    // The open editor moves by the same rule as layout and drawing.
    if (m_bIsEditing)
        alignEditorFrame(mEditFrame[4], mEditFrame[0], mEditFrame[1], mEditFrame[2], mEditFrame[3]);
}

double CDDTextBlock::GetInsetOffset() const
{
    return mTextContainer ? double(mTextContainer->lineFragmentPadding()) : mdInsetOffset;
}

// Layout and drawing -----------------------------------------------------------------

void CDDTextBlock::invalidateLayout(const CFTComponentsInterface* components, double x, double y,
                                    double width, double height, double angle)
{
    if (!mTextContainer)
        return;
    // Noted before the pointer is replaced. Different components force a new layout even if their
    // outlines compare equal to the last ones.
    const bool newComponents = mOutlines.components() != components;
    mOutlines.setComponents(components);
    mTextContainer->setFTComponentsInterface(&mOutlines);
    double top = 0, areaHeight = 0;
    textArea(y, height, mdInsetOffset, &top, &areaHeight);
    // Each setter lays out again when its value changes.
    mTextContainer->setSize(QSizeF(float(sane(width)), float(areaHeight)));
    mTextContainer->setOriginX(x);
    mTextContainer->setOriginY(top);
    mTextContainer->setAngle(std::isfinite(angle) ? angle : 0.0);
    // Collected after the setters, because the search uses the container's new position, size and
    // angle. Comparing with the marks of the previous call finds an outline that moved while this
    // frame stayed where it was, and spares the layout when nothing around it changed.
    std::vector<OutlineMark> outlines = outlinesNearContainer();
    const bool outlinesChanged = newComponents || outlines != mLastOutlines;
    mLastOutlines = std::move(outlines);
    if (outlinesChanged && mLayoutManager && mTextContainer->layoutManager() == mLayoutManager.get())
        mLayoutManager->textContainerChangedGeometry(mTextContainer.get());
}

std::vector<CDDTextBlock::OutlineMark> CDDTextBlock::outlinesNearContainer() const
{
    if (!mOutlines.components())
        return {};
    const QSizeF size = mTextContainer->size();
    const QPointF origin(mTextContainer->getOriginX(), mTextContainer->getOriginY());
    std::vector<WrapOutline> found;
    mOutlines.appendOutlines({.rect = QRectF(origin, size),
                              .origin = QPointF(),
                              .centre = origin + QPointF(size.width() / 2, size.height() / 2),
                              .angle = mTextContainer->getAngle(),
                              .requester = mTextContainer.get(),
                              .mode = WrapOutline::kAny},
                             found);
    std::vector<OutlineMark> marks;
    marks.reserve(found.size());
    // The bounds are kept beside the shape pointer because a shape can move or grow and still be
    // the same object, which comparing pointers alone would miss.
    for (const WrapOutline& outline : found)
        marks.push_back({outline.shape, outline.mode, outline.shape ? outline.shape->bounds() : QRectF()});
    return marks;
}

// Paints the fill and outline first, then either the editing frame, which ends the call, or the
// glyphs and the on-screen frame. Each part turns the painter about the same centre between its
// own save and restore, so turns do not add up. A request with an outlineColor skips both frames
// but still draws the glyphs, even while editing.
void CDDTextBlock::draw(const TextBlockDrawRequest& r)
{
    QPainter* painter = r.drawer ? r.drawer->painter() : nullptr;
    if (!painter)
        return;
    double sx = r.x, sy = r.y, sw = sane(r.w), sh = sane(r.h);
    // Only the filled and stroked rectangles use the snapped values. The centre of the turn and
    // the glyphs keep to the requested ones.
    r.drawer->SnapRect(&sx, &sy, &sw, &sh);
    const QRectF snapped{float(sx), float(sy), float(sw), float(sh)};
    const QPointF centre(r.x + sane(r.w) / 2, r.y + sane(r.h) / 2);
    // Pen widths below are divided by the scale, so zero or a negative value must not get through.
    // At a scale of 4 a pen is 0.25 wide, which the scaling brings back to 1.
    const double scale = r.drawer->m_dScale > 0 ? r.drawer->m_dScale : 1.0;

    if ((r.filled && r.fill) || r.outlineColor) {
        painter->save();
        sw::turnAbout(*painter, centre, r.angle);
        if (r.filled && r.fill && r.fill->hasColor())
            painter->fillRect(snapped, r.fill->toQColor());
        if (r.outlineColor && r.outlinePen && r.outlineColor->hasColor()) {
            QPen stroke(r.outlineColor->toQColor());
            r.outlinePen->set(stroke);
            painter->strokePath(
                CDDDrawer::PathRect(snapped.x(), snapped.y(), snapped.width(), snapped.height()), stroke);
        }
        painter->restore();
    }
    if (m_bIsEditing && !r.outlineColor) {
        painter->save();
        sw::turnAbout(*painter, centre, r.angle);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(CDDDrawer::knobColor(), 1 / scale));
        painter->drawRect(snapped);
        painter->setPen(QPen(Qt::lightGray, 1 / scale));
        painter->drawRect(snapped.adjusted(-1 / scale, -1 / scale, 1 / scale, 1 / scale));
        painter->restore();
        // The painter is already restored here, so the dot gets the centre and the angle as
        // arguments. It sits on the right edge, five sixths of the way down: for y 0 and height 60
        // that is 50.
        if (isOverflowing())
            r.drawer->DrawSpecialDot(r.x + r.w, r.y + 5 * r.h / 6, centre.x(), centre.y(), r.angle, 1);
        return;
    }
    const sw::TextStorage* text = getContents();
    const sw::TextRange laid = text && !text->isEmpty() ? containerRange() : sw::TextRange();
    if (!laid.isEmpty()) {
        double top = 0, height = 0;
        // The same rule as in invalidateLayout, so the glyphs are drawn in the area they were laid
        // out for.
        textArea(r.y, r.h, mdInsetOffset, &top, &height);
        painter->save();
        sw::turnAbout(*painter, centre, r.angle);
        mLayoutManager->drawGlyphs(painter, laid, QPointF(r.x, top));
        painter->restore();
    }
    if (r.frame && !r.outlineColor && r.drawer->m_bOnScreen) {
        painter->save();
        sw::turnAbout(*painter, centre, r.angle);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(CDDDrawer::knobColor(), 1 / scale));
        painter->drawRect(snapped);
        painter->restore();
    }
}

// Characters --------------------------------------------------------------------------

void CDDTextBlock::setString(const CDDString& text, const sw::TextAttributes* attributes)
{
    sw::TextStorage* storage = getContents();
    // Equal characters end the call, whatever the attributes are, so this method cannot restyle a
    // text by setting the same words again.
    if (!storage || storage->string() == text.string())
        return;
    const sw::AttributedString replacement(text.string(), attributes ? *attributes : sw::TextAttributes());
    // Outside editing the text of the whole flow is replaced, while the editor below replaces only
    // the characters in this frame.
    if (!m_bIsEditing)
        return storage->setAttributedString(replacement);
    // Through the editor (undoable there): this frame's characters are replaced.
    const sw::TextRange range = containerRange();
    mEditor->replaceCharacters(range, replacement);
    // The range is asked for again because the replacement has changed which characters stand in
    // this frame.
    mEditor->setSelectedRange(containerRange());
}

void CDDTextBlock::setAttributedString(const CDDString& text)
{
    sw::TextStorage* storage = getContents();
    if (!storage)
        return;
    // A text that carries no attributes becomes a plain one with the same characters. Unlike
    // setString, both ways below replace the whole flow, and there is no test for equal text.
    const sw::AttributedString replacement =
        text.attributedString() ? *text.attributedString() : sw::AttributedString(text.string());
    if (!m_bIsEditing)
        return storage->setAttributedString(replacement);
    mEditor->replaceCharacters(whole(*storage), replacement);
    if (!replacement.isEmpty())
        mEditor->setSelectedRange(whole(*storage));
}

// Paragraphs and characters --------------------------------------------------------------

void CDDTextBlock::SetAlignment(textAlignment alignment)
{
    sw::TextStorage* text = getContents();
    if (!text || text->isEmpty())
        return;
    const auto platform = platformAlignment(alignment);
    if (m_bIsEditing) {
        // The editor's own command on the selected paragraphs, with its undo. A
        // justified empty paragraph gets a space so that there is something to justify.
        if (alignment != kTextAlignLeft && alignment != kTextAlignCenter && alignment != kTextAlignRight &&
            mEditor->rangeForParagraphAttributeChange().isEmpty())
            mEditor->insertText(QStringLiteral(" "));
        mEditor->setParagraphAlignment(platform);
        return;
    }
    text->beginEditing();
    for (const sw::AttributeValueRun& run :
         text->attributeRuns(sw::AttributeName::ParagraphStyle, whole(*text))) {
        // Starting from the run's own style keeps its spacing and other paragraph settings; only
        // the alignment is exchanged.
        sw::ParagraphStyle style =
            run.value.isValid() ? run.value.value<sw::ParagraphStyle>() : sw::ParagraphStyle::defaultStyle();
        style.setAlignment(platform);
        text->addAttribute(sw::AttributeName::ParagraphStyle, QVariant::fromValue(style), run.range);
    }
    text->endEditing();
}

textAlignment CDDTextBlock::GetAlignment() const
{
    const sw::TextStorage* text = getContents();
    if (!text || text->isEmpty())
        return kTextAlignLeft;
    // One character answers for the text: the one at the start of the selection while editing,
    // otherwise the first of the flow. A caret behind the last character has none, hence the test
    // that follows.
    const int index = m_bIsEditing ? mEditor->selectedRange().location : 0;
    if (index >= text->length())
        return textAlignment(kNoAlignment);
    const auto style = text->attributesAt(index).paragraphStyle();
    return style ? kernelAlignment(style->alignment()) : textAlignment(kNoAlignment);
}

void CDDTextBlock::SetParagraphSpacing(paragraphSpacingType type, float value)
{
    sw::TextStorage* text = getContents();
    if (!text || text->isEmpty())
        return;
    text->beginEditing();
    CDDText::setParagraphSpacingOn(*text, type, value, selectionOrWhole());
    text->endEditing();
}

double CDDTextBlock::GetParagraphSpacing(paragraphSpacingType type) const
{
    const sw::TextStorage* text = getContents();
    if (!text)
        return 0.0;
    if (!m_bIsEditing)
        return CDDText::paragraphSpacingAt(*text, type);
    const int index = mEditor->selectedRange().location;
    if (index >= text->length())
        return 0.0;
    // The character at the caret is cut out as a text of its own, so that its style is the one
    // read. A caret behind the last character has nothing to cut out and was answered with 0
    // above.
    return CDDText::paragraphSpacingAt(text->substring(sw::TextRange(index, 1)), type);
}

void CDDTextBlock::SetSpacingCharacter(float kern)
{
    const sw::TextStorage* text = getContents();
    if (!text)
        return;
    SetSpacingCharacter(kern, m_bIsEditing ? kernRangeForSelection(text->string(), mEditor->selectedRange())
                                           : whole(*text));
}

void CDDTextBlock::SetSpacingCharacter(float kern, const sw::TextRange& range)
{
    sw::TextStorage* text = getContents();
    if (!text || text->isEmpty())
        return;
    // The part of the range beyond the text is cut off: 5 to 20 in a text of 10 characters becomes
    // 5 to 10. A range wholly outside changes nothing.
    const sw::TextRange clamped = range.intersected(whole(*text));
    if (clamped.isEmpty())
        return;
    text->beginEditing();
    text->addAttribute(sw::AttributeName::Kern, double(kern), clamped);
    text->endEditing();
}

// A selection is used as it is; a bare caret stands for its word together with the space in front.
// In "one two three" with the caret at 5 the spaces are at 3 and 7, so the range 3 to 7 holds "
// two". With the caret at 0 it is 0 to 3, "one".
sw::TextRange CDDTextBlock::kernRangeForSelection(const QString& text, const sw::TextRange& selection)
{
    if (!selection.isEmpty())
        return selection;
    const int caret = std::clamp(selection.location, 0, int(text.size()));
    const int spaceBefore = caret > 0 ? int(text.lastIndexOf(QLatin1Char(' '), caret - 1)) : -1;
    const int spaceAfter = int(text.indexOf(QLatin1Char(' '), caret));
    return sw::TextRange::fromTo(std::max(spaceBefore, 0), spaceAfter < 0 ? int(text.size()) : spaceAfter);
}

double CDDTextBlock::GetSpacingCharacter() const
{
    return GetSpacingCharacterAt(m_bIsEditing ? mEditor->selectedRange().location : 0);
}

double CDDTextBlock::GetSpacingCharacterAt(int index) const
{
    const sw::TextStorage* text = getContents();
    if (!text || text->isEmpty())
        return 0.0;
    // The clamp lets a caret behind the last character read the kern of that character.
    return text->attributesAt(std::clamp(index, 0, text->length() - 1)).number(sw::AttributeName::Kern, 0.0);
}

void CDDTextBlock::SetHyphenation(bool)
{
    if (mLayoutManager)
        mLayoutManager->setHyphenationFactor(IsHyphenation() ? 0.0f : kHyphenationOn);
}

bool CDDTextBlock::IsHyphenation() const
{
    return mLayoutManager && mLayoutManager->hyphenationFactor() >= kHyphenationThreshold;
}

// The shared loop behind the font, size, colour and baseline changes. change receives the value of
// each run, invalid where the run lacks the attribute, and an invalid answer leaves that run as it
// was.
void CDDTextBlock::changeRuns(const QString& name, const std::function<QVariant(const QVariant&)>& change,
                              bool highlightedOnly)
{
    sw::TextStorage* text = getContents();
    if (!text || text->isEmpty())
        return;
    // A run of the changed attribute may reach over the field's edges: the
    // field's own characters are what changes.
    QList<sw::TextRange> reached;
    // highlighted is 0 both when the caller did not ask for the field and when none is
    // highlighted, and 0 means the whole text. The ranges are gathered first, before the changes
    // below can split or join the runs being walked.
    if (const int highlighted = highlightedOnly ? int(GetHighlightedDataField()) : 0) {
        for (const sw::AttributeRun& run : text->runs()) {
            const auto tag = run.attributes.identityValue<CCTextTagAttribute>(sw::AttributeName::TextTag);
            if (tag && tag->tag() == highlighted)
                reached.append(run.range);
        }
    } else {
        reached.append(whole(*text));
    }
    text->beginEditing();
    for (const sw::TextRange& range : reached) {
        for (const sw::AttributeValueRun& run : text->attributeRuns(name, range)) {
            const QVariant value = change(run.value);
            if (value.isValid())
                text->addAttribute(name, value, run.range);
        }
    }
    text->endEditing();
}

void CDDTextBlock::stepBaseline(double step)
{
    changeRuns(sw::AttributeName::BaselineOffset, [step](const QVariant& value) {
        // The sum is narrowed to float before it is stored as a double, so a first step up gives
        // about 0.100000001 and not exactly 0.1. Code that compares offsets has to allow for that.
        return QVariant(double(float((value.isValid() ? value.toDouble() : 0.0) + step)));
    });
}

void CDDTextBlock::raiseBaseline()
{
    stepBaseline(kBaselineStep);
}

void CDDTextBlock::lowerBaseline()
{
    stepBaseline(-kBaselineStep);
}

namespace {

void toggleNumber(sw::TextStorage* text, const QString& name, double on)
{
    if (!text || text->isEmpty())
        return;
    // The first character decides for the whole flow: if it has a value other than zero,
    // everything is switched off, including runs that differed from it.
    const double value = text->attributesAt(0).number(name, 0.0) == 0 ? on : 0.0;
    text->beginEditing();
    text->addAttribute(name, value, whole(*text));
    text->endEditing();
}

} // namespace

void CDDTextBlock::underline()
{
    toggleNumber(getContents(), sw::AttributeName::Underline, 1);
}

void CDDTextBlock::outline()
{
    toggleNumber(getContents(), sw::AttributeName::StrokeWidth, sw::AttributeName::OutlineStrokeWidth);
}

// Fonts and colour --------------------------------------------------------------------

void CDDTextBlock::SetFont(const sw::Font& font)
{
    if (!font.isValid())
        return;
    changeRuns(
        sw::AttributeName::Font, [&font](const QVariant&) { return QVariant::fromValue(font); },
        GetHighlightedDataField() != 0);
}

void CDDTextBlock::SetFont(const sw::FontManager* converter)
{
    if (!converter)
        return;
    changeRuns(
        sw::AttributeName::Font,
        [converter](const QVariant& value) {
            // The invalid answer makes changeRuns pass over a run that names no font, so such runs
            // stay without one.
            return value.isValid() ? QVariant::fromValue(converter->convertFont(value.value<sw::Font>()))
                                   : QVariant();
        },
        GetHighlightedDataField() != 0);
}

void CDDTextBlock::ChangeFontSize(const sw::FontManager* converter, double delta)
{
    if (!converter)
        return;
    changeRuns(sw::AttributeName::Font, [converter, delta](const QVariant& value) {
        // shownFont supplies a font also for a run that names none, so a size change reaches those
        // runs, unlike SetFont with a converter.
        const sw::Font font = sw::LayoutUnits::shownFont(value);
        return QVariant::fromValue(converter->convertFontToSize(font, font.pointSize() + delta));
    });
}

void CDDTextBlock::SetFontSize(const sw::FontManager* converter, double size)
{
    if (!converter)
        return;
    changeRuns(sw::AttributeName::Font, [converter, size](const QVariant& value) {
        return QVariant::fromValue(converter->convertFontToSize(sw::LayoutUnits::shownFont(value), size));
    });
}

// Steps the font of the flow's first character and sets that one font, so runs of 12 and 18 points
// both become 13. While a data field is highlighted only the field changes, but the size still
// comes from the flow's first character.
void CDDTextBlock::IncreaseFontSize(const sw::FontManager* converter)
{
    const sw::TextStorage* text = getContents();
    if (!converter || !text || text->isEmpty())
        return;
    const sw::Font font = sw::LayoutUnits::shownFont(text->attributeAt(sw::AttributeName::Font, 0));
    SetFont(converter->convertFontToSize(font, font.pointSize() + 1));
}

void CDDTextBlock::DecreaseFontSize(const sw::FontManager* converter)
{
    const sw::TextStorage* text = getContents();
    if (!converter || !text || text->isEmpty())
        return;
    const sw::Font font = sw::LayoutUnits::shownFont(text->attributeAt(sw::AttributeName::Font, 0));
    SetFont(converter->convertFontToSize(font, font.pointSize() - 1));
}

std::optional<sw::Font> CDDTextBlock::GetFont(bool* mixed) const
{
    if (mixed)
        *mixed = false;
    const sw::TextStorage* text = getContents();
    const sw::TextRange range = containerRange();
    if (showsNoCharacter(text, range))
        return CAEnvironment::defaultFont();
    sw::TextRange run;
    // The last argument limits the run to this frame, so a font that changes only in a later frame
    // does not count as mixed.
    text->attributeAt(sw::AttributeName::Font, range.location, &run, range);
    // With a frame of characters 10 to 50 and a first run from 10 to 30, 30 is below 50 and the
    // fonts are mixed.
    if (mixed)
        *mixed = !range.isEmpty() && run.end() < range.end();
    return text->attributesAt(range.location).font().value_or(CAEnvironment::defaultFont());
}

void CDDTextBlock::SetFontAttr(const sw::TextAttributes* attributes, bool)
{
    sw::TextStorage* text = getContents();
    if (!attributes || !text || text->isEmpty())
        return;
    if (m_bIsEditing) {
        // The selected paragraphs take the look; data fields and list markers
        // stay what they are. Undo gives back each paragraph as it was.
        for (const sw::TextRange& paragraph : paragraphsRangeForRange(mEditor->selectedRange())) {
            mEditor->changeAttributesInRange(paragraph, [attributes](sw::TextAttributes& run) {
                sw::TextAttributes look = *attributes;
                // Tags and list markers belong to the characters and not to the look. Those a run
                // has are carried over, and those that come with the given attributes are taken
                // out, or plain text would turn into part of a field or list.
                for (const QString& kept : {sw::AttributeName::TextTag, sw::AttributeName::TextList}) {
                    if (run.contains(kept))
                        look.set(kept, run.value(kept));
                    else
                        look.remove(kept);
                }
                run = look;
            });
        }
        return;
    }
    text->beginEditing();
    // Outside editing the set replaces everything the characters had, data field tags and list
    // markers included.
    text->setAttributes(*attributes, whole(*text));
    text->endEditing();
}

void CDDTextBlock::SetFontAttr(const sw::FontManager* converter, bool keepColor)
{
    sw::TextStorage* text = getContents();
    if (!converter || !text || text->isEmpty())
        return;
    // Taken before the loop overwrites the first run. With keepColor this one colour goes to each
    // run whose converted set names a colour.
    const QVariant startColor = text->attributeAt(sw::AttributeName::ForegroundColor, 0);
    text->beginEditing();
    for (const sw::AttributeRun& run : text->runs()) {
        sw::TextAttributes converted = converter->convertAttributes(run.attributes);
        if (keepColor && converted.contains(sw::AttributeName::ForegroundColor))
            converted.set(sw::AttributeName::ForegroundColor, startColor);
        text->setAttributes(converted, run.range);
    }
    text->endEditing();
}

// Follows GetFont but compares whole attribute sets, so a difference in kern or colour alone
// already counts as mixed. Where GetFont falls back to the default font, this returns no value.
std::optional<sw::TextAttributes> CDDTextBlock::GetFontAttr(bool* mixed) const
{
    if (mixed)
        *mixed = false;
    const sw::TextStorage* text = getContents();
    const sw::TextRange range = containerRange();
    if (showsNoCharacter(text, range))
        return std::nullopt;
    sw::TextRange run;
    const sw::TextAttributes attributes = text->attributesAt(range.location, &run, range);
    if (mixed)
        *mixed = !range.isEmpty() && run.end() < range.end();
    return attributes;
}

void CDDTextBlock::setTextColor(const CDDColor& color)
{
    const QVariant value = QVariant::fromValue(color.toQColor());
    changeRuns(
        sw::AttributeName::ForegroundColor, [&value](const QVariant&) { return value; },
        GetHighlightedDataField() != 0);
}

void CDDTextBlock::copyAttributesToString(sw::AttributedString* target) const
{
    // Stands in for the contents when there are none, since copyAttributes is given a reference
    // and needs some text to refer to.
    static const sw::AttributedString none;
    const sw::TextStorage* text = getContents();
    CDDText::copyAttributes(text ? static_cast<const sw::AttributedString&>(*text) : none, target, true);
}

// Paragraphs --------------------------------------------------------------------------

QList<sw::TextRange> CDDTextBlock::paragraphsRangeForRange(const sw::TextRange& range) const
{
    const sw::TextStorage* text = getContents();
    if (!text)
        return {};
    // A caret counts as one character long; an empty range would intersect no paragraph.
    const sw::TextRange asked(range.location, std::max(range.length, 1));
    QList<sw::TextRange> found;
    sw::TextRange last;
    for (int at = 0; at < text->length() && at < asked.end();) {
        last = text->paragraphRange(sw::TextRange(at, 0));
        if (last.intersects(asked))
            found.append(last);
        // Moves on by at least one character, so the loop ends even if a paragraph range does not
        // reach beyond at.
        at = std::max(last.end(), at + 1);
    }
    // Nothing met the range, as with a caret at the end: in a text of 5 characters, 5 to 6 is
    // asked and the last paragraph ends at 5. The last paragraph then answers, or an empty range
    // for an empty text, so with a storage present the list has at least one entry.
    if (found.isEmpty()) {
        if (text->length() > 0)
            last = text->paragraphRange(sw::TextRange(text->length() - 1, 0));
        found.append(last);
    }
    return found;
}

QList<sw::AttributedString> CDDTextBlock::paragraphsForRange(const sw::TextRange& range) const
{
    QList<sw::AttributedString> paragraphs;
    const sw::TextStorage* text = getContents();
    // Without a storage the list of ranges is empty, so text is not dereferenced when it is null.
    for (const sw::TextRange& paragraph : paragraphsRangeForRange(range))
        paragraphs.append(text->substring(paragraph));
    return paragraphs;
}

// Data fields --------------------------------------------------------------------------

void CDDTextBlock::SetHighlightedDataField(textTagAttribute tag)
{
    if (mLayoutManager)
        mLayoutManager->setHighlightedDataField(int(tag));
}

// Callers read 0 as no highlighted field, which is also the answer while there is no layout
// manager.
textTagAttribute CDDTextBlock::GetHighlightedDataField() const
{
    return mLayoutManager ? textTagAttribute(mLayoutManager->getHighlightedDataField()) : textTagAttribute(0);
}

// Lists the tag numbers as strings, once each, in the order they first appear: tags 7, 3, 7 give
// "7" and "3". No value means there is no text, while an empty list means a text without fields.
std::optional<QStringList> CDDTextBlock::containDataFields() const
{
    const sw::TextStorage* text = getContents();
    if (!text || text->isEmpty())
        return std::nullopt;
    QStringList tags;
    for (const sw::AttributeRun& run : text->runs()) {
        const auto tag = run.attributes.identityValue<CCTextTagAttribute>(sw::AttributeName::TextTag);
        if (!tag)
            continue;
        const QString name = QString::number(tag->tag());
        if (!tags.contains(name))
            tags.append(name);
    }
    return tags;
}

// Counts different tags, not places in the text, so a field used twice counts once.
int CDDTextBlock::numberOfDataFields() const
{
    const auto tags = containDataFields();
    return tags ? int(tags->size()) : 0;
}
