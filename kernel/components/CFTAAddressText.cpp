/*
 * Implements a text field that holds two texts, its own content and a hint label, and switches
 * between them. The label stands in while the content is empty and no editing is under way;
 * drawing and fitting both ask showsLabel for that, while picking looks at the content alone.
 * Changes of font, alignment and scale go to both texts, so the look holds when one replaces the
 * other. Whatever changes which text is shown, or its size, has to be followed by a new fit of the
 * frame.
 */
#include "kernel/components/CFTAAddressText.h"

#include "base/GeometryUtils.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDDrawer.h"
#include "platform/text/TextAttributes.h"

namespace {

const CDDColor& labelGrey()
{
    // Built on first use and shared by all fields afterwards.
    static const CDDColor grey(0.48f, 0.48f, 0.48f, 1.0f);
    return grey;
}

// Country groups of the address format.
constexpr int kCountryUSA = 0;
constexpr int kCountryOther = 1;
constexpr int kCountryCanada = 2;

} // namespace

CFTAAddressText::CFTAAddressText(const CFTComponent* defaults) : CFTAText(defaults, false)
{
    init(defaults);
}

CFTAAddressText::CFTAAddressText(double x, double y, textCategory category, const CDDString* label,
                                 const CFTComponent* defaults)
    : CFTAText(x, y, defaults, false)
{
    // init resets category, side and address type to their defaults, so the arguments have to be
    // assigned after it.
    init(defaults);
    m_textCategory = category;
    if (label)
        setLabel(*label);
}

CFTAAddressText::CFTAAddressText(bool toFrom, textCategory category, addressType type, const CDDString* label,
                                 const CFTComponent* defaults)
    : CFTAText(defaults, false)
{
    init(defaults);
    m_bToFrom = toFrom;
    m_textCategory = category;
    m_addressType = type;
    if (label)
        setLabel(*label);
}

void CFTAAddressText::init(const CFTComponent* defaults)
{
    // Attributes go in first, then a valid font on top of them; the colour is set last so that
    // nothing taken from the defaults can replace the grey.
    if (defaults) {
        if (const auto attributes = defaults->GetFontAttr(nullptr))
            mLabel.setDefComponent(*attributes);
        if (const auto font = defaults->GetFont(nullptr); font && font->isValid())
            mLabel.SetFont(*font);
    }
    // Grey in every case: the label is a hint, never the field's own look.
    mLabel.setTextColor(labelGrey());
    m_fieldMode = 2;
    m_textCategory = kDefaultCategory;
    m_bToFrom = true;
    m_addressType = 1;
    m_bPreferred = true;
    m_addressCountry = kCountryOther;
}

// ---- picking and drawing

CFTComponent* CFTAAddressText::PickMe(double x, double y, bool& selected, double t, actionType& action,
                                      int modifiers)
{
    if (!mpText.isEmpty())
        return CFTAText::PickMe(x, y, selected, t, action, modifiers);
    // Turns the point back by the frame's angle about its centre, so the test below can use the
    // unrotated rectangle. The bounds are strict: with left 10 and width 100, x = 10 misses and x
    // = 10.5 hits.
    rotatePoint(&x, &y, -mdAngle, centerX(), centerY());
    const double left = mdOriginX, top = mdOriginY;
    if (!(x > left && x < left + mdSizeX && y > top && y < top + mdSizeY))
        return nullptr;
    // Without a background, a point inside the frame but off the label's text counts as a grab of
    // the body. In the other cases action keeps the value the caller passed in.
    if (!m_bFillBack && !mLabel.hitPoint(x - left, y - top, mdSizeX, mdSizeY))
        action = kActionBody;
    return this;
}

void CFTAAddressText::Draw(CDDDrawer* drawer, bool border, const CFTComponentsInterface* components,
                           bool current, bool rendering)
{
    if (!drawer)
        return;
    if (!showsLabel()) {
        CFTAText::Draw(drawer, border, components, current, rendering);
        return;
    }
    // The label is a design-time hint: printing and export show nothing.
    if (rendering)
        return;
    // A pending fit is carried out before drawing, so the label and the selection frame below use
    // the new size.
    if (m_bNeedExpand) {
        ExpandByText();
        m_bNeedExpand = false;
    }
    mLabel.draw(TextDrawRequest{
        .x = mdOriginX, .y = mdOriginY, .w = mdSizeX, .h = mdSizeY, .drawer = drawer, .angle = mdAngle});
    if (border)
        drawer->DrawSelectTextRect(mdOriginX, mdOriginY, mdSizeX, mdSizeY, mdAngle);
}

void CFTAAddressText::updateFontSizeWithKoeff(double factor)
{
    mpText.updateFontSizeWithKoeff(factor);
    mLabel.updateFontSizeWithKoeff(factor);
    ExpandByText();
}

// ---- editing and fitting

void CFTAAddressText::startEditingAt(sw::TextEditingHost* host, const QPointF* click)
{
    // Holds the frame's size when editing starts on an empty field, instead of shrinking it to the
    // empty text. ExpandByText lifts the hold.
    if (mpText.isEmpty())
        m_bDontAutoResize = true;
    CFTAText::startEditingAt(host, click);
}

CFTComponent* CFTAAddressText::endEditText(sw::TextView* editor)
{
    CFTAText::endEditText(editor);
    // A field left empty shows its label again, so the frame needs a fit to the label.
    if (mpText.isEmpty())
        NeedAutoExpand();
    return this;
}

void CFTAAddressText::ExpandByText()
{
    CDDText& measured = showsLabel() ? mLabel : mpText;
    const QSizeF content = measured.getContSize();
    // The hold on the size lasts only while editing and while the text fits: in a frame 100 wide,
    // content of 80 keeps it, content of 120 clears it. Outside editing it is cleared in every
    // case.
    if (content.width() > mdSizeX || !m_bIsEditing)
        m_bDontAutoResize = false;
    ExpandBySize(content.width(), content.height());
}

bool CFTAAddressText::setFormat(const CAddressFormat*, int)
{
    // No address format yields a country code yet: every field is "other".
    m_addressCountry = kCountryOther;
    return false;
}

void CFTAAddressText::SetAlignment(textAlignment alignment)
{
    mLabel.SetAlignment(alignment);
    CFTAText::SetAlignment(alignment);
}

// ---- fonts

void CFTAAddressText::restyle(const std::function<void(CDDText&)>& change)
{
    change(mLabel);
    CFTAText::restyle(change);
}

// Bypasses restyle because the label's call takes an extra argument.
void CFTAAddressText::SetFontAttr(const sw::TextAttributes* attributes)
{
    mLabel.SetFontAttr(attributes, true);
    CFTAText::SetFontAttr(attributes);
}

void CFTAAddressText::SetFontSize(const sw::FontManager* converter, double size)
{
    // The label takes the font only, as a font-panel conversion would give it.
    mLabel.SetFont(converter);
    CFTAText::SetFontSize(converter, size);
}

// ---- data field

void CFTAAddressText::SetTextCategory(textCategory category, const CDDString* label)
{
    // Replaces the label's string without refitting the frame, unlike setLabel.
    m_textCategory = category;
    if (label)
        mLabel.setString(*label, nullptr);
}

CFTComponent* CFTAAddressText::GetObjectForTextCategory(textCategory category)
{
    // Only the category is compared; side and address type play no part in this lookup.
    return category == m_textCategory ? this : nullptr;
}

const CFTComponent* CFTAAddressText::GetObjectForTextCategory(textCategory category) const
{
    return category == m_textCategory ? this : nullptr;
}

int CFTAAddressText::GetContainTextCategories(textCategory* out, int n)
{
    if (!out || n < 1)
        return 0;
    out[0] = textCategory(m_textCategory);
    return 1;
}

void CFTAAddressText::SetString(bool toFrom, textCategory category, addressType type, const CDDString& string,
                                textCategory, bool)
{
    if (toFrom == m_bToFrom && category == m_textCategory && type == m_addressType)
        SetString(string);
}

void CFTAAddressText::setLabel(const CDDString& label)
{
    // The look is read before the string is replaced and handed back with it, so a new label keeps
    // its font and grey.
    const sw::TextAttributes look = mLabel.GetFontAttr(nullptr);
    mLabel.setString(label, &look);
    // With content present the frame is measured by that content, so a new label does not affect
    // its size.
    if (mpText.isEmpty())
        ExpandByText();
}

double CFTAAddressText::GetPaddedRightSizeX()
{
    const double offset = mpText.getContOffsetX();
    if (m_addressCountry == kCountryUSA && m_textCategory >= 13 && m_textCategory <= 15)
        return mpText.getDefXSpacing() - 2 * offset;
    // The padding is the width of one or two spaces less the content offset on both sides: a space
    // 4 wide with an offset of 1 gives 4 - 2 = 2.
    const char* pad =
        (m_addressCountry == kCountryCanada && (m_textCategory == 14 || m_textCategory == 15)) ? "  " : " ";
    return mpText.getSpaceXSpacing(pad) - 2 * offset;
}

bool CFTAAddressText::isEnabled(bool asked)
{
    // Mode 0 is off and mode 1 is on whatever the content. Any other mode, such as the default 2,
    // is on when asked is set, when there is text, or during editing.
    if (m_fieldMode == 0)
        return false;
    if (m_fieldMode == 1 || asked)
        return true;
    return !mpText.isEmpty() || m_bIsEditing;
}

// ---- archive, snapshot, copy

bool CFTAAddressText::Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list)
{
    using namespace ArchiveKey;
    if (!CFTAText::Serialize(archive, list))
        return false;
    if (archive.m_bStoring) {
        archive.SetData(TextCategory, m_textCategory);
        archive.SetData(FieldMode, m_fieldMode);
        archive.SetData(AddressPanelToFrom, m_bToFrom);
        archive.SetData(AddressSource, m_addressType);
        archive.SetData(IsPreferred, m_bPreferred);
        archive.SetData(Label, mLabel);
        return true;
    }
    // Older files said "Enabled"; whatever its value, such a field is automatic.
    bool enabled = false;
    // Mode 2 is set first, so it stands when "Enabled" is found, and FieldMode is then not
    // consulted.
    m_fieldMode = 2;
    if (!archive.GetData(Enabled, &enabled))
        archive.GetData(FieldMode, &m_fieldMode);
    // -1 marks "no category": a missing key or a stored -1 leaves the current category alone.
    int category = -1;
    if (archive.GetData(TextCategory, &category) && category != -1)
        m_textCategory = category;
    archive.GetData(AddressPanelToFrom, &m_bToFrom);
    archive.GetData(AddressSource, &m_addressType);
    archive.GetData(IsPreferred, &m_bPreferred);
    if (!archive.GetData(Label, mLabel)) {
        // A field stored without a label gets the default one in the look of its own text. The
        // grey follows because that look brings the text's colour along.
        const sw::TextAttributes look = mpText.GetFontAttr(nullptr);
        mLabel.setString(CDDString::createDefTextLabel(), &look);
        mLabel.setTextColor(labelGrey());
    }
    // Comes last, since the fit needs both the content read by the base class and the label.
    ExpandByText();
    return true;
}

void CFTAAddressText::snapshotObject()
{
    CFTAText::snapshotObject();
    mpText.snapshotObject();
}

void CFTAAddressText::restoreObject()
{
    CFTAText::restoreObject();
    mpText.restoreObject();
    // The restored text may differ in size or be empty, so the frame is fitted again once it is
    // back.
    ExpandByText();
}

void CFTAAddressText::Copy(const CFTComponent* other)
{
    CFTAText::Copy(other);
    // The source may be another kind of component, which has no label to take a look from. From a
    // field, this step takes the label's look, not its wording, category or mode.
    const auto* field = dynamic_cast<const CFTAAddressText*>(other);
    if (!field || field == this)
        return;
    const sw::TextAttributes look = field->getLabel()->GetFontAttr(nullptr);
    mLabel.SetFontAttr(&look, false);
}

void CFTAAddressText::SetMinMax(int dot)
{
    // Tests the content alone, so an empty field is limited by its label even during editing,
    // where ExpandByText measures the content.
    SetMinMaxSize(dot, mpText.isEmpty() ? mLabel : mpText);
}
