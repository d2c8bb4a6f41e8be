// Edits of several selected components at once: group flips and turns about
// the selection's centre, the move to the other layer, capitals, and the
// shadow colour the selection commands share.
#include "document/edit/ElementEditor.h"

#include "base/GeometryUtils.h"
#include "document/CCDDocument.h"
#include "document/edit/EditObserver.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDString.h"
#include "foundation/CDDText.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/view/CFTCDView.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributedString.h"

namespace {

// The text with each run's characters upper-cased, each run keeping its attributes.
sw::AttributedString upperCased(const sw::AttributedString& text)
{
    // The result is built by appending, so each run's range follows its new length. Upper-casing
    // can lengthen a text: "ß" becomes "SS", and the old ranges would then no longer fit.
    sw::AttributedString result;
    for (const sw::AttributeRun& run : text.runs())
        result.append(sw::AttributedString(text.string().mid(run.range.location, run.range.length).toUpper(),
                                           run.attributes));
    return result;
}

} // namespace

// ---- capitals

void ElementEditor::capitalizeSelection()
{
    const Step named(*this, "SET_TEXT_UPPERCASE");
    if (!m_view)
        return;
    // A copy of the selection, so the edits below cannot disturb the loop.
    const std::vector<CFTComponent*> selection = m_view->mSelection;
    for (CFTComponent* c : selection) {
        if (c->getType() != kCompText || !c->GetText())
            continue;
        const CDDString before = c->GetText()->getAttributedString();
        // Only texts with attributes are handled, since the runs come from there.
        if (!before.attributedString())
            continue;
        const sw::AttributedString upper = upperCased(*before.attributedString());
        // A text already in capitals is left out, so it adds no undo of its own to the step.
        if (upper == *before.attributedString())
            continue;
        setStringForTextBox(*c, CDDString(upper));
    }
}

// ---- group flips and turns

void ElementEditor::groupFlip(const std::vector<CFTComponent*>& list, bool flag, bool vertical)
{
    if (!m_view || list.empty())
        return;
    double cx = 0, cy = 0;
    // The axis is the centre of the view's selection, not of the list handed in, and it is fixed
    // before the first component moves.
    m_view->getSelObjectsCenter(&cx, &cy);
    // Each component through the primitives: undo brings back its own flag and
    // place about this same axis, whatever is selected then.
    for (CFTComponent* c : std::vector<CFTComponent*>(list)) {
        // Taken before the flip, so the mirrored place is worked out from where the component
        // stood.
        QRectF bound = frameOf(*c);
        if (vertical) {
            setFlipY(*c, flag);
            // Mirrors the centre about cy and goes back to the top edge. With cy = 100, top 110
            // and height 20 the centre is 120; it moves to 80, so the new top is 70. The size
            // stays the same.
            bound.moveTop(cy - (bound.center().y() - cy) - bound.height() / 2);
        } else {
            setFlipX(*c, flag);
            bound.moveLeft(cx - (bound.center().x() - cx) - bound.width() / 2);
        }
        setObjectBound(*c, bound);
    }
}

void ElementEditor::setFlipXForObjects(const std::vector<CFTComponent*>& list, bool flag)
{
    groupFlip(list, flag, false);
}

void ElementEditor::setFlipYForObjects(const std::vector<CFTComponent*>& list, bool flag)
{
    groupFlip(list, flag, true);
}

// Turns the selection as one body: the first component ends at the given angle and the others turn
// by the same difference, each centre moving around the selection's centre.
void ElementEditor::setAngleForObjects(const std::vector<CFTComponent*>& list, double angle)
{
    const Step named(*this, "SET_ANGLE");
    if (!m_view || list.empty())
        return;
    const std::vector<CFTComponent*> components = list;
    double cx = 0, cy = 0;
    m_view->getSelObjectsCenter(&cx, &cy);
    // Example: the first at 10, the second at 40 and an angle of 30 give a delta of 20, so they
    // end at 30 and 60.
    const double delta = angle - components.front()->GetAngle();
    // Registered ahead of the turns, so undo reaches it last, when the components are back in
    // place.
    registerInverse([this] { m_observer.selectionChanged(); });
    for (CFTComponent* c : components) {
        const QRectF bound = frameOf(*c);
        double mx = bound.center().x(), my = bound.center().y();
        rotatePoint(&mx, &my, delta, cx, cy);
        // Text editing ends before the component's angle is changed under it.
        if (c->isEditing())
            m_observer.endEditText();
        setAngle(*c, c->GetAngle() + delta);
        const QRectF turned = frameOf(*c);
        setObjectBound(
            *c, QRectF(mx - bound.width() / 2, my - bound.height() / 2, turned.width(), turned.height()));
        m_observer.invalidateObject(c);
    }
}

// ---- the other layer

void ElementEditor::registerLayersRefresh(int side)
{
    // Registered before the moves, so undo and redo both end with it.
    registerInverse([this, side] {
        registerLayersRefresh(side);
        m_observer.layersChanged(side);
        m_observer.editNeedsDisplay();
    });
}

// Moves the selection to whichever layer is not being edited: despite its name, in background mode
// it brings the components to the front layer.
void ElementEditor::sendToBackground()
{
    const Step named(*this, "SEND_TO_BACKGROUND");
    if (!m_view || !m_document)
        return;
    // Document order matters here, since the insertions below are made in this order.
    const std::vector<CFTComponent*> selection = m_view->getSelComponentsWithDocZOrder();
    if (selection.empty())
        return;
    const int side = m_view->mSide;
    const bool back = m_view->mEditBackgroundMode;
    const unsigned index = m_document->currentDesignElementIndex();
    registerLayersRefresh(side);
    // Removed from last to first and inserted from first to last: A, B, C leave as C, B, A and
    // arrive as A, B, C, keeping their order among themselves. All removals come first, and side
    // and index are fixed above so both halves address the same element.
    for (auto c = selection.rbegin(); c != selection.rend(); ++c)
        deleteObject(*c, side, back, false, index, false);
    for (CFTComponent* c : selection)
        insertObject(c, side, !back, index, false);
    // The moved components are no longer on the layer being edited, so they cannot stay selected
    // there.
    m_view->mSelection.clear();
    m_observer.layersChanged(side);
    m_observer.selectionChanged();
    m_observer.editNeedsDisplay();
}
