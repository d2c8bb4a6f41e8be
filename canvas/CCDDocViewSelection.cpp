// The selection commands' selectors, each a call of the editor's command with
// what the sender carries (tag, state), and the creation tools.
#include "canvas/CCDDocView.h"

#include "base/DocumentTypes.h"
#include "document/CCDDocument.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/ui/ActionRouter.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>

namespace {

// The list pop-up's tags and the list types they choose.
listType listTypeOfTag(int tag)
{
    // The tags do not run in the order of the types: 1 and 2 give types 3 and 4, while 3 and 4
    // give types 1 and 2. Any other tag, 0 included, gives type 0.
    switch (tag) {
    case 1:
        return listType(3);
    case 2:
        return listType(4);
    case 3:
        return listType(1);
    case 4:
        return listType(2);
    default:
        return listType(0);
    }
}

// Menu actions carry their tag through the router, a combo box in the data of its current entry. A
// box with nothing chosen and any other sender give 0, which setList turns into list type 0.
int tagOf(QObject* sender)
{
    if (auto* action = qobject_cast<QAction*>(sender))
        return sw::ActionRouter::tag(action);
    if (auto* box = qobject_cast<QComboBox*>(sender))
        return box->currentData().toInt();
    return 0;
}

// Only a full on state counts as true for an action. A sender that is neither an action nor a
// button, or is null, reads as false.
bool stateOf(QObject* sender)
{
    if (auto* action = qobject_cast<QAction*>(sender))
        return sw::ActionRouter::state(action) == sw::ActionRouter::OnState;
    if (auto* button = qobject_cast<QAbstractButton*>(sender))
        return button->isChecked();
    return false;
}

} // namespace

// The list is a copy, so a caller can walk it while a command changes the selection. The pointers
// still refer to the view's own components and do not keep them alive.
std::vector<CFTComponent*> CCDDocView::selectionCopy() const
{
    return m_ftView ? m_ftView->mSelection : std::vector<CFTComponent*>();
}

// ---- text styles, z-order, shadows, lists, flags, flips: the editor's commands

void CCDDocView::underline(QObject*)
{
    m_editor->styleSelection(ElementEditor::TextStyle::kUnderline);
}

void CCDDocView::outline(QObject*)
{
    m_editor->styleSelection(ElementEditor::TextStyle::kOutline);
}

void CCDDocView::hyphenation(QObject*)
{
    m_editor->styleSelection(ElementEditor::TextStyle::kHyphenation);
}

void CCDDocView::tightenKerning(QObject*)
{
    m_editor->styleSelection(ElementEditor::TextStyle::kTightenKerning);
}

void CCDDocView::loosenKerning(QObject*)
{
    m_editor->styleSelection(ElementEditor::TextStyle::kLoosenKerning);
}

void CCDDocView::lowerBaseline(QObject*)
{
    m_editor->styleSelection(ElementEditor::TextStyle::kLowerBaseline);
}

void CCDDocView::raiseBaseline(QObject*)
{
    m_editor->styleSelection(ElementEditor::TextStyle::kRaiseBaseline);
}

void CCDDocView::stepFront(QObject*)
{
    m_editor->reorderSelection(ElementEditor::Order::kStepFront);
}

void CCDDocView::stepBack(QObject*)
{
    m_editor->reorderSelection(ElementEditor::Order::kStepBack);
}

void CCDDocView::orderFront(QObject*)
{
    m_editor->reorderSelection(ElementEditor::Order::kOrderFront);
}

void CCDDocView::orderBack(QObject*)
{
    m_editor->reorderSelection(ElementEditor::Order::kOrderBack);
}

void CCDDocView::setObjectShadow(QObject* sender)
{
    // The sender's state is passed on as it stands and is not toggled here, so the sender must
    // already show the new state when it calls.
    m_editor->setShadowOfSelection(stateOf(sender));
}

void CCDDocView::setDefaultShadowFromMenu(QObject*)
{
    m_editor->setDefaultShadowOfSelection();
}

void CCDDocView::setList(QObject* sender)
{
    m_editor->setListOfSelection(listTypeOfTag(tagOf(sender)));
}

void CCDDocView::flipReplaceableFlagOfSelected(QObject*)
{
    m_editor->flipReplaceableFlagOfSelection();
}

void CCDDocView::flipX(QObject* sender)
{
    // The second argument picks the axis: false here, true in flipY. The first is the state the
    // sender shows.
    m_editor->flipSelection(stateOf(sender), false);
}

void CCDDocView::flipY(QObject* sender)
{
    m_editor->flipSelection(stateOf(sender), true);
}

void CCDDocView::replaceBasicShapeWithName(const QString& name)
{
    // An empty name would leave no shape to look up, so the selection stays as it is.
    if (name.isEmpty())
        return;
    m_editor->replaceBasicShapeOfSelection(componentTypeByFileName(name));
    adobtSizeToDocumentSize(superviewSize());
    update();
}

void CCDDocView::replaceBasicShapeWithMenu(QObject* sender)
{
    auto* item = qobject_cast<QAction*>(sender);
    if (!item)
        return;
    // The shape name stored with the item wins. Without one the item's visible text is used, so
    // such an item must be labelled with a name that componentTypeByFileName knows.
    const QString shape =
        sw::ActionRouter::representedObject(item).toMap().value(QStringLiteral("shapeName")).toString();
    replaceBasicShapeWithName(shape.isEmpty() ? item->text() : shape);
}

void CCDDocView::moveByDx(double dx, double dy)
{
    // The distances are divided by what one unit converts to: if that is 2, a dx of 10 moves the
    // selection by 5. A scale of 0 or less skips the move and so the division, but the selection
    // is still reported as changed.
    const double scale = convertToPoint(1.0);
    if (scale > 0)
        m_editor->moveSelectedByPoint(QPointF(dx / scale, dy / scale));
    selectionChanged();
}

void CCDDocView::delete_(QObject*)
{
    m_editor->deleteSelection();
}

// ---- creation tools

void CCDDocView::setToolFlags(bool text, bool field, bool separator, bool textExt)
{
    // All four flags are set together, so a newly chosen tool cannot keep a flag of the one before
    // it.
    m_bText = text;
    m_bField = field;
    m_bSep = separator;
    m_bTextExt = textExt;
}

// The common path of the tool commands below. Without a kernel view neither the mode nor the flags
// change, which keeps the two in step.
void CCDDocView::setTool(int mode, bool text, bool field, bool separator, bool textExt)
{
    if (!m_ftView)
        return;
    // Leaving the no-tool mode goes through the select mode first, and the background is
    // invalidated while that mode is set. Changes between other tools skip this and only repaint.
    if (m_ftView->mToolMode == kToolNone) {
        m_ftView->mToolMode = kToolSelect;
        invalidateBackground();
    }
    m_ftView->mToolMode = mode;
    setToolFlags(text, field, separator, textExt);
    update();
}

void CCDDocView::textExtMode(QObject*)
{
    // The three linked-text tools set the same flags, text and textExt, and differ only in the
    // mode. The circle text and smart field tools set the text flag alone.
    setTool(kToolLinkedText, true, false, false, true);
}

void CCDDocView::textExtNextMode(QObject*)
{
    setTool(kToolAddNextFrame, true, false, false, true);
}

void CCDDocView::textExtPrevMode(QObject*)
{
    setTool(kToolAddPreviousFrame, true, false, false, true);
}

void CCDDocView::circleTextMode(QObject*)
{
    setTool(kToolCircleText, true, false, false, false);
}

void CCDDocView::smartFieldMode(QObject*)
{
    setTool(kToolSmartField, true, false, false, false);
}

void CCDDocView::fieldMode(QObject*)
{
    // Rectangle and ellipse share the field flag, so code that looks at the flags treats them
    // alike and only the mode tells them apart.
    setTool(kToolRectangle, false, true, false, false);
}

void CCDDocView::circleMode(QObject*)
{
    setTool(kToolEllipse, false, true, false, false);
}

void CCDDocView::separatorMode(QObject*)
{
    // The line tool's flag: a colour chosen with nothing selected changes the default line.
    setTool(kToolLine, false, false, true, false);
}

void CCDDocView::rotationMode(QObject*)
{
    // Rotation creates nothing, so it clears all four flags.
    setTool(kToolRotation, false, false, false, false);
}
