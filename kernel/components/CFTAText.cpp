/*
 * Keeps a CDDText and the frame around it in step. Font and kerning changes go to mpText and then
 * refit the frame through ExpandByText; a refit marked in m_bNeedExpand waits for the next Draw or
 * store. A handle drag begins in StartOperation, which notes the handle's position and limits, and
 * MoveDot applies each step against them. The frame is stored unturned, so points are turned back
 * by mdAngle before they are tested. Editing borrows an editor shared between texts, so another
 * text can end it.
 */
#include "kernel/components/CFTAText.h"

#include "base/GeometryUtils.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDDrawer.h"
#include "platform/text/TextAttributes.h"
#include "text/CCFieldEditor.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kNoLimit = 1000000.0;

// The operation modes in which the user sizes or moves the frame by hand.
bool sizesByHand(operMode mode)
{
    return mode == 1 || mode == 4 || mode == 6 || mode == 10;
}

// If the bounds are the wrong way round, low wins: clampTo(7, 10, 5) gives 10, where std::clamp
// would be undefined.
double clampTo(double value, double low, double high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

CFTAText::CFTAText(const CFTComponent* defaults, bool circle) : mpText(circle)
{
    init(defaults);
}

CFTAText::CFTAText(double x, double y, const CFTComponent* defaults, bool circle)
    : CFTComponent(x, y, 10, 15), mpText(circle)
{
    // init comes first so that mpText has the font of the defaults before it is asked for
    // minSizeY. The 10 by 15 given to the base class is only a filler, and the width of 3 lasts
    // until the text is fitted.
    init(defaults);
    mdSizeX = 3.0;
    mdSizeY = mpText.minSizeY();
}

CFTAText::CFTAText(double x, double y, double width, double height, const CFTComponent* defaults, bool circle)
    : CFTComponent(x, y, width, height), mpText(circle)
{
    init(defaults);
}

CFTAText::~CFTAText() = default;

void CFTAText::init(const CFTComponent* defaults)
{
    m_bFillBack = false;
    m_alignment = kTextAlignLeft;
    if (defaults) {
        m_alignment = defaults->GetAlignment();
        m_bFillBack = defaults->GetHaveBackColor();
        mBackColor.copy(defaults->GetFillColor());
        mTextColor.copy(defaults->GetTextColor());
        if (const auto attributes = defaults->GetFontAttr(nullptr))
            mpText.setDefComponent(*attributes);
    }
    m_bIsEditing = m_bDontAutoResize = m_bNeedExpand = false;
}

// ---- picking and handles

CFTComponent* CFTAText::PickMe(double x, double y, bool&, double, actionType& action, int)
{
    rotatePoint(&x, &y, -mdAngle, centerX(), centerY());
    const double left = mdOriginX, top = mdOriginY;
    if (!(x > left && x < left + mdSizeX && y > top && y < top + mdSizeY))
        return nullptr;
    // A point inside the frame always returns this text; only the action differs. An empty or
    // filled text acts as a solid body, while in any other text a point that misses the letters
    // counts as the outline.
    if (mpText.isEmpty() || m_bFillBack || mpText.hitPoint(x - left, y - top, mdSizeX, mdSizeY))
        action = kActionBody;
    else
        action = kActionOutline;
    return this;
}

int CFTAText::PickMyDot(double x, double y, double t)
{
    rotatePoint(&x, &y, -mdAngle, centerX(), centerY());
    if (!(y > mdOriginY && y < mdOriginY + mdSizeY))
        return 0;
    // The left side is tested first and wins when both are in reach: with a width of 3 and t = 4,
    // a point on the right side is 3 away from the left one and gives 6. Each side can be grabbed
    // along its full height.
    if (std::fabs(x - mdOriginX) < t)
        return 6;
    if (std::fabs(x - (mdOriginX + mdSizeX)) < t)
        return 14;
    return 0;
}

int CFTAText::getCursorRectsByType(cursorType type, SRect* rects, bool selected, double t)
{
    if (type != kCursorLeftRight || !selected || m_bIsEditing || !rects)
        return 0;
    const double cx = centerX(), cy = centerY();
    const double edges[2] = {mdOriginX, mdOriginX + mdSizeX};
    for (int i = 0; i < 2; ++i) {
        double mx = edges[i], my = cy;
        rotatePoint(&mx, &my, mdAngle, cx, cy);
        rects[i] = SRect{mx - t, my - mdSizeY / 2, 2 * t, mdSizeY};
    }
    return 2;
}

// ---- interactive operations

void CFTAText::StartOperation(operMode mode, const CFTViewContext* view, int modifiers, int dot)
{
    // The flag keeps ExpandBySize from shrinking a hand-set width to the text. Text that grows
    // wider than the frame clears it again.
    if (sizesByHand(mode))
        m_bDontAutoResize = true;
    CFTComponent::StartOperation(mode, view, modifiers, dot);
    if (mode == 4 || mode == 10)
        TextStartMoveDot(dot);
}

void CFTAText::MoveDot(int& dot, double dx, double dy, const CFTViewContext*)
{
    const double oldX = centerX(), oldY = centerY();
    rotatePoint(&dx, &dy, -mdAngle, 0, 0);
    // The lowest bit of the code marks a handle that moves vertically. The drag is already in the
    // frame's own axes, so dx follows the width even when the frame is turned.
    if (dot & 1)
        TextMoveDotY(dot, dy);
    else
        TextMoveDotX(dot, dx);
    if (mdAngle != 0)
        keepTurnedCentre(oldX, oldY);
    invalidateWrapPath();
}

void CFTAText::keepTurnedCentre(double oldCenterX, double oldCenterY)
{
    // The frame turns about its own centre, so a resize alone would make the side opposite the
    // handle drift. Turning the new centre about the old one holds that side still: widening 100
    // to 120 on the right moves the centre by 10, and under a quarter turn that 10 has to run
    // vertically. SetOrigin also takes the editing origin along.
    double x = centerX(), y = centerY();
    rotatePoint(&x, &y, mdAngle, oldCenterX, oldCenterY);
    CFTAText::SetOrigin(x - mdSizeX / 2, y - mdSizeY / 2);
}

void CFTAText::SetMinMax(int dot)
{
    SetMinMaxSize(dot, mpText);
}

void CFTAText::SetMinMaxSize(int dot, CDDText& text)
{
    // These limit the position of the dragged edge, not the size, so that the frame cannot become
    // smaller than its text. With origin 10, width 100 and content 30, the right edge stays at 40
    // or more and the left edge at 80 or less.
    if (dot & 8) {
        mdMinX = mdOriginX + text.getContSizeX();
        mdMaxX = kNoLimit;
    } else {
        mdMinX = -kNoLimit;
        mdMaxX = mdOriginX + mdSizeX - text.getContSizeX();
    }
    if (dot & 2) {
        mdMinY = mdOriginY + text.getContSizeY();
        mdMaxY = kNoLimit;
    } else {
        mdMinY = -kNoLimit;
        mdMaxY = mdOriginY + mdSizeY - text.getContSizeY();
    }
}

void CFTAText::TextStartMoveDot(int dot)
{
    // A side handle notes only the axis it moves: 14 is binary 1110, so its clear lowest bit makes
    // X start at the right edge, and its set bit 4 leaves Y alone. A code with both bits set notes
    // neither.
    if (!(dot & 1))
        mdDotPosX = (dot & 8) ? mdOriginX + mdSizeX : mdOriginX;
    if (!(dot & 4))
        mdDotPosY = (dot & 2) ? mdOriginY + mdSizeY : mdOriginY;
    SetMinMax(dot);
}

// The change is the difference between two clamped positions. With a minimum of 40 and the handle
// at 50, a step of -30 gives 40 - 50 = -10. The position then stands at 20, and a step of +10
// gives 40 - 40 = 0: the edge waits until the pointer is back beyond 40.
double CFTAText::CorrectVectorX(double d) const
{
    return clampTo(mdDotPosX + d, mdMinX, mdMaxX) - clampTo(mdDotPosX, mdMinX, mdMaxX);
}

double CFTAText::CorrectVectorY(double d) const
{
    return clampTo(mdDotPosY + d, mdMinY, mdMaxY) - clampTo(mdDotPosY, mdMinY, mdMaxY);
}

double CFTAText::TextMoveDotX(int dot, double dx)
{
    const double change = CorrectVectorX(dx);
    // Unclamped: moving back past a limit first undoes the overshoot.
    mdDotPosX += dx;
    if (dot & 8) {
        mdSizeX += change;
    } else {
        mdOriginX += change;
        mdSizeX -= change;
    }
    invalidateWrapPath();
    return change;
}

double CFTAText::TextMoveDotY(int dot, double dy)
{
    const double change = CorrectVectorY(dy);
    mdDotPosY += dy;
    if (dot & 2) {
        mdSizeY += change;
    } else {
        mdOriginY += change;
        mdSizeY -= change;
    }
    invalidateWrapPath();
    return change;
}

// ---- fitting

void CFTAText::ExpandByText()
{
    // CFTACircleText overrides this with nothing, so the calls to it in this class leave a circle
    // text's frame alone.
    const QSizeF content = mpText.getContSize();
    ExpandBySize(content.width(), content.height());
}

void CFTAText::ExpandBySize(double width, double height)
{
    const double oldCenterX = centerX(), oldCenterY = centerY();
    const double oldWidth = float(mdSizeX), oldHeight = float(mdSizeY);
    // A width set by hand holds only while the text fits: at 200 wide, content of 150 keeps the
    // width, while content of 250 widens the frame and turns automatic sizing back on. The height
    // is fitted in either case.
    if (width > oldWidth)
        m_bDontAutoResize = false;
    if ((!m_bDontAutoResize || width > oldWidth) && width < kNoLimit) {
        const int horizontal = m_alignment & 0xF;
        // The aligned edge stays in place. Going from 100 to 130 wide, right alignment moves the
        // origin by -30, centring by -15 and left alignment not at all.
        if (horizontal & kTextAlignRight) {
            mdOriginX += oldWidth - width;
            mdSizeX -= oldWidth - width;
        } else if (horizontal == kTextAlignCenter) {
            mdOriginX -= (width - oldWidth) / 2;
            mdSizeX += width - oldWidth;
        } else {
            mdSizeX += width - oldWidth;
        }
    }
    // Bit 0x20 holds the bottom edge still and 0x10 the middle; with neither, the top stays. If
    // both are set, the bottom wins.
    if (m_alignment & 0x20) {
        mdOriginY += oldHeight - height;
        mdSizeY -= oldHeight - height;
    } else if (m_alignment & 0x10) {
        mdOriginY -= (height - oldHeight) / 2;
        mdSizeY += height - oldHeight;
    } else {
        mdSizeY += height - oldHeight;
    }
    if (mdAngle != 0)
        keepTurnedCentre(oldCenterX, oldCenterY);
    invalidateWrapPath();
}

void CFTAText::setDefText(const CDDString& string)
{
    mpText.setDefText(string);
    ExpandByText();
}

// ---- drawing

void CFTAText::Draw(CDDDrawer* drawer, bool, const CFTComponentsInterface* components, bool, bool)
{
    if (!drawer)
        return;
    if (m_bNeedExpand) {
        ExpandByText();
        m_bNeedExpand = false;
    }
    if (!m_bIsEditing)
        drawShadow(drawer, components);
    const bool stroked = IsStroked();
    mpText.draw(TextDrawRequest{.x = mdOriginX,
                                .y = mdOriginY,
                                .w = mdSizeX,
                                .h = mdSizeY,
                                .fillBack = m_bFillBack,
                                .back = &mBackColor,
                                .drawer = drawer,
                                .angle = mdAngle,
                                .outline = stroked ? &mOutlineColor : nullptr,
                                .pen = stroked ? &mOutlinePen : nullptr});
}

void CFTAText::DrawSelection(CDDDrawer* drawer, const CFTViewContext*)
{
    if (drawer && !m_bIsEditing)
        drawer->DrawSelectTextRect(mdOriginX, mdOriginY, mdSizeX, mdSizeY, mdAngle);
}

// ---- geometry

void CFTAText::updateCoordWithKoeff(double kx, double ky, double, double)
{
    // Positions scale but sizes do not, so the aligned point is the one that gets scaled. With kx
    // = 2, origin 10 and width 30, right alignment takes the right edge from 40 to 80 and the
    // origin to 50; centred, the middle goes from 25 to 50 and the origin to 35.
    mdOriginY *= ky;
    if (m_alignment == kTextAlignRight)
        mdOriginX = kx * (mdOriginX + mdSizeX) - mdSizeX;
    else if (m_alignment == kTextAlignCenter)
        mdOriginX = kx * (mdOriginX + mdSizeX / 2) - mdSizeX / 2;
    else
        mdOriginX *= kx;
    invalidateWrapPath();
}

void CFTAText::SetAngle(double angle)
{
    mdAngle = angle;
    invalidateWrapPath();
    if (m_bIsEditing)
        mpText.setEditorAngle(angle, mdOriginX, mdOriginY, mdSizeX, mdSizeY);
}

void CFTAText::SetOrigin(double x, double y)
{
    CFTComponent::SetOrigin(x, y);
    mpText.setEditingOrigin(x, y);
}

// ---- colours

bool CFTAText::editorHasSelection() const
{
    // The editor is shared, so its selection concerns this text only while this text is the one
    // being edited. That is why the first two tests come before it.
    return m_bIsEditing && mpText.isEditing() && !CDDText::sharedEditor().selectedRange().isEmpty();
}

void CFTAText::SetFillColor(const CDDColor* color)
{
    // While letters are selected in the editor, the frame's background is left alone. Otherwise a
    // null colour still switches the background on, with the colour it already had.
    if (editorHasSelection())
        return;
    if (color)
        mBackColor.copy(color);
    m_bFillBack = true;
}

void CFTAText::SetTextColor(const CDDColor* color)
{
    if (!color || editorHasSelection())
        return;
    mpText.setTextColor(*color);
    mTextColor.copy(color);
}

void CFTAText::SetFilled(bool filled)
{
    m_bFillBack = filled;
    mShadow.invalidateCache();
}

// ---- editing

void CFTAText::startEditText(sw::TextView*, sw::TextEditingHost* host)
{
    startEditingAt(host, nullptr);
}

void CFTAText::startEditText(sw::TextView*, sw::TextEditingHost* host, double x, double y)
{
    const QPointF click(x, y);
    startEditingAt(host, &click);
}

void CFTAText::startEditingAt(sw::TextEditingHost* host, const QPointF* click)
{
    m_bIsEditing = true;
    // Another text taking the shared editor ends this edit too.
    mpText.setEditingTakenAwayHandler([this] { m_bIsEditing = false; });
    mpText.startEditing(mdOriginX, mdOriginY, mdSizeX, mdSizeY, textAlignment(m_alignment), click, host,
                        isFieldEditor(), -1, true, mdAngle);
}

// If another text took the editor, the handler has already cleared m_bIsEditing, and endEditing is
// skipped because that edit is over. The handler holds a bare this, so it is replaced by an empty
// one here.
CFTComponent* CFTAText::endEditText(sw::TextView*)
{
    if (m_bIsEditing)
        mpText.endEditing();
    mpText.setEditingTakenAwayHandler({});
    m_bIsEditing = false;
    return this;
}

void CFTAText::selectAll()
{
    if (m_bIsEditing)
        mpText.selectAll();
}

void CFTAText::AlignEditorFrame()
{
    if (m_bIsEditing)
        mpText.alignEditorFrame(mdAngle, mdOriginX, mdOriginY, mdSizeX, mdSizeY);
}

void CFTAText::SetAlignment(textAlignment alignment)
{
    mpText.SetAlignment(alignment);
    m_alignment = alignment;
    mShadow.invalidateCache();
}

// ---- fonts

void CFTAText::restyle(const std::function<void(CDDText&)>& change)
{
    // The fit has to follow the change, since it measures the text in its new style.
    change(mpText);
    ExpandByText();
}

void CFTAText::SetFont(const sw::FontManager* converter)
{
    restyle([converter](CDDText& text) { text.SetFont(converter); });
}

void CFTAText::SetFontAttr(const sw::TextAttributes* attributes)
{
    mpText.SetFontAttr(attributes, false);
    ExpandByText();
}

void CFTAText::IncreaseFontSize(const sw::FontManager* converter)
{
    restyle([converter](CDDText& text) { text.IncreaseFontSize(converter); });
}

void CFTAText::DecreaseFontSize(const sw::FontManager* converter)
{
    restyle([converter](CDDText& text) { text.DecreaseFontSize(converter); });
}

void CFTAText::raiseBaseline()
{
    restyle([](CDDText& text) { text.raiseBaseline(); });
}

void CFTAText::lowerBaseline()
{
    restyle([](CDDText& text) { text.lowerBaseline(); });
}

void CFTAText::underline()
{
    restyle([](CDDText& text) { text.underline(); });
}

void CFTAText::outline()
{
    restyle([](CDDText& text) { text.outline(); });
}

void CFTAText::loosenKerning()
{
    restyle([](CDDText& text) { text.loosenKerning(); });
}

void CFTAText::tightenKerning()
{
    restyle([](CDDText& text) { text.tightenKerning(); });
}

void CFTAText::setBaseline(float offset)
{
    restyle([offset](CDDText& text) { text.setBaseline(offset); });
}

void CFTAText::setKerning(float kern)
{
    restyle([kern](CDDText& text) { text.setKerning(kern); });
}

void CFTAText::ChangeFontSize(const sw::FontManager* converter, double delta)
{
    restyle([converter, delta](CDDText& text) { text.ChangeFontSize(converter, delta); });
}

void CFTAText::SetFontSize(const sw::FontManager* converter, double size)
{
    mpText.SetFontSize(converter, size);
    ExpandByText();
}

// ---- text content

void CFTAText::setRepresentationType(objectRepType type, bool apply)
{
    // The type is noted even when it is not applied. Applying it rewrites the string itself, so
    // the earlier letter case is not kept; a null result leaves the text as it was.
    _representation = type;
    if (!apply || mpText.isEmpty())
        return;
    const CDDString current = mpText.getString();
    const std::unique_ptr<CDDString> changed = (type & 0x10)
                                                   ? CDDString::createStringWithUppercase(current)
                                                   : CDDString::createStringWithCapitalize(current, false);
    if (changed)
        SetString(*changed);
}

void CFTAText::SetString(const CDDString& string)
{
    // The look is read before the string is replaced, so that the new characters take over the old
    // style.
    const sw::TextAttributes look = mpText.GetFontAttr(nullptr);
    mpText.setString(string, &look);
    mpText.SetAlignment(textAlignment(m_alignment));
    NeedAutoExpand();
}

void CFTAText::SetAttributedString(const CDDString& string)
{
    mpText.setAttributedString(string);
    mpText.SetAlignment(textAlignment(m_alignment));
    NeedAutoExpand();
}

// ---- archive

bool CFTAText::SerializeText(const CDDArchive& archive)
{
    using namespace ArchiveKey;
    if (archive.m_bStoring && m_bNeedExpand) {
        // The frame is archived as drawn and as a reader fits it: a page read back
        // and saved unchanged gives the same record (and keeps its preview).
        ExpandByText();
        m_bNeedExpand = false;
    }
    CFTComponent::Serialize(archive, nullptr);
    if (archive.m_bStoring) {
        archive.SetData(TextStorage2, mpText);
        archive.SetData(FillBackground, m_bFillBack);
        archive.SetData(BackgroundColor, mBackColor);
        archive.SetData(TextColor, mTextColor);
        archive.SetData(HorizontalAlignment, m_alignment);
        archive.SetData(DontAutoResize, m_bDontAutoResize);
        return true;
    }
    archive.GetData(TextStorage2, mpText);
    archive.GetData(FillBackground, &m_bFillBack);
    archive.GetData(BackgroundColor, mBackColor);
    archive.GetData(TextColor, mTextColor);
    archive.GetData(HorizontalAlignment, &m_alignment);
    archive.GetData(DontAutoResize, &m_bDontAutoResize);
    // Comes last because it depends on what was just read: m_bDontAutoResize decides whether a
    // frame wider than its text keeps its width, and m_alignment decides which edge stays put.
    ExpandByText();
    return true;
}

bool CFTAText::Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list)
{
    SerializeText(archive);
    if (archive.m_bStoring || !list)
        return true;
    CDDArchive linked(false);
    if (!archive.GetData(ArchiveKey::LinkedText, linked))
        return true;
    // Only a text frame is kept; anything else the nested record makes is freed.
    std::unique_ptr<CFTComponent> made(CFTComponent::SerializeFromArchive(linked, nullptr, nullptr));
    auto* text = dynamic_cast<CFTAText*>(made.get());
    if (!text)
        return true;
    // SerializeText is used rather than Serialize, so this call does not follow a further link
    // inside the linked record.
    text->SerializeText(linked);
    list->push_back(made.release());
    return true;
}

// ---- copy

void CFTAText::Copy(const CFTComponent* other)
{
    // The base part is copied whatever the other component is; the rest needs another text. What
    // is added here is the look, that is fill, alignment, colours and font, and not the
    // characters.
    CFTComponent::Copy(other);
    if (!other || other == this || other->getType() != kCompText)
        return;
    m_bFillBack = other->GetHaveBackColor();
    m_alignment = other->GetAlignment();
    mBackColor.copy(other->GetFillColor());
    mTextColor.copy(other->GetTextColor());
    if (const auto* text = dynamic_cast<const CFTAText*>(other))
        m_bDontAutoResize = text->m_bDontAutoResize;
    if (const auto attributes = other->GetFontAttr(nullptr))
        mpText.SetFontAttr(&*attributes, false);
}
