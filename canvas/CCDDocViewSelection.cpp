// Commands that apply one change to every selected component, flips, and the
// creation tools. Each walks a copy of the selection: a refresh
// may change the kernel view's own list.
#include "canvas/CCDDocView.h"

#include "base/DocumentTypes.h"
#include "document/CCDDocument.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/ui/ActionRouter.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>

#include <algorithm>

namespace {

// The list pop-up's tags and the list types they choose.
listType listTypeOfTag(int tag)
{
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

int tagOf(QObject* sender)
{
    if (auto* action = qobject_cast<QAction*>(sender))
        return sw::ActionRouter::tag(action);
    if (auto* box = qobject_cast<QComboBox*>(sender))
        return box->currentData().toInt();
    return 0;
}

bool stateOf(QObject* sender)
{
    if (auto* action = qobject_cast<QAction*>(sender))
        return sw::ActionRouter::state(action) == sw::ActionRouter::OnState;
    if (auto* button = qobject_cast<QAbstractButton*>(sender))
        return button->isChecked();
    return false;
}

} // namespace

std::vector<CFTComponent*> CCDDocView::selectionCopy() const
{
    return m_ftView ? m_ftView->mSelection : std::vector<CFTComponent*>();
}

void CCDDocView::nameStep(const char* key)
{
    if (sw::UndoManager* undo = undoManager())
        undo->setActionName(swTr(key));
}

void CCDDocView::forEachSelected(void (CCDDocView::*primitive)(CFTComponent*), const char* key)
{
    for (CFTComponent* c : selectionCopy())
        (this->*primitive)(c);
    nameStep(key);
}

// ---- text styles: named also for an empty selection (the manager drops the empty step)

void CCDDocView::underline(QObject*)
{
    forEachSelected(&CCDDocView::underlineForObject, "UNDERLINE");
}

void CCDDocView::outline(QObject*)
{
    forEachSelected(&CCDDocView::outlineForObject, "OUTLINE");
}

void CCDDocView::hyphenation(QObject*)
{
    forEachSelected(&CCDDocView::hyphenationForObject, "HYPHENATION");
}

void CCDDocView::tightenKerning(QObject*)
{
    forEachSelected(&CCDDocView::tightenKerningForObject, "TIGHTEN_KERNING");
}

void CCDDocView::loosenKerning(QObject*)
{
    forEachSelected(&CCDDocView::loosenKerningForObject, "LOOSEN_KERNING");
}

void CCDDocView::lowerBaseline(QObject*)
{
    forEachSelected(&CCDDocView::lowerBaselineForObject, "LOWER_BASELINE");
}

void CCDDocView::raiseBaseline(QObject*)
{
    forEachSelected(&CCDDocView::raiseBaselineForObject, "RAISE_BASELINE");
}

// ---- z-order

void CCDDocView::reorderSelection(void (CCDDocView::*primitive)(CFTComponent*, int, bool, unsigned),
                                  bool frontFirst, bool blockwise, const char* key)
{
    if (!m_ftView || !m_Document || m_ftView->mSelection.empty())
        return;
    const int side = m_ftView->mSide;
    const bool back = m_ftView->mEditBackgroundMode;
    const unsigned index = m_Document->currentDesignElementIndex();
    // By depth, so that the selection keeps its order: in selection order two
    // neighbours would swap and stay where they were.
    std::vector<std::pair<int, CFTComponent*>> byDepth;
    for (CFTComponent* c : selectionCopy()) {
        const int position = m_ftView->GetComponentPosition(c, side, back, index);
        if (position >= 0)
            byDepth.emplace_back(position, c);
    }
    std::sort(byDepth.begin(), byDepth.end());
    if (frontFirst)
        std::reverse(byDepth.begin(), byDepth.end());
    // A step stops at a selected neighbour that could not move: the block stays whole.
    const int size = int(m_ftView->GetCurrentComponents().size());
    int stop = frontFirst ? size : -1;
    for (const auto& [position, c] : byDepth) {
        if (blockwise) {
            const int target = frontFirst ? position + 1 : position - 1;
            if (target == stop) {
                stop = position;
                continue;
            }
            stop = target;
        }
        (this->*primitive)(c, side, back, index);
    }
    nameStep(key);
}

void CCDDocView::stepFront(QObject*)
{
    reorderSelection(&CCDDocView::stepToFront, true, true, "STEP_FRONT");
}

void CCDDocView::stepBack(QObject*)
{
    reorderSelection(&CCDDocView::stepToBack, false, true, "STEP_BACK");
}

void CCDDocView::orderFront(QObject*)
{
    // The back-most goes to the front first, so the others land above it in order.
    reorderSelection(&CCDDocView::sendToFront, false, false, "SEND_FRONT");
}

void CCDDocView::orderBack(QObject*)
{
    reorderSelection(&CCDDocView::sendToBack, true, false, "SEND_BACK");
}

// ---- shadows, lists, flags

void CCDDocView::setObjectShadow(QObject* sender)
{
    const std::vector<CFTComponent*> selection = selectionCopy();
    const bool on = stateOf(sender);
    for (CFTComponent* c : selection)
        setShadow(on, c);
    if (!selection.empty())
        nameStep("SET_SHADOW");
    selectionChanged();
}

void CCDDocView::setDefaultShadowFromMenu(QObject*)
{
    const std::vector<CFTComponent*> selection = selectionCopy();
    for (CFTComponent* c : selection)
        setDefaultShadow(true, c);
    if (!selection.empty())
        nameStep("SET_SHADOW");
}

void CCDDocView::setList(QObject* sender)
{
    const std::vector<CFTComponent*> selection = selectionCopy();
    const listType type = listTypeOfTag(tagOf(sender));
    for (CFTComponent* c : selection)
        setList(type, c);
    if (!selection.empty())
        nameStep("CHANGE_LIST");
}

void CCDDocView::flipReplaceableFlagOfSelected(QObject*)
{
    const std::vector<CFTComponent*> selection = selectionCopy();
    if (selection.empty())
        return;
    const bool on = !selection.front()->isReplaceable();
    for (CFTComponent* c : selection)
        setImageReplaceableFlag(on, c);
    selectionChanged();
    nameStep("SET_REPLACE_IMAGE_FLAG");
}

// ---- flips

void CCDDocView::flipSelection(bool on, bool vertical)
{
    const std::vector<CFTComponent*> selection = selectionCopy();
    if (m_ftView && m_ftView->isSmartSelectionMode())
        vertical ? m_editor->setFlipYForObjects(selection, on) : m_editor->setFlipXForObjects(selection, on);
    else
        for (CFTComponent* c : selection)
            vertical ? setFlipY(on, c) : setFlipX(on, c);
    if (!selection.empty())
        nameStep("SET_FLIP");
}

void CCDDocView::flipX(QObject* sender)
{
    flipSelection(stateOf(sender), false);
}

void CCDDocView::flipY(QObject* sender)
{
    flipSelection(stateOf(sender), true);
}

void CCDDocView::replaceBasicShapeWithName(const QString& name)
{
    if (name.isEmpty())
        return;
    const compType type = componentTypeByFileName(name);
    const std::vector<CFTComponent*> selection = selectionCopy();
    bool replaced = false;
    for (CFTComponent* c : selection) {
        if (c->canSetShape()) {
            replaceBasicShape(type, c);
            replaced = true;
        }
    }
    if (replaced)
        nameStep("CHANGE_IMAGE");
    else if (insertBasicShape(type, elementCentre()))
        nameStep("INSERT_OBJECT");
    adobtSizeToDocumentSize(superviewSize());
    update();
}

void CCDDocView::replaceBasicShapeWithMenu(QObject* sender)
{
    auto* item = qobject_cast<QAction*>(sender);
    if (!item)
        return;
    const QString shape =
        sw::ActionRouter::representedObject(item).toMap().value(QStringLiteral("shapeName")).toString();
    replaceBasicShapeWithName(shape.isEmpty() ? item->text() : shape);
}

void CCDDocView::moveByDx(double dx, double dy)
{
    const double scale = convertToPoint(1.0);
    if (scale > 0)
        moveSelectedByPoint(QPointF(dx / scale, dy / scale));
    selectionChanged();
}

void CCDDocView::delete_(QObject*)
{
    if (!m_ftView || !m_Document || m_ftView->mSelection.empty())
        return;
    const unsigned index = m_Document->currentDesignElementIndex();
    for (CFTComponent* c : selectionCopy())
        deleteObject(c, m_ftView->mSide, m_ftView->mEditBackgroundMode, true, index);
    nameStep("DELETE_OBJECT");
    selectionChanged();
}

// ---- creation tools

void CCDDocView::setToolFlags(bool text, bool field, bool separator, bool textExt)
{
    m_bText = text;
    m_bField = field;
    m_bSep = separator;
    m_bTextExt = textExt;
}

void CCDDocView::setTool(int mode, bool text, bool field, bool separator, bool textExt)
{
    if (!m_ftView)
        return;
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
    setTool(kToolRotation, false, false, false, false);
}
