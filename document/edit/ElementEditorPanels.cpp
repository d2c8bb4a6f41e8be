// The properties window's edits. A panel reads its controls and says which
// property takes which value; the table's row writes it and names the step, and
// the default styles that follow an edit are written here, so the Undo menu and
// the next new component read the same whichever page asked.
#include "document/edit/ElementEditor.h"

#include "foundation/CDDColor.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/view/CFTCDView.h"
#include "platform/UndoManager.h"

// The common route of the plain edits: one step around one set call per component. The step is
// opened before the list is looked at, so it exists for an empty list too.
void ElementEditor::editNamed(const std::vector<CFTComponent*>& list, Property id, const QVariant& value,
                              const char* key)
{
    const Step named(*this, key);
    if (list.empty())
        return;
    for (CFTComponent* c : list)
        set(id, *c, value);
}

void ElementEditor::editSelection(Property id, const QVariant& value, Follows follows)
{
    // The row supplies both the step's name and, for the default box, the direct write, so the
    // selection and the default go through the same kernel setter.
    const PropertyRow& row = ElementProperties::row(id);
    editNamed(selectionCopy(), id, value, row.stepKey);
    if (follows != Follows::kBox)
        return;
    // Rows marked kSingleDefault hand the default a value cut to single precision: 0.1 reaches the
    // default box as 0.10000000149, while the selection above got the full double.
    const QVariant kept = row.rules & PropertyRow::kSingleDefault ? QVariant(double(value.toFloat())) : value;
    restyleDefault(DefaultStyle::kBox, [&](CFTComponent& box) { row.write(box, kept); });
}

void ElementEditor::editComponents(const std::vector<CFTComponent*>& list, Property id, const QVariant& value)
{
    editNamed(list, id, value, ElementProperties::row(id).stepKey);
}

// Writes the default style first and the selection last. Which default is restyled depends on the
// active tool: the text default when the view's tool matches the page that asked, the box default
// otherwise. Without a view only the selection is edited.
void ElementEditor::switchSelection(Property id, bool on, SwitchDefault follows)
{
    // The outline test below treats whatever is not kStroked as the fill, so a third property
    // would be handled as a fill switch.
    Q_ASSERT(id == Property::kFilled || id == Property::kStroked);
    if (m_view) {
        const bool outline = id == Property::kStroked;
        const bool text = follows == SwitchDefault::kTextTool ? m_view->mToolMode == kToolTextBox
                                                              : m_view->mToolMode == kToolSmartField;
        if (text) {
            // The text tool's text shows a fill as its back colour.
            const Property written =
                outline || follows == SwitchDefault::kSmartFieldTool ? id : Property::kHaveBackColor;
            restyleDefault(DefaultStyle::kText,
                           [&](CFTComponent& look) { ElementProperties::row(written).write(look, on); });
        } else {
            restyleDefault(DefaultStyle::kBox, [&](CFTComponent& box) {
                // After the text tool's page, the default box never ends with neither outline nor fill.
                const bool other = outline ? box.IsFilled() : box.IsStroked();
                // From the text tool's page, switching the fill off while the default box has no
                // outline gives other = false and kept = true, so the fill is written as on. With
                // an outline present kept is false and the fill goes off. From the smart field's
                // page the value is written as asked.
                const bool kept = follows == SwitchDefault::kTextTool && !other;
                ElementProperties::row(id).write(box, on || kept);
            });
        }
    }
    editComponents(selectionCopy(), id, on);
}

void ElementEditor::tintSelection(bool on)
{
    // Writes the same property as the fill switch, but under a step name of its own, which is why
    // it passes the key itself instead of going through editComponents.
    editNamed(selectionCopy(), Property::kFilled, on, "SET_TINT");
}

void ElementEditor::setFillOpacityOfSelection(float alpha)
{
    const Step named(*this, ElementProperties::row(Property::kOpacity).stepKey);
    const std::vector<CFTComponent*> list = selectionCopy();
    for (CFTComponent* c : list) {
        // The opacity is carried by the fill colour's alpha: the red, green and blue stay and a
        // component without a fill colour starts from white, so 0.5 gives half transparent white.
        QColor colour = c->GetFillColor() ? c->GetFillColor()->toQColor() : QColor(Qt::white);
        colour.setAlphaF(alpha);
        set(Property::kBackColor, *c, colour);
    }
    const PropertyRow& opacity = ElementProperties::row(Property::kOpacity);
    // The default box takes the opacity property itself, unlike the selection, whose alpha went
    // into the back colour.
    restyleDefault(DefaultStyle::kBox, [&](CFTComponent& box) { opacity.write(box, alpha); });
}

void ElementEditor::setFillScaleOfSelection(int style)
{
    const Step named(*this, ElementProperties::row(Property::kFillingStyle).stepKey);
    const std::vector<CFTComponent*> list = selectionCopy();
    for (CFTComponent* c : list) {
        // Style 3 is the tile choice of this list and is never written as a filling style: the
        // component keeps its old style and is only tiled. Other values set the style and then end
        // tiling.
        if (style == 3) {
            set(Property::kTile, *c, true);
        } else {
            set(Property::kFillingStyle, *c, style);
            set(Property::kTile, *c, false);
        }
    }
}

void ElementEditor::tileSelection(bool on, float scale)
{
    const Step named(*this, ElementProperties::row(Property::kTile).stepKey);
    const std::vector<CFTComponent*> list = selectionCopy();
    for (CFTComponent* c : list)
        set(Property::kTile, *c, on);
    // A second pass, because the placing it asks for is what the first pass wrote: tiling on
    // stores placing 1. Components whose placing reads otherwise keep their tile scale.
    for (CFTComponent* c : list)
        if (c->GetDataPlacing() == 1)
            set(Property::kTileScale, *c, scale);
}

void ElementEditor::setFillImageOfSelection(const std::shared_ptr<sw::Image>& image)
{
    const Step named(*this, "SET_FILLING_IMAGE");
    for (CFTComponent* c : selectionCopy())
        setFillImage(*c, image);
}

void ElementEditor::setMaskOfSelection(const std::shared_ptr<sw::Image>& mask)
{
    const Step named(*this, "CHANGE_MASK");
    for (CFTComponent* c : selectionCopy())
        setMask(*c, mask);
}

// The callback gets the position in the list, not the component, so the caller's own data has to
// run in the same order as the list.
void ElementEditor::setFrames(const std::vector<CFTComponent*>& list,
                              const std::function<QRectF(size_t)>& frameOf, Frames step)
{
    const Step named(*this, step == Frames::kPosition ? "CHANGE_POSITION" : "CHANGE_SIZE");
    // A frame is worked out after the ones before it are set, as it was when each went on its own.
    for (size_t i = 0; i < list.size(); ++i)
        setObjectBound(*list[i], frameOf(i));
}

void ElementEditor::rotateAboutCentre(const std::vector<CFTComponent*>& list, double angle)
{
    const Step named(*this, "CHANGE_ANGLE");
    for (CFTComponent* c : list)
        rotateObjectByAngle(*c, angle);
}

void ElementEditor::moveFromCentre(const std::vector<CFTComponent*>& list, double delta)
{
    const Step named(*this, "CHANGE_RADIUS");
    for (CFTComponent* c : list)
        changeObjectRadiusByDelta(*c, delta);
}

void ElementEditor::setDiscMargin(DiscMargin which, double margin)
{
    const Step named(*this, which == DiscMargin::kOuter ? "CHANGE_OUTER_DIAMETER_MARGINE"
                                                        : "CHANGE_INNER_DIAMETER_MARGINE");
    changeDiameterMargine(which, margin);
}

void ElementEditor::setHoleSize(bool small, std::optional<double> marginLimit)
{
    // The outer group holds the hole size and the margin that may follow it. The inner block
    // closes the named step before endUndoGrouping is reached, so the two nest properly.
    sw::UndoManager* undo = undoManager();
    if (undo)
        undo->beginUndoGrouping();
    {
        const Step named(*this, "CHANGE_INNER_DIAMETER");
        setSmallHoleSize(small);
        // Without a limit the margin stays as it is; with one, both changes undo together.
        if (marginLimit)
            changeDiameterMargine(DiscMargin::kInner, *marginLimit);
    }
    if (undo)
        undo->endUndoGrouping();
}

void ElementEditor::setDiscTextWrap(bool wrap)
{
    const Step named(*this, "SET_TEXT_WRAP");
    setTextWrap(wrap);
}
