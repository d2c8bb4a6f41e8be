// The properties window's commands: it sends each primitive's selector through
// the action router with a sw::PropertyCommand carrying the value and the
// component; these forms unpack it and call the primitive. A sender of another
// kind, or one without a component where one is needed, changes nothing.
#include "canvas/CCDDocView.h"

#include "document/CCDDocument.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/view/CFTCDView.h"
#include "views/PropertyCommand.h"

#include <QAbstractButton>
#include <QColor>

namespace {

sw::PropertyCommand* commandOf(QObject* sender)
{
    auto* command = qobject_cast<sw::PropertyCommand*>(sender);
    return command && command->component() ? command : nullptr;
}

} // namespace

// One form per primitive: the value read as the primitive's type.
#define SW_ROUTED(selector, primitive, read)                                                                 \
    void CCDDocView::selector(QObject* sender)                                                               \
    {                                                                                                        \
        if (sw::PropertyCommand* command = commandOf(sender)) {                                              \
            const QVariant v = command->value();                                                             \
            m_editor->primitive(*command->component(), read);                                                \
        }                                                                                                    \
    }

SW_ROUTED(setFlipX_forObject, setFlipX, v.toBool())
SW_ROUTED(setFlipY_forObject, setFlipY, v.toBool())
SW_ROUTED(setShadow_forObject, setShadow, v.toBool())
SW_ROUTED(setDefaultShadow_forObject, setDefaultShadow, v.toBool())
SW_ROUTED(setTile_forObject, setTile, v.toBool())
SW_ROUTED(setTileScale_forObject, setTileScale, v.toFloat())
SW_ROUTED(setFilled_forObject, setFilled, v.toBool())
SW_ROUTED(setStroked_forObject, setStroked, v.toBool())
SW_ROUTED(setMasked_forObject, setMasked, v.toBool())
SW_ROUTED(setLineWidth_forObject, setLineWidth, v.toDouble())
SW_ROUTED(setLineStyle_forObject, setLineStyle, lineStyle(v.toInt()))
SW_ROUTED(setOpacity_forObject, setOpacity, v.toDouble())
SW_ROUTED(setAngle_forObject, setAngle, v.toDouble())
SW_ROUTED(setImageRotate_forObject, setImageRotate, v.toBool())
SW_ROUTED(setFillingStyle_forObject, setFillingStyle, fillingMode(v.toInt()))
SW_ROUTED(setFillingType_forObject, setFillingType, fillType(v.toInt()))
SW_ROUTED(setForeColor_forObject, setForeColor, v.value<QColor>())
SW_ROUTED(setTextColor_forObject, setTextColor, v.value<QColor>())
SW_ROUTED(setBackColor_forObject, setBackColor, v.value<QColor>())
SW_ROUTED(setShadowColor_forObject, setShadowColor, v.value<QColor>())
SW_ROUTED(setSideCount_forObject, setSideCount, v.toDouble())
SW_ROUTED(setCurveRadius_forObject, setCurveRadius, v.toDouble())
SW_ROUTED(setShadowBlurRadius_forObject, setShadowBlurRadius, v.toDouble())
SW_ROUTED(setShadowOffset_forObject, setShadowOffset, v.toSizeF())
SW_ROUTED(setImageReplaceableFlag_forObject, setImageReplaceableFlag, v.toBool())
SW_ROUTED(setFontSize_forObject, setFontSize, v.toFloat())
SW_ROUTED(setAlignment_forObject, setAlignment, textAlignment(v.toInt()))
SW_ROUTED(setList_forObject, setList, listType(v.toInt()))
SW_ROUTED(setSpacingCharacter_forObject, setSpacingCharacter, v.toFloat())
SW_ROUTED(setSpacingLine_forObject, setSpacingLine, v.toFloat())
SW_ROUTED(setSpacingBeforeParagraph_forObject, setSpacingBeforeParagraph, v.toFloat())
SW_ROUTED(setSpacingAfterParagraph_forObject, setSpacingAfterParagraph, v.toFloat())
SW_ROUTED(setInsetMargin_forObject, setInsetMargin, v.toDouble())
SW_ROUTED(setRightCircleTextDirection_forObject, setRightCircleTextDirection, v.toBool())
SW_ROUTED(setDataFormat_forObject, setDataFormat, v.toString())
SW_ROUTED(setWrapType_forObject, setWrapType, textWrap(v.toInt()))
SW_ROUTED(setWrapInset_forObject, setWrapInset, v.toDouble())

#undef SW_ROUTED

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
