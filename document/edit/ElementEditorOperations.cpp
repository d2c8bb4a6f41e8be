// The undo of a mouse operation the kernel view answered finished: a frame
// added to a linked text, a component created, or the geometry of what the
// operation moved, sized or turned, each back to how it was before the press.
#include "document/edit/ElementEditor.h"

#include "document/CCDDocument.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/view/CFTCDView.h"

#include <vector>

// The flags are asked in a fixed order and the first match wins: an added frame, then a created
// component, then changed geometry. An answer carrying both kCreated and kGeometryChanged
// therefore registers the deletion alone.
ElementEditor::FinishedOperation ElementEditor::registerFinishedOperation(int flags, bool sizingAddedFrame)
{
    if (!m_view || !undoManager())
        return FinishedOperation::kNothing;
    CFTCDView& view = *m_view;
    // Read now and captured below, so undo deletes from the design element that was current at the
    // creation, whichever one is current later.
    const unsigned index = m_document ? m_document->currentDesignElementIndex() : 0;
    if (flags & (ViewResult::kFrameAddedAfter | ViewResult::kFrameAddedBefore)) {
        CFTComponent* group = view.mCurrentComponent;
        // Mode 0 stands for a frame added after, and is also taken when both frame bits are set.
        const int mode = flags & ViewResult::kFrameAddedAfter ? 0 : 1;
        const Step named(*this, "CREATE_OBJECT");
        registerInverse([this, group, mode] { undoCreateTextBlockForGroup(group, mode); });
        return FinishedOperation::kFrameAdded;
    }
    if (flags & ViewResult::kCreated) {
        const Step named(*this, "CREATE_OBJECT");
        if (CFTComponent* created = view.mCurrentComponent) {
            const int side = view.mSide;
            const bool back = view.mEditBackgroundMode;
            registerInverse(
                [this, created, side, back, index] { deleteObject(created, side, back, true, index); });
        }
        return FinishedOperation::kCreated;
    }
    if (!(flags & ViewResult::kGeometryChanged))
        return FinishedOperation::kNothing;
    const Step named(*this, sizingAddedFrame                         ? nullptr
                            : view.mOperation == ViewOper::kResizing ? "CHANGE_BOUND"
                                                                     : "MOVE_OBJECT");
    const std::vector<CFTComponent*> changed =
        view.isSmartSelectionMode() ? view.mSelection : view.mInvalObjects;
    auto registerBefore = [this](CFTComponent* component) {
        // The captures copy the last frame and angle at registration; read inside the lambda
        // instead, they would be those of whatever operation came last before the undo.
        registerInverse(
            [this, component, bound = component->GetLastFrame(), angle = component->GetLastAngle()] {
                setObjectBound(*component, bound);
                setAngle(*component, angle);
            });
    };
    for (CFTComponent* component : changed) {
        if (!component)
            continue;
        // A linked text gets no entry of its own here: each of its selected blocks gets one, with
        // its own frame and angle.
        if (component->getClassID() == ComponentClass::kLinkedText) {
            for (CFTTextBlock* block : static_cast<CFTTextExt*>(component)->getSelectedBlocks())
                registerBefore(block);
        } else {
            registerBefore(component);
        }
        // The linked component gets its own entry, or undo would put back one of the pair and
        // leave the other where it is.
        if (CFTComponent* linked = component->GetLinked())
            registerBefore(linked);
    }
    return FinishedOperation::kGeometryChanged;
}
