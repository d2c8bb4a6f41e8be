/*
 * Implements a text whose content flows through an ordered list of rectangular frames. The text
 * owns its live frames and keeps removed ones as records, so they can come back and the shared
 * flow survives even when no live frame is left. Frame order is kept twice, in the frame list and
 * as container order in the flow, and adding, removing or restoring a frame changes both.
 * Selection, current frame and operation frame are plain pointers into the owned frames, and most
 * geometry, picking and drawing calls are passed on through them. Neighbouring texts can share one
 * flow, so positions in it are looked up by container.
 */
#include "kernel/components/CFTTextExt.h"

#include "base/GeometryUtils.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExtPrivate.h"
#include "text/CCLayoutManager.h"
#include "text/CCTextExtContainer.h"

#include <algorithm>
#include <atomic>
#include <numbers>

namespace {

// Start value for the edge searches. With no frames, lowest returns 150000 and highest returns
// -150000, so a minimum above its maximum means there was nothing to measure.
constexpr float kSnapFar = 150000.0f;

double leftOf(const CFTTextBlock& f)
{
    return f.GetOriginX();
}
double rightOf(const CFTTextBlock& f)
{
    return f.GetOriginX() + f.GetSizeX();
}
double topOf(const CFTTextBlock& f)
{
    return f.GetOriginY();
}
double bottomOf(const CFTTextBlock& f)
{
    return f.GetOriginY() + f.GetSizeY();
}

// The two overloads let the edge searches run over both the owning list and the plain-pointer
// selection with the same template code.
CFTTextBlock* frameOf(CFTTextBlock* frame)
{
    return frame;
}
CFTTextBlock* frameOf(const std::unique_ptr<CFTTextBlock>& frame)
{
    return frame.get();
}

template <class Frames> float lowest(const Frames& frames, double (*edge)(const CFTTextBlock&))
{
    float value = kSnapFar;
    for (const auto& frame : frames)
        value = std::min(value, float(edge(*frameOf(frame))));
    return value;
}

template <class Frames> float highest(const Frames& frames, double (*edge)(const CFTTextBlock&))
{
    float value = -kSnapFar;
    for (const auto& frame : frames)
        value = std::max(value, float(edge(*frameOf(frame))));
    return value;
}

// Each frame's values after those of the frames before it.
int snapValues(const std::vector<CFTTextBlock*>& frames, float* values,
               int (CFTSnapObject::*query)(float*) const)
{
    // A null array gives a count of 0. Otherwise the caller must provide room for the values of
    // all the frames together, because no limit is passed down.
    if (!values)
        return 0;
    int count = 0;
    for (const CFTTextBlock* frame : frames)
        count += (frame->*query)(values + count);
    return count;
}

// Text ids: unique in the process and moved past every id read, so a text made
// after a document was opened never takes the id of one read from it.
std::atomic<std::int32_t> gLastTextExtID{0};

} // namespace

std::int32_t nextTextExtID()
{
    return ++gLastTextExtID;
}

// Raises the counter to id if it is behind. A failed exchange reloads last, so the loop tests
// again against the newest value and stops once another thread has gone past id. With the counter
// at 5, reading id 9 makes the next new id 10, while reading id 3 changes nothing.
void noteTextExtID(std::int32_t id)
{
    std::int32_t last = gLastTextExtID.load();
    while (id > last && !gLastTextExtID.compare_exchange_weak(last, id)) {
    }
}

CFTTextExt::CFTTextExt() : mTextExtID(nextTextExtID()) {}

// The selection holds plain pointers into the two owning lists, so it is emptied before the frames
// are destroyed.
CFTTextExt::~CFTTextExt()
{
    mSelectedBlocks.clear();
    mBlocks.clear();
    mDeletedBlocks.clear();
}

// Finds the flow a new frame should join: that of the first live frame, else that of the most
// recently removed one. Without the second step, removing the last frame and adding another would
// start an empty flow and lose the text. Null means no frame has supplied a flow yet.
std::shared_ptr<CCLayoutManager> CFTTextExt::sharedFlow() const
{
    if (!mBlocks.empty())
        return mBlocks.front()->textBlock().sharedLayoutManager();
    if (!mDeletedBlocks.empty())
        return mDeletedBlocks.back().block->textBlock().sharedLayoutManager();
    return nullptr;
}

CFTTextBlock* CFTTextExt::firstBlock() const
{
    return mBlocks.empty() ? nullptr : mBlocks.front().get();
}

// The current frame may be null, for instance after a Shift click has deselected a frame, and then
// the first frame stands in for it.
const CFTTextBlock* CFTTextExt::lookBlock() const
{
    return mCurrentBlock ? mCurrentBlock : firstBlock();
}

CCLayoutManager* CFTTextExt::getLayoutManager() const
{
    return mBlocks.empty() ? nullptr : mBlocks.front()->getLayoutManager();
}

int CFTTextExt::indexOf(const CFTComponent* frame) const
{
    for (size_t i = 0; i < mBlocks.size(); ++i)
        if (mBlocks[i].get() == frame)
            return int(i);
    return -1;
}

CFTTextBlock* CFTTextExt::getBlockAtPos(int index) const
{
    return index >= 0 && index < blockCount() ? mBlocks[size_t(index)].get() : nullptr;
}

void CFTTextExt::getTextBlocks(std::vector<CFTComponent*>& list) const
{
    forAll([&](CFTTextBlock* f) { list.push_back(f); });
}

// ---- snapping

int CFTTextExt::getXSnapArrayFrom(float* values) const
{
    return snapValues(mSelectedBlocks, values, &CFTSnapObject::getXSnapArrayFrom);
}
int CFTTextExt::getYSnapArrayFrom(float* values) const
{
    return snapValues(mSelectedBlocks, values, &CFTSnapObject::getYSnapArrayFrom);
}
// The From arrays come from the selected frames and the To arrays from the others, so a selected
// frame is not offered its own edges, yet can still line up with the other frames of the same
// text.
int CFTTextExt::getXSnapArrayTo(float* values) const
{
    return snapValues(getDeselectedBlocks(), values, &CFTSnapObject::getXSnapArrayTo);
}
int CFTTextExt::getYSnapArrayTo(float* values) const
{
    return snapValues(getDeselectedBlocks(), values, &CFTSnapObject::getYSnapArrayTo);
}
float CFTTextExt::getMinSnapYTo() const
{
    return lowest(mBlocks, topOf);
}
float CFTTextExt::getMaxSnapYTo() const
{
    return highest(mBlocks, bottomOf);
}
float CFTTextExt::getMinSnapXTo() const
{
    return lowest(mBlocks, leftOf);
}
float CFTTextExt::getMaxSnapXTo() const
{
    return highest(mBlocks, rightOf);
}
float CFTTextExt::getMinSnapYFrom() const
{
    return lowest(mSelectedBlocks, topOf);
}
float CFTTextExt::getMaxSnapYFrom() const
{
    return highest(mSelectedBlocks, bottomOf);
}
float CFTTextExt::getMinSnapXFrom() const
{
    return lowest(mSelectedBlocks, leftOf);
}
float CFTTextExt::getMaxSnapXFrom() const
{
    return highest(mSelectedBlocks, rightOf);
}
float CFTTextExt::getMinOriginX() const
{
    return lowest(mBlocks, leftOf);
}
float CFTTextExt::getMinOriginY() const
{
    return lowest(mBlocks, topOf);
}

// Also sets the operation frame, so a later deselectAll makes this frame current again instead of
// falling back to the first one.
void CFTTextExt::becomeOnly(CFTTextBlock* frame)
{
    mCurrentBlock = mOperationBlock = frame;
    mSelectedBlocks.assign(1, frame);
}

// ---- frames and their order

void CFTTextExt::InitWithOneTextBlockHavingOrigin(const FrameRequest& r)
{
    // For the first frame of a new text sharedFlow gives null, which makes the frame start a flow
    // of its own.
    auto frame = std::make_unique<CFTTextBlock>(r.x, r.y, r.width, r.height, sharedFlow(), false);
    frame->SetAngle(r.angle);
    if (r.fill && r.fillColor)
        frame->SetFillColor(r.fillColor);
    if (r.shadow) {
        frame->SetHasShadow(true);
        frame->SetShadowOffset(r.shadowOffsetX, r.shadowOffsetY);
        frame->SetShadowBlurRadius(r.shadowBlur);
        frame->SetShadowColor(r.shadowColor);
    }
    frame->SetInsetOffset(r.inset);
    CFTTextBlock* made = frame.get();
    mBlocks.push_back(std::move(frame));
    mCurrentBlock = mOperationBlock = made;
    // The frame is added to whatever is already selected, unlike pushTextBlock, which makes the
    // new frame the only selection.
    mSelectedBlocks.push_back(made);
}

// The look is added to the flow's present defaults, not set in their place. Without a live or
// removed frame there is no flow to hold it, and the call does nothing.
void CFTTextExt::setStartingLook(const sw::TextAttributes& look)
{
    const std::shared_ptr<CCLayoutManager> flow = sharedFlow();
    if (!flow)
        return;
    sw::TextAttributes starting = flow->defaultAttributes();
    starting.add(look);
    flow->setDefaultAttributes(starting);
}

int CFTTextExt::pushTextBlock(int mode, double x, double y, double width, double height, CFTTextBlock** out)
{
    if (out)
        *out = nullptr;
    if (mode != kAfterLast && mode != kBeforeFirst)
        return -1;
    const bool front = mode == kBeforeFirst;
    // The neighbour is the frame now at the chosen end, so it has to be read before the new frame
    // enters mBlocks.
    const CFTTextBlock* neighbour = front ? firstBlock() : (mBlocks.empty() ? nullptr : mBlocks.back().get());
    auto frame = std::make_unique<CFTTextBlock>(x, y, width, height, sharedFlow(), front);
    CFTTextBlock* made = frame.get();
    placeBeside(made, neighbour, front);
    if (front)
        mBlocks.insert(mBlocks.begin(), std::move(frame));
    else
        mBlocks.push_back(std::move(frame));
    becomeOnly(made);
    if (out)
        *out = made;
    return 0;
}

// Moves the new frame's container from the end of the flow, where its constructor put it, to the
// place next to its neighbour. With A1 A2 B1 B2 in the flow, a frame N added after A2 starts as A1
// A2 B1 B2 N and ends as A1 A2 N B1 B2. If the neighbour's container is not in the flow, N stays
// where it was.
void CFTTextExt::placeBeside(CFTTextBlock* made, const CFTTextBlock* neighbour, bool before)
{
    // A chain's flow holds the other texts' containers too: an end of the whole
    // list is not an end of this text.
    CCLayoutManager* flow = made->getLayoutManager();
    if (!flow || !neighbour)
        return;
    CCTextExtContainer* container = made->textBlock().getContainer();
    const int at = int(flow->textContainers().indexOf(neighbour->textBlock().getContainer()));
    if (at < 0)
        return;
    flow->removeTextContainer(container);
    // Looked up again because taking the container out can shift the neighbour. For a frame put
    // before B1, N A1 A2 B1 B2 has B1 at 3, but after the removal it is at 2, and 2 is where N
    // must go.
    const int beside = int(flow->textContainers().indexOf(neighbour->textBlock().getContainer()));
    flow->insertTextContainer(container, before ? beside : beside + 1);
}

// Picks a default place for the frame: below the last one or above the first one, with the same
// left edge and a gap of kFrameGap. With no frames yet it goes to (0, 0). An unknown mode is
// turned down by the call at the end.
int CFTTextExt::pushTextBlock(int mode)
{
    double x = 0, y = 0;
    if (mode == kAfterLast && !mBlocks.empty()) {
        const CFTTextBlock& last = *mBlocks.back();
        x = last.GetOriginX();
        y = last.GetOriginY() + last.GetSizeY() + kFrameGap;
    } else if (mode == kBeforeFirst && !mBlocks.empty()) {
        const CFTTextBlock& first = *mBlocks.front();
        x = first.GetOriginX();
        y = first.GetOriginY() - CDDTextBlockDefaultHeight - kFrameGap;
    }
    return pushTextBlock(mode, x, y, CDDTextBlockDefaultWidth, CDDTextBlockDefaultHeight);
}

// Makes a new frame with the origin and size of the last removed one. The removed frame itself
// does not come back, so its colours, shadow, inset and angle are not carried over; restoreBlock
// is the way to get the same frame again.
int CFTTextExt::pushTextBlockWithUndo(int mode)
{
    if ((mode != kAfterLast && mode != kBeforeFirst) || mDeletedBlocks.empty())
        return -1;
    // The record goes after the new frame has joined the flow: with no frame
    // left, the record's frame is what still holds the text.
    const CFTTextBlock& old = *mDeletedBlocks.back().block;
    const int result =
        pushTextBlock(mode, old.GetOriginX(), old.GetOriginY(), old.GetSizeX(), old.GetSizeY());
    // This destroys the frame that old refers to, so old must not be used from here on.
    mDeletedBlocks.pop_back();
    return result;
}

// The index must be valid; both callers check this first. The frame is not destroyed but moves to
// mDeletedBlocks, so pointers to it stay good and restoreBlock can find it by address.
void CFTTextExt::removeAt(int index)
{
    CFTTextBlock* frame = mBlocks[size_t(index)].get();
    CCLayoutManager* flow = frame->getLayoutManager();
    // Read before the container leaves the flow, since the record needs its old place. It can
    // differ from the frame's own index: in a flow A1 A2 B1, frame B1 has index 0 in its text but
    // container index 2.
    const int containerIndex =
        flow ? int(flow->textContainers().indexOf(frame->textBlock().getContainer())) : -1;
    if (flow && containerIndex >= 0)
        flow->removeTextContainerAtIndex(containerIndex);
    mDeletedBlocks.push_back({std::move(mBlocks[size_t(index)]), index, containerIndex});
    mBlocks.erase(mBlocks.begin() + index);
    std::erase(mSelectedBlocks, frame);
    mCurrentBlock = mBlocks.empty() ? nullptr : mBlocks.front().get();
    mOperationBlock = nullptr;
}

// Any mode other than kBeforeFirst removes the last frame.
int CFTTextExt::removeBlockWithMode(int mode)
{
    if (mBlocks.empty())
        return -1;
    removeAt(mode == kBeforeFirst ? 0 : blockCount() - 1);
    return 0;
}

bool CFTTextExt::removeBlock(CFTComponent* frame)
{
    const int index = indexOf(frame);
    if (index < 0)
        return false;
    removeAt(index);
    return true;
}

// Puts the same frame object back, with its own look, at its recorded places in the text and in
// the flow. It is neither selected nor made current. A frame without a record gives false and
// changes nothing.
bool CFTTextExt::restoreBlock(CFTComponent* frame)
{
    const auto record = std::find_if(mDeletedBlocks.begin(), mDeletedBlocks.end(),
                                     [frame](const DeletedBlock& d) { return d.block.get() == frame; });
    if (record == mDeletedBlocks.end())
        return false;
    std::unique_ptr<CFTTextBlock> block = std::move(record->block);
    // Other frames may have gone since the removal. A frame recorded at position 3 goes to
    // position 1, the end, if only one frame is left. The values are copied out here because
    // erasing the record destroys it.
    const int position = std::clamp(record->position, 0, blockCount());
    const int containerIndex = record->containerIndex;
    mDeletedBlocks.erase(record);
    CCTextExtContainer* container = block->textBlock().getContainer();
    if (CCLayoutManager* flow = block->getLayoutManager())
        flow->insertTextContainer(container,
                                  std::clamp(containerIndex, 0, int(flow->textContainers().size())));
    mBlocks.insert(mBlocks.begin() + position, std::move(block));
    return true;
}

// Takes only the container out of the flow. The frame stays in mBlocks and keeps its selection, so
// it no longer receives text but is still drawn and picked; hasTextContainer then answers false
// for its container.
int CFTTextExt::removeBlockFromLayoutManager(CFTComponent* frame)
{
    const int index = indexOf(frame);
    if (index < 0)
        return -1;
    CFTTextBlock* block = mBlocks[size_t(index)].get();
    if (CCLayoutManager* flow = block->getLayoutManager())
        flow->removeTextContainer(block->textBlock().getContainer());
    mCurrentBlock = mBlocks.front().get();
    mOperationBlock = nullptr;
    return 0;
}

// ---- the flow

bool CFTTextExt::isTextBlockHavingTextContainerFirst(const void* container) const
{
    return container && !mBlocks.empty() &&
           static_cast<const void*>(mBlocks.front()->textBlock().getContainer()) == container;
}

bool CFTTextExt::isTextBlockHavingTextContainerLast(const void* container) const
{
    return container && !mBlocks.empty() &&
           static_cast<const void*>(mBlocks.back()->textBlock().getContainer()) == container;
}

namespace {

// Joining a flow resets a frame's inset; the frame keeps its own.
void joinKeepingInset(CFTTextBlock* frame, const std::shared_ptr<CCLayoutManager>& lm, bool atFront)
{
    const double inset = frame->GetInsetOffset();
    frame->textBlock().setLayoutManager(lm, atFront);
    frame->SetInsetOffset(inset);
}

} // namespace

// Moves only the first frame to the given flow, whereas addToLayoutManager moves all of them, each
// appended in turn so that the text's frame order is kept in the flow.
void CFTTextExt::setLayoutManager(const std::shared_ptr<CCLayoutManager>& lm, bool atFront)
{
    if (lm && !mBlocks.empty())
        joinKeepingInset(mBlocks.front().get(), lm, atFront);
}

void CFTTextExt::addToLayoutManager(const std::shared_ptr<CCLayoutManager>& lm)
{
    if (lm)
        forAll([&](CFTTextBlock* f) { joinKeepingInset(f, lm, false); });
}

void CFTTextExt::replaceLayoutManager(const std::shared_ptr<CCLayoutManager>& lm)
{
    forAll([&](CFTTextBlock* f) { f->textBlock().replaceLayoutManager(lm); });
}

// Keeps the container order as it stands before a deletion. The list is a copy, so later changes
// to the flow do not alter it, but the containers it points to are not copied.
void CFTTextExt::onDelete()
{
    const CCLayoutManager* flow = getLayoutManager();
    mSavedContainers = flow ? flow->textContainers() : QList<sw::TextContainer*>();
}

void CFTTextExt::replaceContainersSet(const QList<sw::TextContainer*>& containers)
{
    CCLayoutManager* flow = getLayoutManager();
    if (!flow)
        return;
    // Emptied from the back, so no remaining container changes its index. The given containers are
    // then added in list order, which becomes the order the text runs through them, and the whole
    // layout has to be redone.
    while (!flow->textContainers().isEmpty())
        flow->removeTextContainerAtIndex(int(flow->textContainers().size()) - 1);
    for (sw::TextContainer* container : containers)
        flow->addTextContainer(container);
    flow->invalidateAllLayout();
}

// Removes nothing itself. It names the selected frames when only some are selected; the result is
// empty both when nothing is selected and when every frame is, so an empty list does not tell
// these two apart.
std::vector<CFTComponent*> CFTTextExt::deleteSubComponents()
{
    if (mSelectedBlocks.size() == mBlocks.size())
        return {};
    return {mSelectedBlocks.begin(), mSelectedBlocks.end()};
}

// ---- selection

int CFTTextExt::selectTextBlock(CFTTextBlock* frame)
{
    // Refusing a frame that is already selected keeps the selection free of duplicates; a
    // duplicate would be moved or resized twice by one operation.
    if (!frame || isSelected(frame))
        return -1;
    mSelectedBlocks.push_back(frame);
    return 0;
}

// If the frame was current, the first frame becomes current, even when the frame was not in the
// selection and the result is false.
bool CFTTextExt::deselectBlock(CFTComponent* frame)
{
    if (frame == mCurrentBlock)
        mCurrentBlock = mBlocks.empty() ? nullptr : mBlocks.front().get();
    const auto found = std::find(mSelectedBlocks.begin(), mSelectedBlocks.end(), frame);
    if (found == mSelectedBlocks.end())
        return false;
    mSelectedBlocks.erase(found);
    return true;
}

void CFTTextExt::selectAll()
{
    mSelectedBlocks.clear();
    for (const auto& block : mBlocks)
        mSelectedBlocks.push_back(block.get());
}

// The current frame goes to the operation frame, else to the first, so the geometry getters still
// have a frame to answer from while nothing is selected.
void CFTTextExt::deselectAll()
{
    mSelectedBlocks.clear();
    mCurrentBlock = mOperationBlock ? mOperationBlock : (mBlocks.empty() ? nullptr : mBlocks.front().get());
}

bool CFTTextExt::isSelected(const CFTTextBlock* frame) const
{
    return std::find(mSelectedBlocks.begin(), mSelectedBlocks.end(), frame) != mSelectedBlocks.end();
}

std::vector<CFTTextBlock*> CFTTextExt::getDeselectedBlocks() const
{
    std::vector<CFTTextBlock*> frames;
    for (const auto& owned : mBlocks)
        if (!isSelected(owned.get()))
            frames.push_back(owned.get());
    return frames;
}

// Two conditions must hold: the container belongs to a frame of this text, and it is still in the
// flow.
bool CFTTextExt::hasTextContainer(const void* container) const
{
    if (!container)
        return false;
    const CCLayoutManager* flow = getLayoutManager();
    for (const auto& owned : mBlocks) {
        sw::TextContainer* own = owned->textBlock().getContainer();
        if (static_cast<const void*>(own) == container)
            return flow && flow->textContainers().contains(own);
    }
    return false;
}

std::vector<CFTComponent*> CFTTextExt::getSelectedItems()
{
    return {mSelectedBlocks.begin(), mSelectedBlocks.end()};
}

void CFTTextExt::getSelectedTextBlocks(std::vector<CFTComponent*>& list) const
{
    list.insert(list.end(), mSelectedBlocks.begin(), mSelectedBlocks.end());
}

// ---- picking

CFTComponent* CFTTextExt::PickMe(double x, double y, bool& selected, double t, actionType& action,
                                 int modifiers)
{
    // Frames are tried from last to first, the reverse of the drawing order, so the topmost one is
    // hit first.
    bool selectedHit = false;
    for (auto it = mBlocks.rbegin(); it != mBlocks.rend(); ++it) {
        CFTTextBlock* frame = it->get();
        if (!frame->PickMe(x, y, selected, t, action, modifiers))
            continue;
        // With Shift the topmost hit frame is toggled and the search ends there; a selected frame
        // does not let this click through.
        if (modifiers & kShiftKey) {
            if (isSelected(frame)) {
                std::erase(mSelectedBlocks, frame);
                mCurrentBlock = nullptr;
            } else {
                mSelectedBlocks.push_back(frame);
                mCurrentBlock = frame;
            }
            return this;
        }
        // With B lying over A and B selected, a click on both passes B and selects A alone; the
        // next click finds B unselected and selects it again. If all the frames hit are selected,
        // the selection stays as it is.
        if (!isSelected(frame)) {
            mSelectedBlocks.assign(1, frame);
            mCurrentBlock = frame;
            return this;
        }
        // A selected frame lets the click through to one below it.
        selectedHit = true;
    }
    return selectedHit ? this : nullptr;
}

CFTComponent* CFTTextExt::TestMe(double x, double y, bool& selected, double t)
{
    for (auto it = mBlocks.rbegin(); it != mBlocks.rend(); ++it)
        if (CFTComponent* hit = (*it)->TestMe(x, y, selected, t))
            return hit;
    return nullptr;
}

// The frame whose handle is hit joins the selection and becomes current, which is what sends the
// following MoveDot and GetDotCoord calls to it. The result 0 means no handle was hit.
int CFTTextExt::PickMyDot(double x, double y, double t)
{
    for (const auto& block : mBlocks) {
        if (const int dot = block->PickMyDot(x, y, t)) {
            selectTextBlock(block.get());
            mCurrentBlock = block.get();
            return dot;
        }
    }
    return 0;
}

// From the frame whose outgoing handle is hit, gives the next frame of this text or, after the
// last one, the first frame of the next text. A point on no outgoing handle is answered like the
// last frame. crossed is not written when the next frame is in this text, so callers should set it
// to false beforehand.
CFTTextBlock* CFTTextExt::getNextTextBlockByDot(double x, double y, double t, bool& crossed) const
{
    for (size_t i = 0; i < mBlocks.size(); ++i) {
        if (mBlocks[i]->PickMyDot(x, y, t) != CFTTextBlock::kOutgoingLinkDot)
            continue;
        if (i + 1 < mBlocks.size())
            return mBlocks[i + 1].get();
        break;
    }
    CFTTextBlock* next = mNextTextExt ? mNextTextExt->firstBlock() : nullptr;
    crossed = next != nullptr;
    return next;
}

// The mirror of the search above for incoming handles, except that a point on no incoming handle
// gives this text's own last frame, with crossed left as it was.
CFTTextBlock* CFTTextExt::getPrevTextBlockByDot(double x, double y, double t, bool& crossed) const
{
    for (size_t i = 0; i < mBlocks.size(); ++i) {
        if (mBlocks[i]->PickMyDot(x, y, t) != CFTTextBlock::kIncomingLinkDot)
            continue;
        if (i > 0)
            return mBlocks[i - 1].get();
        CFTTextBlock* previous =
            mPrevTextExt && !mPrevTextExt->mBlocks.empty() ? mPrevTextExt->mBlocks.back().get() : nullptr;
        crossed = previous != nullptr;
        return previous;
    }
    return mBlocks.empty() ? nullptr : mBlocks.back().get();
}

// Gives the frames topmost first and leaves the selection alone, unlike isIntersectRect.
std::vector<CFTTextBlock*> CFTTextExt::getIntersectBlocks(double x1, double y1, double x2, double y2) const
{
    std::vector<CFTTextBlock*> frames;
    for (auto it = mBlocks.rbegin(); it != mBlocks.rend(); ++it)
        if ((*it)->isIntersectRect(x1, y1, x2, y2))
            frames.push_back(it->get());
    return frames;
}

std::vector<CFTTextBlock*> CFTTextExt::getNonIntersectBlocks(double x1, double y1, double x2, double y2) const
{
    std::vector<CFTTextBlock*> frames;
    for (auto it = mBlocks.rbegin(); it != mBlocks.rend(); ++it)
        if (!(*it)->isIntersectRect(x1, y1, x2, y2))
            frames.push_back(it->get());
    return frames;
}

// Makes the topmost frame under the point current without touching the selection, so the current
// frame need not be a selected one.
CFTTextBlock* CFTTextExt::PickTextBlock(double x, double y)
{
    bool selected = false;
    actionType action = kActionBody;
    for (auto it = mBlocks.rbegin(); it != mBlocks.rend(); ++it) {
        if ((*it)->PickMe(x, y, selected, 0, action, 0)) {
            mCurrentBlock = it->get();
            return mCurrentBlock;
        }
    }
    return nullptr;
}

int CFTTextExt::getCursorRectsByType(cursorType type, SRect* rects, bool selected, double t)
{
    if (!rects)
        return 0;
    int count = 0;
    // Each frame writes into scratch space first, so the caller's 64 entries are never overrun.
    SRect scratch[kMaxCursorRects];
    for (CFTTextBlock* frame : mSelectedBlocks) {
        const int n = frame->getCursorRectsByType(type, scratch, selected, t);
        // A frame whose rectangles do not fit is left out whole, and the loop goes on because a
        // later frame with fewer may still fit: with 60 stored, a frame with 5 is skipped but one
        // with 2 is taken.
        if (count + n >= kMaxCursorRects)
            continue;
        std::copy(scratch, scratch + n, rects + count);
        count += n;
    }
    return count;
}

// More than a test: the frames that meet the rectangle become the selection, and a miss leaves it
// empty.
bool CFTTextExt::isIntersectRect(double x1, double y1, double x2, double y2)
{
    mSelectedBlocks.clear();
    for (const auto& block : mBlocks)
        if (block->isIntersectRect(x1, y1, x2, y2))
            mSelectedBlocks.push_back(block.get());
    return !mSelectedBlocks.empty();
}

// ---- geometry

void CFTTextExt::Move(double dx, double dy, const CFTViewContext* view)
{
    // With nothing selected the whole text moves. The other geometry changes do nothing to the
    // frames in that case.
    if (mSelectedBlocks.empty()) {
        for (const auto& block : mBlocks)
            block->Move(dx, dy, view);
        return;
    }
    forSelected([&](CFTTextBlock* f) { f->Move(dx, dy, view); });
}

void CFTTextExt::MoveDot(int& dot, double dx, double dy, const CFTViewContext* view)
{
    if (mCurrentBlock)
        mCurrentBlock->MoveDot(dot, dx, dy, view);
}

void CFTTextExt::ResizeWithGroupSize(double ox, double oy, double ow, double oh, double nx, double ny,
                                     double nw, double nh, bool flag1, bool flag2)
{
    forSelected(
        [&](CFTTextBlock* f) { f->ResizeWithGroupSize(ox, oy, ow, oh, nx, ny, nw, nh, flag1, flag2); });
}

void CFTTextExt::GetDotCoord(int dot, double* x, double* y)
{
    if (mCurrentBlock)
        mCurrentBlock->GetDotCoord(dot, x, y);
}

// With Shift held and an operation frame set, only that frame starts; otherwise every selected one
// does. The text's own origin and size are overwritten for each started frame and end up as those
// of the last.
void CFTTextExt::StartOperation(operMode mode, const CFTViewContext* view, int modifiers, int)
{
    auto start = [&](CFTTextBlock* f) {
        mdOriginX = f->GetOriginX();
        mdOriginY = f->GetOriginY();
        mdSizeX = f->GetSizeX();
        mdSizeY = f->GetSizeY();
        f->StartOperation(mode, view, 0, 0);
    };
    if ((modifiers & kShiftKey) && mOperationBlock)
        start(mOperationBlock);
    else
        forSelected(start);
}

// Sent to all frames, not just the selected ones, so a frame deselected during the operation is
// ended too.
void CFTTextExt::EndOperation(operMode mode)
{
    for (const auto& block : mBlocks)
        block->EndOperation(mode);
    if (mode == 6 && mOperationBlock) {
        selectTextBlock(mOperationBlock);
        mOperationBlock = nullptr;
    }
}

// Every selected frame gets the same origin. The text's own value is set too, as the getters fall
// back on it when there is no current or selected frame.
void CFTTextExt::SetOrigin(double x, double y)
{
    CFTComponent::SetOrigin(x, y);
    forSelected([&](CFTTextBlock* f) { f->SetOrigin(x, y); });
}

void CFTTextExt::SetSize(double width, double height)
{
    CFTComponent::SetSize(width, height);
    forSelected([&](CFTTextBlock* f) { f->SetSize(width, height); });
}

void CFTTextExt::SetAngle(double angle)
{
    forSelected([&](CFTTextBlock* f) { f->SetAngle(angle); });
    invalidateWrapPath();
}

// Answers from the current frame, then the first selected one, then the text's own value. Each
// path returns, so the macro forms the whole body of a getter.
#define SW_FRAME_VALUE(getter)                                                                               \
    if (mCurrentBlock)                                                                                       \
        return mCurrentBlock->getter();                                                                      \
    if (!mSelectedBlocks.empty())                                                                            \
        return mSelectedBlocks.front()->getter();                                                            \
    return CFTComponent::getter();

double CFTTextExt::GetOriginX() const
{
    SW_FRAME_VALUE(GetOriginX)
}
double CFTTextExt::GetOriginY() const
{
    SW_FRAME_VALUE(GetOriginY)
}
double CFTTextExt::GetSizeX() const
{
    SW_FRAME_VALUE(GetSizeX)
}
double CFTTextExt::GetSizeY() const
{
    SW_FRAME_VALUE(GetSizeY)
}
#undef SW_FRAME_VALUE

// Looks only at the selection, not at the current frame, so the angle can come from a different
// frame than the origin and size.
double CFTTextExt::GetAngle() const
{
    return mSelectedBlocks.empty() ? 0.0 : mSelectedBlocks.front()->GetAngle();
}

void CFTTextExt::GetDrawRect(double* left, double* top, double* right, double* bottom, bool selectedOnly,
                             bool unturned) const
{
    if (!left || !top || !right || !bottom)
        return;
    // The start values lie outside the expected coordinates so that the first frame replaces them.
    // Frames covering (10, 10, 50, 40) and (30, 0, 90, 20) give (10, 0, 90, 40). With no frame to
    // take, left stays above right and top above bottom.
    double l = 1e6, t = 1e6, r = -1e6, b = -1e6;
    auto take = [&](const CFTTextBlock* f) {
        double fl = 0, ft = 0, fr = 0, fb = 0;
        f->GetDrawRect(&fl, &ft, &fr, &fb, false, unturned);
        l = std::min(l, fl);
        t = std::min(t, ft);
        r = std::max(r, fr);
        b = std::max(b, fb);
    };
    if (selectedOnly)
        std::for_each(mSelectedBlocks.begin(), mSelectedBlocks.end(), take);
    else
        for (const auto& block : mBlocks)
            take(block.get());
    *left = l;
    *top = t;
    *right = r;
    *bottom = b;
}

void CFTTextExt::GetSelectedDrawRect(double* left, double* top, double* right, double* bottom) const
{
    GetDrawRect(left, top, right, bottom, true, false);
}

// Adds each frame's upright rectangle; the frames' angles are not applied.
QPainterPath CFTTextExt::GetPath(CDDDrawer*)
{
    QPainterPath path;
    for (const auto& block : mBlocks)
        path.addRect(block->GetOriginX(), block->GetOriginY(), block->GetSizeX(), block->GetSizeY());
    return path;
}

// Turns each frame with the page. Its size stays and its angle takes the quarter turn, so the new
// origin must put the frame's centre where the turned page carries it.
void CFTTextExt::changePageOrientation(int direction, double pageWidth, double pageHeight)
{
    const double quarter = direction * std::numbers::pi / 2;
    for (const auto& block : mBlocks) {
        const double x = block->GetOriginX(), y = block->GetOriginY();
        const double w = block->GetSizeX(), h = block->GetSizeY();
        double rx = x, ry = y;
        // The corner turned about the centre gives the offset to take off. For direction 1, page
        // height 800 and a 100 by 50 frame at (100, 200), the corner turns to (175, 175), so dx is
        // 75 and dy is -25. The page carries the corner to (600, 100), and the new origin is (525,
        // 125).
        rotatePoint(&rx, &ry, quarter, x + w / 2, y + h / 2);
        const double dx = rx - x, dy = ry - y;
        const double X = direction > 0 ? x : pageWidth - x;
        const double Y = direction > 0 ? pageHeight - y : y;
        block->SetAngle(block->GetAngle() + quarter);
        block->SetOrigin(Y - dx, X - dy);
    }
}

// ---- drawing

void CFTTextExt::Draw(CDDDrawer* drawer, bool showFrame, const CFTComponentsInterface* components, bool,
                      bool flag)
{
    // List order is painting order: later frames cover earlier ones, which the picking loops rely
    // on.
    for (const auto& block : mBlocks)
        block->Draw(drawer, showFrame, components, isSelected(block.get()), flag);
}

void CFTTextExt::updateLayout(const CFTComponentsInterface* components)
{
    for (const auto& block : mBlocks)
        block->updateLayout(components);
}

void CFTTextExt::DrawSelected(CDDDrawer* drawer, bool showFrame, const CFTViewContext*, bool, bool flag)
{
    forSelected([&](CFTTextBlock* f) { f->Draw(drawer, showFrame, nullptr, false, flag); });
}

void CFTTextExt::DrawSelection(CDDDrawer* drawer, const CFTViewContext* view)
{
    for (CFTTextBlock* frame : mSelectedBlocks) {
        // A link handle counts as linked by a neighbouring frame or a neighbouring text. In a lone
        // text of three frames, the first has only a next link, the second has both and the third
        // only a previous one.
        const int index = indexOf(frame);
        frame->DrawSelection(drawer, view, index > 0 || hasPrevTextExt(),
                             index < blockCount() - 1 || hasNextTextExt());
    }
}
