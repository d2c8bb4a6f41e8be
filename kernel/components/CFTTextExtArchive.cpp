// CFTTextExt: the archive, the copy-out of selected frames and the re-linking
// of chains after a document is read.
#include "kernel/components/CFTTextExt.h"

#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExtPrivate.h"
#include "platform/Log.h"
#include "platform/text/TextStorage.h"
#include "text/CCLayoutManager.h"

#include <map>

namespace {

constexpr char kTextBlockKey[] = "Text Block";

} // namespace

// One routine serves both directions, chosen by m_bStoring. Reading leaves the links as bare id
// numbers, because the neighbours they name may not have been read yet; restoreLinks turns them
// into pointers once all components exist.
bool CFTTextExt::Serialize(const CDDArchive& archive, std::vector<CFTComponent*>*)
{
    using namespace ArchiveKey;
    if (archive.m_bStoring) {
        archive.SetClassID(getClassID());
        const CCLayoutManager* flow = getLayoutManager();
        // A chain shares one flow, so its text is written once, by the text with no predecessor.
        // In a chain A, B, C only A's archive holds it, and restoreLinks counts on B and C having
        // none.
        if (!mPrevTextExt && flow && flow->textStorage())
            archive.SetData(TextStorage2, static_cast<const sw::AttributedString&>(*flow->textStorage()));
        archive.SetData(ExtendedTextID, int(mTextExtID));
        // An end without a neighbour writes 0, the value that restoreLinks takes as no link.
        archive.SetData(PreviousExtendedTextID, int(mPrevTextExt ? mPrevTextExt->mTextExtID : 0));
        archive.SetData(NextExtendedTextID, int(mNextTextExt ? mNextTextExt->mTextExtID : 0));
        archive.SetData(FormatString, mFormatString);
        archive.SetData(DelimiterString, mDelimiterString);
        archive.SetData(NeedAutoadjustTabtops, mNeedAutoAdjustTabstops);
        // The frames are written in frame order, which is the order the text runs through them;
        // reading appends them in the same order.
        archive.BeginArrayData();
        for (const auto& block : mBlocks) {
            CDDArchive child(true);
            block->Serialize(child, nullptr);
            archive.SetData(kTextBlockKey, child);
        }
        archive.EndArrayData(Blocks);
        return true;
    }

    // The id read only serves to find the links: the text keeps its own, so a
    // text read again from a copy (a paste) never shares an id with a live one.
    int id = 0;
    if (archive.GetData(ExtendedTextID, &id)) {
        mReadTextExtID = id;
        noteTextExtID(id);
    }
    if (archive.GetData(PreviousExtendedTextID, &id))
        mPrevTextExtID = id;
    if (archive.GetData(NextExtendedTextID, &id))
        mNextTextExtID = id;
    archive.GetData(FormatString, mFormatString);
    archive.GetData(DelimiterString, mDelimiterString);
    archive.GetData(NeedAutoadjustTabtops, &mNeedAutoAdjustTabstops);
    sw::AttributedString text;
    // The presence of the key is remembered apart from the text itself, since a text holding its
    // own characters may not become the tail of another. The characters wait in a local until the
    // frames exist to receive them.
    mHasTextStorage = archive.GetData(TextStorage2, text);

    CDDArchive blocks(false);
    if (archive.GetData(Blocks, blocks)) {
        for (int i = 0; i < blocks.arrayCount(); ++i) {
            const CDDArchive child = blocks.objectAtIndexInArray(i);
            if (!child.hasDictionary())
                continue;
            auto frame = std::make_unique<CFTTextBlock>(sharedFlow(), false);
            frame->Serialize(child, nullptr);
            // The container was made at the default size: it takes the frame's
            // geometry now, so the text lies in the frames before the first draw.
            frame->textBlock().invalidateLayout(nullptr, frame->GetOriginX(), frame->GetOriginY(),
                                                frame->GetSizeX(), frame->GetSizeY(), frame->GetAngle());
            mBlocks.push_back(std::move(frame));
        }
    }
    // The frames share one storage, so setting the text through the first one fills them all. This
    // comes after the loop, when every container already has its place and size.
    if (mHasTextStorage && !mBlocks.empty())
        mBlocks.front()->textBlock().getContents()->setAttributedString(text);
    mCurrentBlock = mBlocks.empty() ? nullptr : mBlocks.front().get();
    return true;
}

// Each archive appended here can be read back as a complete text. With three frames of which two
// are selected, two archives result, in selection order.
bool CFTTextExt::SerializeSelectedSubcomponents(std::vector<CDDArchive>& archives)
{
    // Comparing sizes is enough to detect a full selection as long as no frame is listed twice in
    // mSelectedBlocks.
    if (mSelectedBlocks.size() == mBlocks.size()) {
        CDDArchive archive(true);
        Serialize(archive, nullptr);
        archives.push_back(std::move(archive));
        return true;
    }
    for (CFTTextBlock* frame : mSelectedBlocks) {
        // The temporary text has no links, so Serialize writes its characters even when the source
        // frame belongs to a tail. It lives for one pass, and its archive is filled before it
        // goes.
        CFTTextExt copy;
        copy.InitWithOneTextBlockHavingOrigin({.x = frame->GetOriginX(),
                                               .y = frame->GetOriginY(),
                                               .width = frame->GetSizeX(),
                                               .height = frame->GetSizeY(),
                                               .angle = frame->GetAngle(),
                                               .fill = frame->IsFilled(),
                                               .fillColor = frame->GetFillColor(),
                                               .shadow = frame->HasShadow(),
                                               .shadowOffsetX = frame->GetShadowOffsetX(),
                                               .shadowOffsetY = frame->GetShadowOffsetY(),
                                               .shadowBlur = frame->GetShadowBlurRadius(),
                                               .shadowColor = frame->GetShadowColor(),
                                               .inset = frame->GetInsetOffset()});
        // Only the characters laid into this frame are copied, so neighbouring selected frames do
        // not repeat each other's text.
        const sw::TextStorage* shared = frame->textBlock().getContents();
        if (shared)
            copy.mBlocks.front()->textBlock().getContents()->setAttributedString(
                shared->substring(frame->textBlock().containerRange()));
        CDDArchive archive(true);
        copy.Serialize(archive, nullptr);
        archives.push_back(std::move(archive));
    }
    return true;
}

// Works in two passes: first the pointers are set from the ids, then the flows are joined. Joining
// needs the finished chain, because the order in which tails are appended decides where the text
// runs next.
void CFTTextExt::restoreLinks(const std::vector<CFTComponent*>& components)
{
    std::map<std::int32_t, CFTTextExt*> byID;
    std::map<std::int32_t, int> seen;
    for (CFTComponent* component : components)
        if (auto* text = dynamic_cast<CFTTextExt*>(component); text && text->mReadTextExtID)
            if (++seen[text->mReadTextExtID] == 1)
                byID[text->mReadTextExtID] = text;
    // A repeated id is ambiguous, so none of its holders stays in the table. If two texts carry id
    // 7, a third naming 7 as its next finds nothing and keeps its own flow.
    for (const auto& [id, count] : seen) {
        if (count > 1) {
            SW_LOG() << "Linked text id" << id << "is used by" << count << "texts: they stay unlinked";
            byID.erase(id);
        }
    }
    for (const auto& [id, text] : byID) {
        if (!text->mNextTextExtID)
            continue;
        const auto found = byID.find(text->mNextTextExtID);
        CFTTextExt* next = found == byID.end() ? nullptr : found->second;
        // Both ends must agree: text 5 naming 8 as next is linked only if text 8 names 5 as
        // previous.
        if (!next || next == text || next->mPrevTextExtID != id) {
            SW_LOG() << "Linked text" << id << "names an unknown next text" << text->mNextTextExtID;
            continue;
        }
        // Joining puts the tail's frames into the head's text, so a tail that brought its own
        // characters is refused. The two pointer tests keep each text to one neighbour on either
        // side.
        if (next->mHasTextStorage || next->mPrevTextExt || text->mNextTextExt) {
            SW_LOG() << "Linked text" << next->mReadTextExtID << "holds text of its own: it stays unlinked";
            continue;
        }
        bool cycle = false;
        // Walks back from text through the links made so far. With 1 to 2 to 3 to 1, the first two
        // links are made; at the third the walk 3, 2, 1 meets next and only that link is refused.
        // A closed ring would make this walk and the joining loop below run forever.
        for (CFTTextExt* back = text; back; back = back->mPrevTextExt)
            cycle = cycle || back == next;
        if (cycle) {
            SW_LOG() << "Linked texts" << id << "and" << next->mReadTextExtID << "would close a cycle";
            continue;
        }
        text->mNextTextExt = next;
        next->mPrevTextExt = text;
    }
    // Starts only from heads, so each chain is joined once and from its front, whatever the order
    // of the ids. Tails are appended in link order, giving the head's frames first, then the
    // second text's, then the third's.
    for (const auto& [id, head] : byID) {
        if (head->mPrevTextExt || !head->mNextTextExt || head->mBlocks.empty())
            continue;
        const std::shared_ptr<CCLayoutManager> flow = head->sharedFlow();
        for (CFTTextExt* tail = head->mNextTextExt; tail; tail = tail->mNextTextExt)
            tail->addToLayoutManager(flow);
    }
}
