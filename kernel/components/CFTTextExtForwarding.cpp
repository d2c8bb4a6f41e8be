// CFTTextExt: what the component forwards to its frames. Operations on the
// shared text reach it once (through the first frame, or the first selected
// one); a frame's own looks are set on the selected frames and read from the
// current frame, else the first.
#include "kernel/components/CFTTextExt.h"

#include "foundation/CDDText.h"
#include "kernel/components/CFTTextBlock.h"

#include <algorithm>

namespace {

// The value every selected frame shares, 0 when they differ.
template <class Frames, class Get> double sharedValue(const Frames& frames, Get get)
{
    // The list must not be empty, since front() has no meaning otherwise; callers answer an empty
    // selection first. Comparison is exact: blurs of 3, 3 and 5 give 0, which reads the same as a
    // blur of 0 shared by all.
    const double first = get(frames.front());
    for (const auto* frame : frames)
        if (get(frame) != first)
            return 0.0;
    return first;
}

} // namespace

// ---- colours, fill and outline

const CDDColor* CFTTextExt::GetFillColor() const
{
    // The component's own value answers only when lookBlock() finds no frame; the colour, width
    // and line style getters below follow the same rule.
    return lookBlock() ? lookBlock()->GetFillColor() : CFTComponent::GetFillColor();
}

const CDDColor* CFTTextExt::GetStrokeColor() const
{
    return lookBlock() ? lookBlock()->GetStrokeColor() : CFTComponent::GetStrokeColor();
}

const CDDColor* CFTTextExt::GetTextColor() const
{
    return lookBlock() ? lookBlock()->GetTextColor() : CFTComponent::GetTextColor();
}

float CFTTextExt::GetStrokeWidth() const
{
    return lookBlock() ? lookBlock()->GetStrokeWidth() : CFTComponent::GetStrokeWidth();
}

lineStyle CFTTextExt::GetLineStyle() const
{
    return lookBlock() ? lookBlock()->GetLineStyle() : CFTComponent::GetLineStyle();
}

bool CFTTextExt::GetHaveBackColor() const
{
    // Unlike the getters above, this has no fallback to the component: without a frame the answer
    // is false.
    return lookBlock() && lookBlock()->GetHaveBackColor();
}

void CFTTextExt::SetFillColor(const CDDColor* color)
{
    // Each selected frame receives the same pointer, so the colour must stay valid until the last
    // of them has been reached.
    forSelected([&](CFTTextBlock* f) { f->SetFillColor(color); });
}

void CFTTextExt::SetFilled(bool on)
{
    forSelected([&](CFTTextBlock* f) { f->SetFilled(on); });
}

void CFTTextExt::SetHaveBackColor(bool on)
{
    forSelected([&](CFTTextBlock* f) { f->SetHaveBackColor(on); });
}

bool CFTTextExt::IsFilled()
{
    // One filled frame is enough: a selection of one filled and two unfilled frames reads as
    // filled. An empty selection reads as not filled.
    return std::any_of(mSelectedBlocks.begin(), mSelectedBlocks.end(),
                       [](CFTTextBlock* f) { return f->IsFilled(); });
}

void CFTTextExt::SetStroked(bool on)
{
    forSelected([&](CFTTextBlock* f) { f->SetStroked(on); });
}

bool CFTTextExt::IsStroked() const
{
    // Same rule as IsFilled: a mixed selection counts as stroked, an empty one does not.
    return std::any_of(mSelectedBlocks.begin(), mSelectedBlocks.end(),
                       [](const CFTTextBlock* f) { return f->IsStroked(); });
}

void CFTTextExt::SetLineWidth(double width)
{
    forSelected([&](CFTTextBlock* f) { f->SetLineWidth(width); });
}

void CFTTextExt::SetStrokeColor(const CDDColor* color)
{
    // The stroke colour and the line style go through forCurrentOrSelected, while the fill and the
    // line width go through forSelected, so the two groups need not reach the same frames.
    forCurrentOrSelected([&](CFTTextBlock* f) { f->SetStrokeColor(color); });
}

void CFTTextExt::SetLineStyle(lineStyle style)
{
    forCurrentOrSelected([&](CFTTextBlock* f) { f->SetLineStyle(style); });
}

// ---- shadow

bool CFTTextExt::HasShadow() const
{
    // True when at least one selected frame has a shadow. The offsets and blur below are stricter
    // and need agreement among all selected frames.
    return std::any_of(mSelectedBlocks.begin(), mSelectedBlocks.end(),
                       [](const CFTTextBlock* f) { return f->HasShadow(); });
}

void CFTTextExt::SetHasShadow(bool on)
{
    forSelected([&](CFTTextBlock* f) { f->SetHasShadow(on); });
}

void CFTTextExt::SetDefaultShadow(bool on)
{
    forSelected([&](CFTTextBlock* f) { f->SetDefaultShadow(on); });
}

void CFTTextExt::SetShadowOffset(double dx, double dy)
{
    forSelected([&](CFTTextBlock* f) { f->SetShadowOffset(dx, dy); });
}

void CFTTextExt::SetShadowBlurRadius(double blur)
{
    forSelected([&](CFTTextBlock* f) { f->SetShadowBlurRadius(blur); });
}

void CFTTextExt::SetShadowColor(const CDDColor* color)
{
    forSelected([&](CFTTextBlock* f) { f->SetShadowColor(color); });
}

double CFTTextExt::GetShadowOffsetX() const
{
    // This test has to come before sharedValue, which takes the first element without checking. It
    // also makes the component's own offset the answer when nothing is selected.
    if (mSelectedBlocks.empty())
        return CFTComponent::GetShadowOffsetX();
    return sharedValue(mSelectedBlocks, [](const CFTTextBlock* f) { return f->GetShadowOffsetX(); });
}

double CFTTextExt::GetShadowOffsetY() const
{
    if (mSelectedBlocks.empty())
        return CFTComponent::GetShadowOffsetY();
    return sharedValue(mSelectedBlocks, [](const CFTTextBlock* f) { return f->GetShadowOffsetY(); });
}

double CFTTextExt::GetShadowBlurRadius() const
{
    if (mSelectedBlocks.empty())
        return CFTComponent::GetShadowBlurRadius();
    // Frames with different radii answer 0, so a caller cannot tell disagreement from a real
    // radius of 0.
    return sharedValue(mSelectedBlocks, [](const CFTTextBlock* f) { return f->GetShadowBlurRadius(); });
}

const CDDColor* CFTTextExt::GetShadowColor() const
{
    // The first selected frame answers alone. Differing shadow colours are not detected here, in
    // contrast to the offsets and the blur.
    return firstSelected() ? firstSelected()->GetShadowColor() : CFTComponent::GetShadowColor();
}

// ---- text

void CFTTextExt::SetHyphenation(bool on)
{
    // One flow, one switch: a toggle per selected frame would cancel in pairs.
    if (!mSelectedBlocks.empty())
        mSelectedBlocks.front()->SetHyphenation(on);
}

bool CFTTextExt::IsHyphenation() const
{
    // Reads the same frame that SetHyphenation writes, so the state shown matches the switch last
    // made while the selection stays the same.
    return !mSelectedBlocks.empty() && mSelectedBlocks.front()->IsHyphenation();
}

void CFTTextExt::underline()
{
    // The frames share one text, so a call per selected frame would apply the change repeatedly to
    // the same characters.
    forFirst([&](CFTTextBlock* f) { f->underline(); });
}

void CFTTextExt::raiseBaseline()
{
    // A raise is a step, not a fixed value: sent through three frames it would move the one shared
    // text three times.
    forFirst([&](CFTTextBlock* f) { f->raiseBaseline(); });
}

void CFTTextExt::lowerBaseline()
{
    forFirst([&](CFTTextBlock* f) { f->lowerBaseline(); });
}

void CFTTextExt::SetAlignment(textAlignment alignment)
{
    // During editing every frame gets the alignment, selected or not, and mAlignment keeps its
    // value. Outside editing the selected frames get it and mAlignment records it for
    // GetAlignment.
    if (mIsEditing) {
        for (const auto& block : mBlocks)
            block->SetAlignment(alignment);
        return;
    }
    forSelected([&](CFTTextBlock* f) { f->SetAlignment(alignment); });
    mAlignment = alignment;
}

textAlignment CFTTextExt::GetAlignment() const
{
    // Mirrors SetAlignment: during editing a frame is asked, because mAlignment is not updated
    // then. With no selected frame, mAlignment answers even while editing.
    if (mIsEditing && !mSelectedBlocks.empty())
        return mSelectedBlocks.front()->GetAlignment();
    return mAlignment;
}

void CFTTextExt::SetFont(const sw::FontManager* converter)
{
    forFirst([&](CFTTextBlock* f) { f->SetFont(converter); });
}

std::optional<sw::Font> CFTTextExt::GetFont(bool* mixed) const
{
    // The first frame answers whatever is selected. Without frames the result is empty and *mixed
    // is left untouched, so a caller should set it beforehand.
    return mBlocks.empty() ? std::nullopt : mBlocks.front()->GetFont(mixed);
}

std::optional<sw::TextAttributes> CFTTextExt::GetFontAttr(bool* mixed) const
{
    return mBlocks.empty() ? std::nullopt : mBlocks.front()->GetFontAttr(mixed);
}

void CFTTextExt::SetTextColor(const CDDColor* color)
{
    // Reaches all frames, not just the selected ones, unlike the fill and stroke setters.
    for (const auto& block : mBlocks)
        block->SetTextColor(color);
}

void CFTTextExt::SetInsetOffset(double inset)
{
    forSelected([&](CFTTextBlock* f) { f->SetInsetOffset(inset); });
}

double CFTTextExt::GetInsetOffset() const
{
    // Taken from the first selected frame without comparing the others, so different insets go
    // unnoticed.
    return mSelectedBlocks.empty() ? 0.0 : mSelectedBlocks.front()->GetInsetOffset();
}

void CFTTextExt::SetString(const CDDString& string)
{
    forFirst([&](CFTTextBlock* f) { f->SetString(string); });
}

CDDTextBlock* CFTTextExt::GetTextBlock()
{
    // The last frame answers here, as it does in containTextLength and GetTextData, whereas fonts
    // are read from the first. The pointer leads into that frame, so it must not be kept beyond
    // the frame's life.
    return mBlocks.empty() ? nullptr : &mBlocks.back()->textBlock();
}

void CFTTextExt::copyAttributesToString(sw::AttributedString* target) const
{
    forFirst([&](CFTTextBlock* f) { f->textBlock().copyAttributesToString(target); });
}

int CFTTextExt::containTextLength() const
{
    return mBlocks.empty() ? 0 : mBlocks.back()->textBlock().getContainerTextLength();
}

void CFTTextExt::outline()
{
    // The frames share one text: a switch per frame would cancel in pairs.
    forFirst([](CFTTextBlock* f) { f->outline(); });
}

// ---- lists, spacing and fonts of the shared text

void CFTTextExt::SetListType(listType type)
{
    // The list lives in the shared text: a second call would renumber it again
    // and append an item after a final line end.
    if (CFTTextBlock* frame = firstSelected())
        frame->SetListType(type);
}

listType CFTTextExt::GetListType() const
{
    // The list belongs to the shared text, so the first frame can answer even when SetListType
    // went through another one.
    return firstBlock() ? firstBlock()->GetListType() : listType(0);
}

void CFTTextExt::SetSpacingCharacter(float kern)
{
    // The value is absolute, neither a switch nor a step, so sending it to several selected frames
    // does not cancel out or add up.
    forSelected([&](CFTTextBlock* f) { f->SetSpacingCharacter(kern); });
}

float CFTTextExt::GetSpacingCharacter() const
{
    // Read from the first frame regardless of the selection, as the line and paragraph spacings
    // below are; 0 when there are no frames.
    return firstBlock() ? firstBlock()->GetSpacingCharacter() : 0.0f;
}

void CFTTextExt::SetSpacingLine(float value)
{
    forSelected([&](CFTTextBlock* f) { f->SetSpacingLine(value); });
}

float CFTTextExt::GetSpacingLine() const
{
    return firstBlock() ? firstBlock()->GetSpacingLine() : 0.0f;
}

void CFTTextExt::SetSpacingBeforeParagraph(float value)
{
    forSelected([&](CFTTextBlock* f) { f->SetSpacingBeforeParagraph(value); });
}

float CFTTextExt::GetSpacingBeforeParagraph() const
{
    return firstBlock() ? firstBlock()->GetSpacingBeforeParagraph() : 0.0f;
}

void CFTTextExt::SetSpacingAfterParagraph(float value)
{
    forSelected([&](CFTTextBlock* f) { f->SetSpacingAfterParagraph(value); });
}

float CFTTextExt::GetSpacingAfterParagraph() const
{
    return firstBlock() ? firstBlock()->GetSpacingAfterParagraph() : 0.0f;
}

void CFTTextExt::SetFontAttr(const sw::TextAttributes* attributes)
{
    forFirst([&](CFTTextBlock* f) { f->SetFontAttr(attributes); });
}

void CFTTextExt::IncreaseFontSize(const sw::FontManager* converter)
{
    // A size step must reach the shared text once, or the growth would depend on how many frames
    // are selected.
    forFirst([&](CFTTextBlock* f) { f->IncreaseFontSize(converter); });
}

void CFTTextExt::DecreaseFontSize(const sw::FontManager* converter)
{
    forFirst([&](CFTTextBlock* f) { f->DecreaseFontSize(converter); });
}

void CFTTextExt::ChangeFontSize(const sw::FontManager* converter, double delta)
{
    // With a delta of 2 and three selected frames, a call per frame would change the same text by
    // 6.
    forFirst([&](CFTTextBlock* f) { f->ChangeFontSize(converter, delta); });
}

void CFTTextExt::SetFontSize(const sw::FontManager* converter, double size)
{
    forFirst([&](CFTTextBlock* f) { f->SetFontSize(converter, size); });
}

// ---- data fields and the text as data

int CFTTextExt::numberOfDataFields() const
{
    // The data field queries depend on a selected frame. With none selected they answer as if the
    // text had no fields: 0, an empty list, false.
    return firstSelected() ? firstSelected()->numberOfDataFields() : 0;
}

std::vector<int> CFTTextExt::dataFieldTags() const
{
    return firstSelected() ? firstSelected()->dataFieldTags() : std::vector<int>{};
}

bool CFTTextExt::containDataFields() const
{
    return firstSelected() && firstSelected()->containDataFields();
}

void CFTTextExt::setHighlightedDataField(textTagAttribute tag)
{
    if (CFTTextBlock* frame = firstSelected())
        frame->setHighlightedDataField(tag);
}

textTagAttribute CFTTextExt::getHighlightedDataField() const
{
    // Tag 0 is also the answer when no frame is selected.
    return firstSelected() ? firstSelected()->getHighlightedDataField() : textTagAttribute(0);
}

void CFTTextExt::SetObjectData(const QVariant& text)
{
    forFirst([&](CFTTextBlock* f) { f->SetObjectData(text); });
}

CDDText* CFTTextExt::GetTextData()
{
    return mBlocks.empty() ? nullptr : mBlocks.back()->GetTextData();
}

bool CFTTextExt::isTextEqual(const CDDText* text) const
{
    // One matching selected frame settles it; with an empty selection no text is ever equal.
    return std::any_of(mSelectedBlocks.begin(), mSelectedBlocks.end(),
                       [text](const CFTTextBlock* f) { return f->isTextEqual(text); });
}

bool CFTTextExt::isTextEqual(const sw::TextStorage* storage) const
{
    return std::any_of(mSelectedBlocks.begin(), mSelectedBlocks.end(),
                       [storage](const CFTTextBlock* f) { return f->isTextEqual(storage); });
}

// ---- in-place editing

void CFTTextExt::startEditText(sw::TextView* editor, sw::TextEditingHost* host)
{
    // Without a click position the origin stands in for it, so the frame looked for is the one at
    // (1, 1).
    startEditText(editor, host, 0.0, 0.0);
}

void CFTTextExt::startEditText(sw::TextView* editor, sw::TextEditingHost* host, double x, double y)
{
    // Set before the test for frames, so a component without any is still marked as editing until
    // endEditText clears it.
    mIsEditing = true;
    if (mBlocks.empty())
        return;
    // Asked before any frame starts editing and kept for the one frame that is activated below.
    const bool rulers = mBlocks.front()->needRulers(host);
    for (const auto& block : mBlocks)
        block->startEditText(editor, host);
    // The frames are upright now: the click is looked for among them as they stand.
    if (CFTTextBlock* hit = PickTextBlock(x + 1.0, y + 1.0)) {
        // The frame is looked up one unit right of and below the click, but the editor gets the
        // exact point: a click at (20, 30) is tested at (21, 31). The point is a local, valid only
        // during the activateEditor call. When no frame is hit, editing stays on with none
        // activated.
        const QPointF click(x, y);
        hit->activateEditor(&click, rulers);
        selectTextBlock(hit);
    }
}

CFTComponent* CFTTextExt::endEditText(sw::TextView* editor)
{
    // The flag makes a second call do nothing. It is cleared after the loop, so it still reads as
    // editing while the frames finish. The result is null in both cases.
    if (mIsEditing) {
        for (const auto& block : mBlocks)
            block->endEditText(editor);
        mIsEditing = false;
    }
    return nullptr;
}

void CFTTextExt::ExpandByText()
{
    for (const auto& block : mBlocks)
        block->alignEditor();
}

void CFTTextExt::textDidChange(sw::TextEditor* editor)
{
    // The text is shared, so one frame handles the notification for all of them; the selection
    // plays no part.
    if (!mBlocks.empty())
        mBlocks.front()->textDidChange(editor);
}

void CFTTextExt::textDidProcessEditing(sw::TextStorage* storage)
{
    if (!mBlocks.empty())
        mBlocks.front()->textDidProcessEditing(storage);
}

void CFTTextExt::AnchorText(sw::TextView* view)
{
    if (!mBlocks.empty())
        mBlocks.front()->AnchorText(view);
}

void CFTTextExt::placeCaretInFrame(CFTTextBlock* frame)
{
    // Needs a frame that belongs to this component while it is being edited; otherwise the call is
    // silently ignored and the caret stays put.
    if (frame && mIsEditing && indexOf(frame) >= 0)
        frame->textBlock().placeCaretAtFirstCharacter();
}
