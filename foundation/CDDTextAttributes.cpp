// CDDText: the operations that restyle the whole text. Each change is one
// editing batch of the storage (which then fixes its paragraph styles), and
// those of the look are repeated on the metrics text.
#include "foundation/CDDText.h"

#include "foundation/CAEnvironment.h"
#include "foundation/CDDColor.h"
#include "platform/text/AttributeName.h"
#include "platform/text/Font.h"
#include "platform/text/FontManager.h"
#include "platform/text/LayoutUnits.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextStorage.h"

#include <cmath>

namespace {

sw::TextRange whole(const sw::AttributedString& text)
{
    return sw::TextRange(0, text.length());
}

// The value is tested as bits, right first, so one that carries both the right and the centre bit
// comes out right-aligned. With none of the three bits the text goes left.
sw::ParagraphStyle::Alignment platformAlignment(textAlignment alignment)
{
    if (alignment & kTextAlignRight)
        return sw::ParagraphStyle::AlignRight;
    // Simple texts are not justified: the justified bit centres them.
    if (alignment & (kTextAlignCenter | kTextAlignJustified))
        return sw::ParagraphStyle::AlignCenter;
    return sw::ParagraphStyle::AlignLeft;
}

// Each run of equal paragraph style keeps its style with the new alignment.
void alignRuns(sw::TextStorage& text, sw::ParagraphStyle::Alignment alignment)
{
    for (const sw::AttributeValueRun& run :
         text.attributeRuns(sw::AttributeName::ParagraphStyle, whole(text))) {
        sw::ParagraphStyle style =
            run.value.isValid() ? run.value.value<sw::ParagraphStyle>() : sw::ParagraphStyle::defaultStyle();
        // A run without a style gets one written even when the default already has this alignment;
        // only a run that names a matching style is left untouched.
        if (run.value.isValid() && style.alignment() == alignment)
            continue;
        style.setAlignment(alignment);
        text.addAttribute(sw::AttributeName::ParagraphStyle, QVariant::fromValue(style), run.range);
    }
}

} // namespace

// Touches mContents alone. Paragraph and character spacing come through here, so the metrics text
// keeps its own spacing.
void CDDText::changeContents(const std::function<void(sw::TextStorage&)>& change)
{
    mContents->beginEditing();
    change(*mContents);
    mContents->endEditing();
}

// The same callable runs twice, first on the contents and then on the metrics text, so it must
// take what it works on from its argument and carry nothing over from the first run to the second.
void CDDText::changeBoth(const std::function<void(sw::TextStorage&)>& change)
{
    changeContents(change);
    mDefText->beginEditing();
    change(*mDefText);
    mDefText->endEditing();
}

// Hands the font of each run to convert and writes the answer over exactly that run, so mixed
// fonts stay mixed unless convert returns a constant. Without sizeChange, in "AB" where only A
// names a font, A changes and B stays as it is.
void CDDText::convertFonts(const std::function<sw::Font(const sw::Font&)>& convert, bool sizeChange)
{
    changeBoth([&](sw::TextStorage& text) {
        for (const sw::AttributeValueRun& run : text.attributeRuns(sw::AttributeName::Font, whole(text))) {
            // A size change reaches a run that names no font (older documents) from the font it shows.
            if (!run.value.isValid() && !sizeChange)
                continue;
            text.addAttribute(sw::AttributeName::Font,
                              QVariant::fromValue(convert(sw::LayoutUnits::shownFont(run.value))), run.range);
        }
    });
}

// Fonts --------------------------------------------------------------------------

void CDDText::SetFont(const sw::Font& font)
{
    if (!font.isValid())
        return;
    convertFonts([&](const sw::Font&) { return font; });
}

void CDDText::SetFont(const sw::FontManager* converter)
{
    if (!converter)
        return;
    convertFonts([&](const sw::Font& font) { return converter->convertFont(font); });
}

void CDDText::SetDefaultFont()
{
    const sw::Font font = CAEnvironment::defaultFont();
    // A fresh metrics text has no font for SetFont to replace; the default look starts with this one.
    if (font.isValid() && !mDefText->attributeAt(sw::AttributeName::Font, 0).isValid()) {
        mDefText->beginEditing();
        mDefText->addAttribute(sw::AttributeName::Font, QVariant::fromValue(font), whole(*mDefText));
        mDefText->endEditing();
    }
    // The contents are not seeded like the metrics text: their runs without a font stay without
    // one.
    SetFont(font);
}

void CDDText::SetFontSize(const sw::FontManager* converter, double size)
{
    if (!converter)
        return;
    convertFonts([&](const sw::Font& font) { return converter->convertFontToSize(font, size); }, true);
}

// Each run steps from its own size: 12 and 18 points with a delta of 2 become 14 and 20.
void CDDText::ChangeFontSize(const sw::FontManager* converter, double delta)
{
    if (!converter)
        return;
    convertFonts(
        [&](const sw::Font& font) { return converter->convertFontToSize(font, font.pointSize() + delta); },
        true);
}

// Unlike ChangeFontSize this levels the sizes: the one stepped font goes onto all runs of both
// texts, also onto those that name no font. With runs of 12 and 18 points, the first being 12, a
// step of 1 leaves 13 everywhere. Empty contents leave the metrics text alone too.
void CDDText::stepFirstFontSize(const sw::FontManager* converter, double step)
{
    const sw::Font first = sw::LayoutUnits::shownFont(QVariant::fromValue(GetFont(nullptr)));
    if (!converter || mContents->isEmpty())
        return;
    const sw::Font stepped = converter->convertFontToSize(first, first.pointSize() + step);
    convertFonts([&](const sw::Font&) { return stepped; }, true);
}

void CDDText::IncreaseFontSize(const sw::FontManager* converter)
{
    stepFirstFontSize(converter, 1);
}

void CDDText::DecreaseFontSize(const sw::FontManager* converter)
{
    stepFirstFontSize(converter, -1);
}

void CDDText::updateFontSizeWithKoeff(double factor)
{
    const sw::Font first = GetFont(nullptr);
    const double scaled = first.pointSize() * factor;
    // A factor that is not finite has no size to truncate to.
    if (!first.isValid() || !std::isfinite(scaled))
        return;
    double size = std::trunc(scaled);
    // The fraction is already gone here: 12 points by 0.8 is 9.6 and gives 9, while 12 by 0.2 is
    // 2.4, cut to 2, and takes the minimum. Zero and negative sizes take it as well.
    if (size <= 2)
        size = kMinimumFactorFontSize;
    SetFont(sw::FontManager::sharedFontManager().convertFontToSize(first, size));
}

// Keeps a size only, not a font. When GetFont has no valid font the size of the previous snapshot
// stays.
void CDDText::snapshotObject()
{
    if (const sw::Font first = GetFont(nullptr); first.isValid())
        _dSnapshotFontSize = first.pointSize();
}

// Puts the size kept by snapshotObject on the font the text has now, and that single font on the
// runs that name one. Sizes that differed between runs before the snapshot are therefore not
// brought back.
void CDDText::restoreObject()
{
    const sw::Font first = GetFont(nullptr);
    if (!first.isValid())
        return;
    SetFont(first.withPointSize(qMax(_dSnapshotFontSize, kMinimumFactorFontSize)));
}

// Attribute sets -----------------------------------------------------------------

void CDDText::SetFontAttr(const sw::TextAttributes* attributes, bool)
{
    if (!attributes)
        return;
    // setAttributes puts the set in place of what the characters had instead of merging the two.
    // Each text is tested for itself, so with empty contents the metrics text still takes the
    // look.
    changeBoth([&](sw::TextStorage& text) {
        if (!text.isEmpty())
            text.setAttributes(*attributes, whole(text));
    });
}

void CDDText::SetFontAttr(const sw::FontManager* converter, bool keepColor)
{
    if (!converter)
        return;
    // Read before the loop, because the loop rewrites the first run as well.
    const QVariant startColor = mContents->attributeAt(sw::AttributeName::ForegroundColor, 0);
    changeContents([&](sw::TextStorage& text) {
        for (const sw::AttributeRun& run : text.runs()) {
            sw::TextAttributes converted = converter->convertAttributes(run.attributes);
            // With keepColor the runs take the colour the text started with, not each its own
            // former one. A run whose converted set names no colour stays without one.
            if (keepColor && converted.contains(sw::AttributeName::ForegroundColor))
                converted.set(sw::AttributeName::ForegroundColor, startColor);
            text.setAttributes(converted, run.range);
        }
    });
    // The metrics text gets one uniform look: the attributes of its first character, converted,
    // over its whole length. That is why changeBoth is not used here.
    mDefText->beginEditing();
    mDefText->setAttributes(converter->convertAttributes(mDefText->attributesAt(0)), whole(*mDefText));
    mDefText->endEditing();
}

void CDDText::setDefComponent(const sw::TextAttributes& templateAttributes)
{
    SetFontAttr(&templateAttributes, false);
}

void CDDText::setTextColor(const CDDColor& color)
{
    changeBoth([&](sw::TextStorage& text) {
        if (color.hasColor())
            text.addAttribute(sw::AttributeName::ForegroundColor, color.toQColor(), whole(text));
        else
            text.removeAttribute(sw::AttributeName::ForegroundColor, whole(text));
    });
}

// Baseline and kern --------------------------------------------------------------

void CDDText::setBaseline(float offset)
{
    changeBoth([&](sw::TextStorage& text) {
        text.addAttribute(sw::AttributeName::BaselineOffset, double(offset), whole(text));
    });
}

void CDDText::setKerning(float kern)
{
    changeBoth([&](sw::TextStorage& text) {
        text.addAttribute(sw::AttributeName::Kern, double(kern), whole(text));
    });
}

// Differences between runs survive: values of 0 and 2 with a step of 1 become 1 and 3. A run
// without the attribute counts as 0 and ends up with the step itself.
void CDDText::stepNumber(const QString& name, double step)
{
    changeBoth([&](sw::TextStorage& text) {
        for (const sw::AttributeValueRun& run : text.attributeRuns(name, whole(text))) {
            const double value = run.value.isValid() ? run.value.toDouble() : 0.0;
            text.addAttribute(name, value + step, run.range);
        }
    });
}

void CDDText::raiseBaseline()
{
    stepNumber(sw::AttributeName::BaselineOffset, kAttributeStep);
}

void CDDText::lowerBaseline()
{
    stepNumber(sw::AttributeName::BaselineOffset, -kAttributeStep);
}

void CDDText::toggleNumber(const QString& name, double on)
{
    // An empty text shows its look through the metrics text.
    const sw::TextStorage& look = mContents->isEmpty() ? *mDefText : *mContents;
    // The first character decides once for both texts, so they cannot be toggled in opposite
    // directions. If it is underlined and the rest is not, the whole text loses the underline. Off
    // is written as 0; the attribute is not removed.
    const double value = !look.isEmpty() && look.attributesAt(0).number(name, 0.0) != 0 ? 0.0 : on;
    changeBoth([&](sw::TextStorage& text) {
        if (!text.isEmpty())
            text.addAttribute(name, value, whole(text));
    });
}

void CDDText::underline()
{
    toggleNumber(sw::AttributeName::Underline, 1);
}

// Any stroke width other than zero counts as outlined, so a text with a different width is first
// switched to 0, not to OutlineStrokeWidth.
void CDDText::outline()
{
    toggleNumber(sw::AttributeName::StrokeWidth, sw::AttributeName::OutlineStrokeWidth);
}

void CDDText::loosenKerning()
{
    stepNumber(sw::AttributeName::Kern, kAttributeStep);
}

void CDDText::tightenKerning()
{
    stepNumber(sw::AttributeName::Kern, -kAttributeStep);
}

// Paragraphs ---------------------------------------------------------------------

void CDDText::SetAlignment(textAlignment alignment)
{
    const sw::ParagraphStyle::Alignment platform = platformAlignment(alignment);
    changeBoth([&](sw::TextStorage& text) { alignRuns(text, platform); });
    mShadowCash = QImage();
}

void CDDText::SetParagraphSpacing(paragraphSpacingType type, float value)
{
    // While editing, the paragraphs of the editor's selection.
    changeContents([&](sw::TextStorage& text) {
        setParagraphSpacingOn(text, type, value, m_bIsEditing ? editingSelection() : whole(text));
    });
}

void CDDText::setParagraphSpacingOn(sw::AttributedString& text, paragraphSpacingType type, float value)
{
    setParagraphSpacingOn(text, type, value, whole(text));
}

void CDDText::setParagraphSpacingOn(sw::AttributedString& text, paragraphSpacingType type, float value,
                                    const sw::TextRange& range)
{
    // Without this check a type outside the range would reach the last branch below and be set as
    // the spacing after the paragraph.
    if (type < kSpacingLine || type > kSpacingAfterParagraph)
        return;
    for (const sw::TextRange& paragraph : text.paragraphRanges(range)) {
        // An empty paragraph has no character to read a style from or to write one to.
        if (paragraph.isEmpty())
            continue;
        // The style of the first character stands for the paragraph and is written back over all
        // of it, so a paragraph whose characters differed in style ends with one style.
        sw::ParagraphStyle style = text.attributesAt(paragraph.location)
                                       .paragraphStyle()
                                       .value_or(sw::ParagraphStyle::defaultStyle());
        if (type == kSpacingLine)
            style.setLineSpacing(value);
        else if (type == kSpacingBeforeParagraph)
            style.setParagraphSpacingBefore(value);
        else
            style.setParagraphSpacing(value);
        text.addAttribute(sw::AttributeName::ParagraphStyle, QVariant::fromValue(style), paragraph);
    }
}

void CDDText::SetSpacingCharacter(float kern)
{
    changeContents([&](sw::TextStorage& text) {
        sw::TextRange range = whole(text);
        if (m_bIsEditing) {
            range = editingSelection();
            if (range.isEmpty()) {
                // The word at the caret with the space in front of it.
                const QString& characters = text.string();
                const int caret = range.location;
                // A caret at 0 is handled apart because a start index of -1 makes lastIndexOf
                // search from the end of the string.
                const qsizetype before = caret > 0 ? characters.lastIndexOf(u' ', caret - 1) : -1;
                const qsizetype after = characters.indexOf(u' ', caret);
                // In "ab cd ef" with the caret at 4, before is 2 and after is 5, so the range
                // holds " cd". Where a side has no space the range runs to that end of the text.
                range = sw::TextRange::fromTo(before < 0 ? 0 : int(before),
                                              after < 0 ? text.length() : int(after));
            }
        }
        text.addAttribute(sw::AttributeName::Kern, double(kern), range);
    });
}
