// What the canvas answers by selector for a sw::PropertyCommand sender, which
// carries the value and the component: the Text page's start of an in-place edit,
// and the canvas's undoable primitives. Those are the canvas's interface to
// whoever drives it by selector (a script, a test): the properties window calls
// the element editor itself and nothing else in the application sends them, so
// each only hands the command to the editor's primitive, which names no step.
// A sender of another kind, or one without a component where one is needed,
// changes nothing.
#include "canvas/CCDDocView.h"

#include "document/CCDDocument.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/view/CFTCDView.h"
#include "views/PropertyCommand.h"

namespace {

sw::PropertyCommand* commandOf(QObject* sender)
{
    auto* command = qobject_cast<sw::PropertyCommand*>(sender);
    return command && command->component() ? command : nullptr;
}

void setRow(ElementEditor& editor, QObject* sender, Property id)
{
    if (sw::PropertyCommand* command = commandOf(sender))
        editor.set(id, *command->component(), command->value());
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
    if (auto* command = qobject_cast<sw::PropertyCommand*>(sender))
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
    if (auto* command = qobject_cast<sw::PropertyCommand*>(sender))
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

#define SW_PRIMITIVE(selector, id)                                                                           \
    void CCDDocView::selector(QObject* sender)                                                               \
    {                                                                                                        \
        setRow(*m_editor, sender, Property::id);                                                             \
    }

SW_PRIMITIVE(setDataPlacing_forObject, kDataPlacing)
SW_PRIMITIVE(setShowNamed_forObject, kShowNamed)
SW_PRIMITIVE(setHaveBackColor_forObject, kHaveBackColor)
SW_PRIMITIVE(setCounterStartNumber_forObject, kCounterStartNumber)
SW_PRIMITIVE(setCounterIncrement_forObject, kCounterIncrement)
SW_PRIMITIVE(setCounterNumberOfDigits_forObject, kCounterNumberOfDigits)
SW_PRIMITIVE(setCounterLeadingZeros_forObject, kCounterLeadingZeros)
SW_PRIMITIVE(setFileCountFields_forObject, kFileCountFields)
SW_PRIMITIVE(setFileNumberField_forObject, kFileNumberField)
SW_PRIMITIVE(setFileFieldFileName_forObject, kFileFieldFileName)
SW_PRIMITIVE(setDelimeter_forObject, kDelimeter)

#undef SW_PRIMITIVE

void CCDDocView::createTextBlockForGroup_withMode(QObject* sender)
{
    if (sw::PropertyCommand* command = commandOf(sender))
        m_editor->createTextBlockForGroup(command->component(), command->value().toInt());
}
