/*
 * Puts a text layout on the page as a component that can be turned, sized, linked and edited in
 * place. The frame and angle are the component's, while the text, its layout and its editor are
 * reached through mTextBlock, which is given the current frame at each draw. Picking and sizing
 * turn the mouse data back by the angle and then work on an upright rectangle. Editing runs at
 * angle 0: startEditText saves the angle and endEditText restores it, and in between layout
 * updates, shadow, selection dots and cursor rectangles are suspended.
 */
#include "kernel/components/CFTTextBlock.h"

#include "base/GeometryUtils.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDDrawer.h"
#include "foundation/CDDText.h"
#include "kernel/components/CFTViewContext.h"
#include "platform/text/TextStorage.h"
#include "text/CCLayoutManager.h"
#include "text/CCTextView.h"

#include <cmath>

namespace {

// The operation modes in which the user creates or sizes the frame by hand.
bool sizesByHand(operMode mode)
{
    return mode == 1 || mode == 4 || mode == 6 || mode == 10;
}

} // namespace

CFTTextBlock::CFTTextBlock(std::shared_ptr<CCLayoutManager> lm, bool atFront)
    : CFTTextBlock(0, 0, CDDTextBlock::kDefaultWidth, CDDTextBlock::kDefaultHeight, std::move(lm), atFront)
{
}

CFTTextBlock::CFTTextBlock(double x, double y, std::shared_ptr<CCLayoutManager> lm, bool atFront)
    : CFTTextBlock(x, y, CDDTextBlock::kDefaultWidth, CDDTextBlock::kDefaultHeight, std::move(lm), atFront)
{
}

CFTTextBlock::CFTTextBlock(double x, double y, double width, double height,
                           std::shared_ptr<CCLayoutManager> lm, bool atFront)
    : CFTComponent(x, y, width, height), mTextBlock(width, height)
{
    mTextBlock.setLayoutManager(std::move(lm), atFront);
    mOutlineColor.setRGBA(0, 0, 0, 1);
}

CFTTextBlock::~CFTTextBlock() = default;

// Turns a page point back round the frame's centre, so it can be compared with the upright frame.
// For a 200 x 100 frame at 0, 0 with a quarter turn, the point (100, 140) is 90 from the centre
// and comes back at y 50 and x 10 or 190: inside.
QPointF CFTTextBlock::unturned(double x, double y) const
{
    if (mdAngle != 0)
        rotatePoint(&x, &y, -mdAngle, centerX(), centerY());
    return QPointF(x, y);
}

// ---- picking

CFTComponent* CFTTextBlock::PickMe(double x, double y, bool&, double, actionType& action, int)
{
    const QPointF p = unturned(x, y);
    // The comparisons are strict, so a point exactly on the edge misses and a frame of zero width
    // or height cannot be picked. The action is written only on a hit.
    if (!(p.x() > mdOriginX && p.x() < mdOriginX + mdSizeX && p.y() > mdOriginY &&
          p.y() < mdOriginY + mdSizeY))
        return nullptr;
    action = kActionBody;
    return this;
}

int CFTTextBlock::PickMyDot(double x, double y, double t)
{
    const QPointF p = unturned(x, y);
    // With t = 4 a link dot is hit within 3 of its centre on both axes. Link dots are tested
    // before the sizing dots, so they win where the two overlap on a small frame.
    const double limit = 0.75 * t;
    if (std::fabs(p.x() - mdOriginX) <= limit && std::fabs(p.y() - (mdOriginY + mdSizeY / 6)) <= limit)
        return kIncomingLinkDot;
    if (std::fabs(p.x() - (mdOriginX + mdSizeX)) <= limit &&
        std::fabs(p.y() - (mdOriginY + 5 * mdSizeY / 6)) <= limit)
        return kOutgoingLinkDot;
    return PickDot(p.x(), p.y(), t, mdOriginX, mdOriginY, mdSizeX, mdSizeY);
}

int CFTTextBlock::getCursorRectsByType(cursorType type, SRect* rects, bool selected, double t)
{
    if (mbIsEditing || !selected)
        return 0;
    return CFTComponent::getCursorRectsByType(type, rects, selected, t);
}

// ---- operations

void CFTTextBlock::StartOperation(operMode mode, const CFTViewContext* view, int modifiers, int)
{
    // EndOperation does not clear this flag: once the frame was sized by hand it stays so, and it
    // is archived.
    if (sizesByHand(mode))
        mbDontAutoResize = true;
    CFTComponent::StartOperation(mode, view, modifiers, 0);
    mbIsOperating = true;
}

void CFTTextBlock::EndOperation(operMode mode)
{
    CFTComponent::EndOperation(mode);
    mbIsOperating = false;
}

void CFTTextBlock::Move(double dx, double dy, const CFTViewContext*)
{
    mdOriginX += dx;
    mdOriginY += dy;
    invalidateWrapPath();
}

void CFTTextBlock::MoveDot(int& dot, double dx, double dy, const CFTViewContext* view)
{
    // A drag is a direction, not a place, so it is turned round 0, 0 into the frame's own axes.
    rotatePoint(&dx, &dy, -mdAngle, 0, 0);
    const double oldX = centerX(), oldY = centerY();
    CFTComponent::MoveDot(dot, dx, dy, view);
    if (mdAngle != 0) {
        // The base class sized the frame as if upright, so its centre moved along the frame's
        // axes. Turning the new centre round the old one gives its place on the page. If a
        // quarter-turned frame centred at (50, 50) grows by 20 to the right, the centre goes to
        // (60, 50) and then to y 40 or 60 at x 50. Without this the frame would drift while being
        // dragged.
        double x = centerX(), y = centerY();
        rotatePoint(&x, &y, mdAngle, oldX, oldY);
        mdOriginX = x - mdSizeX / 2;
        mdOriginY = y - mdSizeY / 2;
    }
}

void CFTTextBlock::updateCoordWithKoeff(double kx, double ky, double, double)
{
    // Only the position scales, the size stays; the alignment decides which point follows kx. With
    // kx = 2, origin 10 and width 100, left gives 20, right gives 2 * 110 - 100 = 120 and centre
    // gives 2 * 60 - 50 = 70.
    mdOriginY *= ky;
    if (mHAlignment == kTextAlignRight)
        mdOriginX = kx * (mdOriginX + mdSizeX) - mdSizeX;
    else if (mHAlignment == kTextAlignCenter)
        mdOriginX = kx * (mdOriginX + mdSizeX / 2) - mdSizeX / 2;
    else
        mdOriginX *= kx;
}

void CFTTextBlock::SetAngle(double angle)
{
    CFTComponent::SetAngle(angle);
    alignEditor();
}

void CFTTextBlock::SetSize(double width, double height)
{
    // The frame keeps its cached wrap outline: only its text moves.
    mdSizeX = width;
    mdSizeY = height;
}

// ---- drawing

void CFTTextBlock::Draw(CDDDrawer* drawer, bool showFrame, const CFTComponentsInterface* components, bool,
                        bool)
{
    if (!drawer)
        return;
    // A shadow pass uses the layout as it stands and draws no shadow of its own, so a shadow
    // cannot call for another one.
    const bool shadowPass = drawer->m_bShadowPass;
    if (!shadowPass)
        updateLayout(components);
    if (mbHasShadow && !shadowPass && !mbIsEditing)
        drawShadow(drawer, components);
    mTextBlock.draw({.x = mdOriginX,
                     .y = mdOriginY,
                     .w = mdSizeX,
                     .h = mdSizeY,
                     .frame = showFrame || (mbIsOperating && !shadowPass),
                     .filled = mbFillBackground,
                     .fill = &mBackColor,
                     .drawer = drawer,
                     .angle = mdAngle,
                     .outlineColor = mbHasOutline ? &mOutlineColor : nullptr,
                     .outlinePen = mbHasOutline ? &mOutlinePen : nullptr});
    if (mbIsDropDestination)
        drawer->DrawSelectionDropBox(mdOriginX, mdOriginY, mdSizeX, mdSizeY, mdAngle);
}

void CFTTextBlock::updateLayout(const CFTComponentsInterface* components)
{
    if (mbIsEditing)
        return;
    // The shadow cache goes together with the layout, before Draw asks for the shadow, so that it
    // cannot show outdated text.
    mShadow.invalidateCache();
    mTextBlock.invalidateLayout(components, mdOriginX, mdOriginY, mdSizeX, mdSizeY, mdAngle);
}

int CFTTextBlock::outgoingLinkKind(bool hasNext) const
{
    // A linked next block takes precedence over overflow: the result is 2 even when the text does
    // not fit.
    if (hasNext)
        return 2;
    return mTextBlock.isOverflowing() ? 1 : 0;
}

void CFTTextBlock::DrawSelection(CDDDrawer* drawer, const CFTViewContext* view, bool hasPrevious,
                                 bool hasNext)
{
    if (!drawer || mbIsEditing)
        return;
    drawer->DrawSelectionBox(mdOriginX, mdOriginY, mdSizeX, mdSizeY, mdAngle);
    CFTComponent::DrawSelection(drawer, view);
    // The positions at one sixth and five sixths of the height must match those PickMyDot tests.
    // They are given unturned, with the centre and angle alongside.
    drawer->DrawSpecialDot(mdOriginX, mdOriginY + mdSizeY / 6, centerX(), centerY(), mdAngle,
                           hasPrevious ? 2 : 0);
    drawer->DrawSpecialDot(mdOriginX + mdSizeX, mdOriginY + 5 * mdSizeY / 6, centerX(), centerY(), mdAngle,
                           outgoingLinkKind(hasNext));
}

// ---- colours

// Colours stay while the editor has a selection: the inspector then speaks of the characters.
static bool editorHasSelection(const CDDTextBlock& block)
{
    // A bare caret has an empty range and does not count as a selection, so the block's colours
    // can still change then.
    return block.isEditing() && block.editor() && !block.editor()->selectedRange().isEmpty();
}

void CFTTextBlock::SetFillColor(const CDDColor* color)
{
    // Null is ignored; it does not switch the background off, whereas a colour switches it on.
    if (!color || editorHasSelection(mTextBlock))
        return;
    mBackColor.copy(color);
    mbFillBackground = true;
}

void CFTTextBlock::SetTextColor(const CDDColor* color)
{
    if (!color || editorHasSelection(mTextBlock))
        return;
    mTextBlock.setTextColor(*color);
    mTextColor.copy(color);
}

// ---- text

void CFTTextBlock::SetString(const CDDString& string)
{
    if (string.isAttributed()) {
        mTextBlock.setAttributedString(string);
        return;
    }
    // Read before the text is replaced, so that plain text takes over the font attributes of the
    // old text. Attributed text brings its own and skips this.
    const auto attributes = mTextBlock.GetFontAttr(nullptr);
    mTextBlock.setString(string, attributes ? &*attributes : nullptr);
}

void CFTTextBlock::SetObjectData(const QVariant& data)
{
    // The exact types are tested first to keep their attributes. Whatever else converts to
    // QString, such as a number, goes in as text, and other data leaves the block unchanged.
    if (data.metaType() == QMetaType::fromType<CDDString>())
        mTextBlock.setAttributedString(data.value<CDDString>());
    else if (data.metaType() == QMetaType::fromType<sw::AttributedString>())
        mTextBlock.setAttributedString(CDDString(data.value<sw::AttributedString>()));
    else if (data.canConvert<QString>())
        mTextBlock.setAttributedString(CDDString(data.toString()));
}

CDDText* CFTTextBlock::GetTextData()
{
    const auto shared = mTextBlock.getAttributedString();
    if (!shared)
        return nullptr;
    // One object is reused for all calls and stays owned here, so a later call overwrites what an
    // earlier caller still holds.
    if (!mTextData)
        mTextData = std::make_unique<CDDText>();
    mTextData->setAttributedString(CDDString(shared));
    return mTextData.get();
}

bool CFTTextBlock::isTextEqual(const CDDText* text) const
{
    // Compares identity, not content: only the object from GetTextData() matches, and before its
    // first call nothing does.
    return text && text == mTextData.get();
}

bool CFTTextBlock::isTextEqual(const sw::TextStorage* storage) const
{
    return storage && storage == mTextBlock.getContents();
}

// ---- archive

bool CFTTextBlock::Serialize(const CDDArchive& archive, std::vector<CFTComponent*>* list)
{
    using namespace ArchiveKey;
    CFTComponent::Serialize(archive, list);
    if (archive.m_bStoring) {
        archive.SetData(FillBackground, mbFillBackground);
        archive.SetData(BackgroundColor, mBackColor);
        archive.SetData(HorizontalAlignment, mHAlignment);
        archive.SetData(DontAutoResize, mbDontAutoResize);
        archive.SetData(InsetOffset, mTextBlock.GetInsetOffset());
        return true;
    }
    archive.GetData(FillBackground, &mbFillBackground);
    archive.GetData(BackgroundColor, mBackColor);
    archive.GetData(HorizontalAlignment, &mHAlignment);
    archive.GetData(DontAutoResize, &mbDontAutoResize);
    // Starts from the current inset, so a read that leaves the variable alone changes nothing.
    double inset = mTextBlock.GetInsetOffset();
    readFinite(archive, InsetOffset, &inset);
    mTextBlock.SetInsetOffset(inset);
    alignEditor();
    return true;
}

// ---- in-place editing

void CFTTextBlock::startEditText(sw::TextView*, sw::TextEditingHost* host)
{
    // A second start would save the angle 0 over mdLastAngle and lose the real one.
    if (mbIsEditing)
        return;
    mdLastAngle = mdAngle;
    SetAngle(0);
    mbIsEditing = true;
    mTextBlock.startEditing(mdOriginX, mdOriginY, mdSizeX, mdSizeY, 0, host);
}

CFTComponent* CFTTextBlock::endEditText(sw::TextView*)
{
    if (!mbIsEditing)
        return nullptr;
    mTextBlock.endEditing();
    // An angle set during editing is overwritten here by the one saved at the start.
    SetAngle(mdLastAngle);
    mbIsEditing = false;
    return nullptr;
}

std::vector<int> CFTTextBlock::dataFieldTags() const
{
    std::vector<int> tags;
    // No tag list counts as an empty one. A tag that is not a number becomes 0; order and
    // duplicates are kept.
    for (const QString& tag : mTextBlock.containDataFields().value_or(QStringList()))
        tags.push_back(tag.toInt());
    return tags;
}
