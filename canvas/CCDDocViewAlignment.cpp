// The alignment and distribution selectors: each forwards to the canvas's
// editor, which moves and turns the selection through its primitives, so a
// command undoes in one step.
#include "canvas/CCDDocView.h"

#include "platform/NotificationCenter.h"
#include "platform/ui/ActionRouter.h"

#include <QAction>

namespace {

// Tag that marks the sender of alignComponentsToDocumentCenter as the variant that passes false to
// the editor; every other tag gives true.
constexpr int kTagAlongY = 101;

} // namespace

// ---- edges and centre lines

void CCDDocView::alignComponentsLeft(QObject*)
{
    // The editor is used without a null test here and in the selectors below, so m_editor must be
    // set before a command can arrive.
    m_editor->alignComponentsLeft();
}

void CCDDocView::alignComponentsRight(QObject*)
{
    m_editor->alignComponentsRight();
}

void CCDDocView::alignComponentsTop(QObject*)
{
    m_editor->alignComponentsTop();
}

void CCDDocView::alignComponentsBottom(QObject*)
{
    m_editor->alignComponentsBottom();
}

void CCDDocView::alignComponentsCenterVertically(QObject*)
{
    m_editor->alignComponentsCenterVertically();
}

void CCDDocView::alignComponentsCenterHorizontally(QObject*)
{
    m_editor->alignComponentsCenterHorizontally();
}

void CCDDocView::alignComponentsToDocumentCenter(QObject* sender)
{
    auto* action = qobject_cast<QAction*>(sender);
    // A null sender, or one that is not a QAction, casts to null, and testing that first keeps
    // tag() from being called on it. Such calls pass true, while an action tagged 101 gives 101 !=
    // 101 and passes false.
    m_editor->alignComponentsToDocumentCenter(!action || sw::ActionRouter::tag(action) != kTagAlongY);
}

// ---- distribution along an axis

void CCDDocView::distributeComponentsSpacingHorizontally(QObject*)
{
    m_editor->distributeComponentsSpacingHorizontally();
}

void CCDDocView::distributeComponentsSpacingVertically(QObject*)
{
    m_editor->distributeComponentsSpacingVertically();
}

void CCDDocView::distributeComponentsCenterHorizontally(QObject*)
{
    m_editor->distributeComponentsCenterHorizontally();
}

void CCDDocView::distributeComponentsCenterVertically(QObject*)
{
    m_editor->distributeComponentsCenterVertically();
}

// ---- around the disc centre; the tool goes back to selection

void CCDDocView::distributeCircleAlignMiddleButton(QObject*)
{
    // The mode changes only when the editor returns true; otherwise the current tool stays active.
    if (m_editor->distributeCircleAlignMiddle())
        selectMode(nullptr);
}

void CCDDocView::distributeCircleSpacingButton(QObject*)
{
    if (m_editor->distributeCircleSpacing())
        selectMode(nullptr);
}

// ---- paragraph alignment

void CCDDocView::circleTextAligned(int code)
{
    // Indexed by the alignment code, so the order matters: the null entry holds place 3 and lets
    // code 4 reach the justified name.
    static const char* const notifications[] = {"CircleTextLeftAlignment", "CircleTextCenterAlignment",
                                                "CircleTextRightAlignment", nullptr,
                                                "CircleTextJustifiedAlignment"};
    // The code indexes the table without a range test, so callers must pass 0, 1, 2 or 4.
    sw::NotificationCenter::defaultCenter().post(QString::fromLatin1(notifications[code]), window());
}

void CCDDocView::alignLeft(QObject*)
{
    m_editor->alignParagraphs(0);
}

void CCDDocView::alignCenter(QObject*)
{
    m_editor->alignParagraphs(1);
}

void CCDDocView::alignRight(QObject*)
{
    m_editor->alignParagraphs(2);
}

void CCDDocView::alignJustify(QObject*)
{
    // Justified is 4, not 3, in step with the gap in the table of circleTextAligned.
    m_editor->alignParagraphs(4);
}
