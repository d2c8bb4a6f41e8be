#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"

static_assert(SnapTable::kMaxObjectValues >= CFTCDDocument::kMaxSnapValues,
              "the snap scratch buffer must hold the design element's longest answer");

namespace {

// Circular labels offer no edges to snap to.
bool offersEdges(documentType type)
{
    return type != kDocumentDiscLabel && type != kDocumentMiniDisc && type != kDocumentLightScribeFull &&
           type != kDocumentLightScribeContent && type != kDocumentLightScribeTitle;
}

void appendMoving(SnapTables& snap, const CFTSnapObject& object)
{
    snap.xFrom.append(object, &CFTSnapObject::getXSnapArrayFrom);
    snap.yFrom.append(object, &CFTSnapObject::getYSnapArrayFrom);
}

void appendTarget(SnapTables& snap, const CFTSnapObject& object)
{
    snap.xTo.append(object, &CFTSnapObject::getXSnapArrayTo);
    snap.yTo.append(object, &CFTSnapObject::getYSnapArrayTo);
}

} // namespace

// Fill order decides ties: components from the bottom up, then the side's
// guidelines, then the element. Every object of the side is kept.
void CFTCDView::FillSnapArrays(bool targetsOnly)
{
    mSnap.clear();
    for (CFTComponent* component : GetCurrentComponents()) {
        const bool selected = isSelected(component);
        const bool current = component == mCurrentComponent;
        if (!selected)
            component->deselectAll();
        // A linked text takes part on both sides: its selected frames move,
        // the others (but the one being operated) are targets. Frames are read
        // by index, as the frame lists the text hands out are fresh copies.
        if (auto* text = dynamic_cast<CFTTextExt*>(component)) {
            const CFTTextBlock* operated = text->operationBlock();
            for (int i = 0; i < text->blockCount(); ++i) {
                const CFTTextBlock* frame = text->getBlockAtPos(i);
                if (text->isSelected(frame)) {
                    if (!targetsOnly)
                        appendMoving(mSnap, *frame);
                } else if (frame != operated) {
                    appendTarget(mSnap, *frame);
                }
            }
            continue;
        }
        if (!targetsOnly && (selected || current))
            appendMoving(mSnap, *component);
        if (!selected && !current)
            appendTarget(mSnap, *component);
    }
    // Locked guidelines still align; hidden ones offer nothing.
    if (LayoutGuidelinesVisible())
        for (const CFTLayoutGuideline* guideline : GetLayoutGuidelines())
            appendTarget(mSnap, *guideline);
    if (const CFTACoreDoc* element = currentElement(); element && offersEdges(element->getDocumentType()))
        appendTarget(mSnap, *element);
}
