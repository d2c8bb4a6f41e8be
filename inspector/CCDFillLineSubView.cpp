/*
 * Shows the style of one component in a page of controls and turns the user's changes into edits
 * of the selection. updateWithView is the reading side: it stores the canvas, takes the first
 * selected component, or the view's default one when nothing is selected, and loads and enables
 * the controls from it. The handlers are the writing side: they convert a control's value and pass
 * it to the ElementEditor through edit, or send a selector to the canvas for colours and flips.
 * The opacity and rotation handlers also bring the partner control, slider or text field, into
 * step.
 */
#include "inspector/CCDFillLineSubView.h"

#include "document/edit/ElementEditor.h"
#include "foundation/CDDColor.h"
#include "inspector/CCDGraphicSubView.h"
#include "inspector/ColorWell.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Strings.h"
#include "ui_FillLineSubView.h"
#include "views/EditingCanvas.h"

#include <cmath>

namespace sw {

CCDFillLineSubView::CCDFillLineSubView(QWidget* parent)
    : CCDPropertiesSubView(parent), m_ui(std::make_unique<Ui::FillLineSubView>())
{
    m_ui->setupUi(this);
    auto& ui = *m_ui;
    ui.m_fillColorWell->setAction(QStringLiteral("backColor:"));
    ui.m_lineColorWell->setAction(QStringLiteral("foreColor:"));
    // The loop variable is captured by value, so each connection keeps its own well. The selector
    // is read from the well when a colour is chosen, not when the connection is made.
    for (ColorWell* well : {ui.m_fillColorWell, ui.m_lineColorWell})
        connect(well, &ColorWell::colorChosen, this, [this, well] { sendToCanvas(well->action(), well); });
    connect(ui.m_FlipXButton, &QAbstractButton::clicked, this,
            [this] { sendToCanvas(QStringLiteral("flipX:"), m_ui->m_FlipXButton); });
    connect(ui.m_FlipYButton, &QAbstractButton::clicked, this,
            [this] { sendToCanvas(QStringLiteral("flipY:"), m_ui->m_FlipYButton); });
    connect(ui.m_fillCheckbox, &QAbstractButton::clicked, this, &CCDFillLineSubView::fillCheckboxAction);
    connect(ui.m_lineCheckbox, &QAbstractButton::clicked, this, &CCDFillLineSubView::lineCheckboxAction);
    onSlider(ui.m_fillOpacitySlider, [this] { fillOpacitySlider(); });
    onTyped(ui.m_fillOpacityTextField, [this] { fillOpacityTextField(); });
    onSlider(ui.m_lineWidthSlider, [this] { lineWidthSliderAction(); });
    onTyped(ui.m_lineWidthTextField, [this] { lineWidthTextFieldAction(); });
    onSlider(ui.m_rotateSlider, [this] { rotateSlider(); });
    onTyped(ui.m_rotateEdit, [this] { rotateEdit(); });
    onSlider(ui.m_sideCountSlider, [this] { sideCountSliderAction(); });
    onSlider(ui.m_radiusValueSlider, [this] { radiusValueSliderAction(); });
}

CCDFillLineSubView::~CCDFillLineSubView() = default;

bool CCDFillLineSubView::colorActive() const
{
    return m_ui->m_fillColorWell->isActive() || m_ui->m_lineColorWell->isActive();
}

void CCDFillLineSubView::deactivateColorWells()
{
    m_ui->m_fillColorWell->deactivate();
    m_ui->m_lineColorWell->deactivate();
}

// findChildren searches recursively by default, so nested controls are reached too. Each one gets
// its own disabled flag, which is why updateWithView has to enable the controls one by one
// afterwards.
void CCDFillLineSubView::disableAll()
{
    deactivateColorWells();
    for (QWidget* child : findChildren<QWidget*>())
        child->setEnabled(false);
}

void CCDFillLineSubView::updateWithView(QObject* canvas)
{
    EditingCanvas* view = asCanvas(canvas);
    // Stored before the null test, so that a missing canvas also replaces the view the handlers
    // ask for through docView().
    setDocView(view);
    if (!view) {
        disableAll();
        return;
    }
    auto& ui = *m_ui;
    const std::vector<CFTComponent*> selected = selection();
    // With several components selected the controls show the first one's values, while an edit
    // still goes to the selection as a whole.
    CFTComponent* s = selected.empty() ? view->getDefComponent() : selected.front();
    if (!s) {
        disableAll();
        return;
    }
    // Setting a slider from code emits valueChanged just as a drag does. Without the blockers a
    // refresh could come back as an edit of the document. The check boxes need none, because
    // setChecked does not emit clicked.
    const QSignalBlocker b1(ui.m_fillOpacitySlider), b2(ui.m_lineWidthSlider), b3(ui.m_rotateSlider),
        b4(ui.m_sideCountSlider), b5(ui.m_radiusValueSlider);
    const bool one = selected.size() == 1;
    const bool fills = s->canFill();
    ui.m_fillCheckbox->setEnabled(fills);
    ui.m_fillCheckbox->setChecked(s->IsFilled());
    ui.m_fillColorWell->setEnabled(fills);
    // The well takes a colour when exactly one component is selected; otherwise it keeps the one
    // it had. A component that cannot be filled is shown as transparent, without asking it for a
    // fill colour.
    if (one)
        ui.m_fillColorWell->setColor(fills ? s->GetFillColor()->toQColor() : QColor(Qt::transparent));
    // Opacity is a fraction in the component and a whole percentage here, with the rest cut off:
    // 0.756 is shown as 75.
    const int opacity = int(std::trunc(s->GetOpacity() * 100));
    ui.m_fillOpacitySlider->setValue(opacity);
    showNumber(ui.m_fillOpacityTextField, opacity);
    ui.m_fillOpacitySlider->setEnabled(fills);
    ui.m_fillOpacityTextField->setEnabled(fills);

    const bool strokes = s->canStrok();
    ui.m_lineCheckbox->setEnabled(strokes);
    ui.m_lineCheckbox->setChecked(s->IsStroked());
    ui.m_lineColorWell->setEnabled(strokes);
    if (one)
        ui.m_lineColorWell->setColor(strokes ? s->GetStrokeColor()->toQColor() : QColor(Qt::transparent));
    // The slider works in marks rather than widths, so the width has to be converted first. The
    // text field shows the width itself.
    ui.m_lineWidthSlider->setValue(CCDGraphicSubView::convertLineWidthToSliderMark(s->GetStrokeWidth()));
    showNumber(ui.m_lineWidthTextField, s->GetStrokeWidth());
    ui.m_lineWidthSlider->setEnabled(strokes);
    ui.m_lineWidthTextField->setEnabled(strokes);

    // Rotation, flips, sides and corners belong to components, not to the default style.
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui.m_sideCountSlider, ui.m_radiusValueSlider, ui.m_rotateSlider,
                                         ui.m_rotateEdit, ui.m_FlipXButton, ui.m_FlipYButton})
        control->setEnabled(false);
    if (selected.empty())
        return;
    // The component's angle is in radians; the page shows whole degrees, cut toward zero. An angle
    // of 0.8 is 45.84 degrees and appears as 45.
    const int degrees = int(std::trunc(s->GetAngle() * 180 / M_PI));
    ui.m_rotateSlider->setEnabled(true);
    ui.m_rotateEdit->setEnabled(true);
    ui.m_rotateSlider->setValue(degrees);
    showNumber(ui.m_rotateEdit, degrees);
    ui.m_FlipXButton->setEnabled(true);
    ui.m_FlipYButton->setEnabled(true);
    ui.m_FlipXButton->setChecked(s->IsFlipX());
    ui.m_FlipYButton->setChecked(s->IsFlipY());
    ui.m_sideCountSlider->setEnabled(s->canChangeSideCount());
    ui.m_sideCountSlider->setValue(int(std::lround(s->GetSideCount())));
    ui.m_radiusValueSlider->setEnabled(s->canCurved());
    ui.m_radiusValueSlider->setValue(int(std::lround(s->GetCurveRadius())));
}

// clicked arrives after the box has toggled, so isChecked already gives the wanted state.
void CCDFillLineSubView::fillCheckboxAction()
{
    if (!docView())
        return;
    const bool on = m_ui->m_fillCheckbox->isChecked();
    edit([on](ElementEditor& editor) {
        editor.switchSelection(Property::kFilled, on, ElementEditor::SwitchDefault::kSmartFieldTool);
    });
}

void CCDFillLineSubView::lineCheckboxAction()
{
    if (!docView())
        return;
    const bool on = m_ui->m_lineCheckbox->isChecked();
    edit([on](ElementEditor& editor) {
        editor.switchSelection(Property::kStroked, on, ElementEditor::SwitchDefault::kSmartFieldTool);
    });
}

// Takes 0 to 100 and stores a fraction, so 45 becomes 0.45. The divisor must stay a floating-point
// number: integer division would turn 45 into 0.
void CCDFillLineSubView::applyOpacity(int percent)
{
    edit([percent](ElementEditor& editor) {
        editor.editSelection(Property::kOpacity, percent / 100.0, ElementEditor::Follows::kBox);
    });
}

void CCDFillLineSubView::fillOpacitySlider()
{
    applyOpacity(m_ui->m_fillOpacitySlider->value());
    showNumber(m_ui->m_fillOpacityTextField, m_ui->m_fillOpacitySlider->value());
}

void CCDFillLineSubView::fillOpacityTextField()
{
    const std::optional<double> typed =
        checkedNumber(m_ui->m_fillOpacityTextField->text(), {swTr("Opacity"), 0, 100});
    // A rejected entry edits nothing; reloading the page puts the value still in effect back into
    // the field.
    if (!typed) {
        updateWithView(canvasObject());
        return;
    }
    const int percent = int(std::trunc(*typed));
    applyOpacity(percent);
    // Without the blocker, moving the slider could run its handler and apply the same opacity a
    // second time.
    const QSignalBlocker quiet(m_ui->m_fillOpacitySlider);
    m_ui->m_fillOpacitySlider->setValue(percent);
}

void CCDFillLineSubView::lineWidthSliderAction()
{
    lineWidthSliderMoved(m_ui->m_lineWidthSlider, m_ui->m_lineWidthTextField);
}

void CCDFillLineSubView::lineWidthTextFieldAction()
{
    lineWidthTyped(m_ui->m_lineWidthTextField, m_ui->m_lineWidthSlider);
}

// Both rotation controls come through here, in degrees: 90 is stored as about 1.571 radians.
void CCDFillLineSubView::applyAngle(double degrees)
{
    const double radians = degrees * M_PI / 180;
    edit([radians](ElementEditor& editor) {
        editor.editSelection(Property::kAngle, radians, ElementEditor::Follows::kBox);
    });
}

void CCDFillLineSubView::rotateSlider()
{
    double v = m_ui->m_rotateSlider->value();
    // The applied angle is the snapped one, so it can differ from where the handle stands; the
    // handle itself is not moved.
    if (docView())
        v = snapAngle(float(v));
    applyAngle(v);
    showNumber(m_ui->m_rotateEdit, std::trunc(v));
}

void CCDFillLineSubView::rotateEdit()
{
    // The limits span the whole range of a double, so size alone does not rule out a finite
    // number. wrapAngle then reduces it, and the field is rewritten with the wrapped angle.
    const std::optional<double> typed =
        checkedNumber(m_ui->m_rotateEdit->text(), {swTr("Rotation"), -std::numeric_limits<double>::max(),
                                                   std::numeric_limits<double>::max()});
    if (!typed) {
        updateWithView(canvasObject());
        return;
    }
    const double a = wrapAngle(*typed);
    applyAngle(a);
    const QSignalBlocker quiet(m_ui->m_rotateSlider);
    m_ui->m_rotateSlider->setValue(int(a));
    showNumber(m_ui->m_rotateEdit, a);
}

// Needs no default-style argument like the one opacity and angle pass, since updateWithView leaves
// this slider and the radius slider disabled when nothing is selected.
void CCDFillLineSubView::sideCountSliderAction()
{
    const double count = m_ui->m_sideCountSlider->value();
    edit([count](ElementEditor& editor) { editor.editSelection(Property::kSideCount, count); });
}

void CCDFillLineSubView::radiusValueSliderAction()
{
    const double radius = m_ui->m_radiusValueSlider->value();
    edit([radius](ElementEditor& editor) { editor.editSelection(Property::kCurveRadius, radius); });
}

} // namespace sw
