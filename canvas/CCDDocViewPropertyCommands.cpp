// The properties window's commands that are not rows of the element editor's
// property table (those the action router resolves through the table): each
// unpacks the sw::PropertyCommand carrying the value and the component. A
// sender of another kind, or one without a component where one is needed,
// changes nothing.
#include "canvas/CCDDocView.h"

#include "document/CCDDocument.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/view/CFTCDView.h"
#include "views/PropertyCommand.h"

#include <QAbstractButton>

namespace {

sw::PropertyCommand* commandOf(QObject* sender)
{
    auto* command = qobject_cast<sw::PropertyCommand*>(sender);
    return command && command->component() ? command : nullptr;
}

} // namespace

void CCDDocView::setObject_Bound(QObject* sender)
{
    if (sw::PropertyCommand* command = commandOf(sender))
        m_editor->setObjectBound(*command->component(), command->value().toRectF());
}

void CCDDocView::rotateObject_byAngle(QObject* sender)
{
    if (sw::PropertyCommand* command = commandOf(sender))
        m_editor->rotateObjectByAngle(*command->component(), command->value().toDouble());
}

void CCDDocView::changeObjectRadius_byDelta(QObject* sender)
{
    if (sw::PropertyCommand* command = commandOf(sender))
        m_editor->changeObjectRadiusByDelta(*command->component(), command->value().toDouble());
}

void CCDDocView::setMask_forObject(QObject* sender)
{
    if (sw::PropertyCommand* command = commandOf(sender))
        m_editor->setMask(*command->component(), command->image());
}

void CCDDocView::setFillImage_forObject(QObject* sender)
{
    if (sw::PropertyCommand* command = commandOf(sender))
        m_editor->setFillImage(*command->component(), command->image());
}

void CCDDocView::setAngle_forObjects(QObject* sender)
{
    auto* command = qobject_cast<sw::PropertyCommand*>(sender);
    if (command && m_ftView)
        m_editor->setAngleForObjects(m_ftView->mSelection, command->value().toDouble());
}

void CCDDocView::setSmallHoleSize(QObject* sender)
{
    if (!sender)
        return;
    const QVariant small = sender->property("smallHole");
    if (small.isValid())
        m_editor->setSmallHoleSize(small.toBool());
    else if (auto* command = qobject_cast<sw::PropertyCommand*>(sender))
        m_editor->setSmallHoleSize(command->value().toBool());
}

void CCDDocView::changeOuterDiameterMargine(QObject* sender)
{
    if (auto* command = qobject_cast<sw::PropertyCommand*>(sender))
        m_editor->changeDiameterMargine(ElementEditor::DiscMargin::kOuter, command->value().toDouble());
}

void CCDDocView::changeInnerDiameterMargine(QObject* sender)
{
    if (auto* command = qobject_cast<sw::PropertyCommand*>(sender))
        m_editor->changeDiameterMargine(ElementEditor::DiscMargin::kInner, command->value().toDouble());
}

void CCDDocView::setTextWrap(QObject* sender)
{
    if (auto* box = qobject_cast<QAbstractButton*>(sender))
        m_editor->setTextWrap(box->isChecked());
    else if (auto* command = qobject_cast<sw::PropertyCommand*>(sender))
        m_editor->setTextWrap(command->value().toBool());
}

void CCDDocView::startEditingTextOfObject(QObject* sender)
{
    sw::PropertyCommand* command = commandOf(sender);
    if (!command || !m_ftView || !command->component()->canSetText())
        return;
    if (editedComponent() == command->component())
        return;
    endEditText();
    m_ftView->startEditText(nullptr, this, command->component());
    refreshGeometry();
    update();
}
