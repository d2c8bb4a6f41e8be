/*
 * Shows the fill, outline and shadow of the first selected component and turns user input into
 * changes on the selection. updateWithView() carries values from the model to the controls, with
 * signals blocked so that filling them in is not taken for input. In the other direction, the
 * colour wells and the shadow switch send a selector to the canvas, while the other controls
 * change the selection through edit() or the inherited line width helpers. Where a number has both
 * a text field and a slider or stepper, the handler of one brings the other into line. Distance
 * and direction of the shadow are two views of one x/y offset, so both end in offsetAction().
 */
#include "inspector/CCDGraphicSubView.h"

#include "document/edit/ElementEditor.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDPen.h"
#include "foundation/PictureReference.h"
#include "inspector/ColorWell.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Strings.h"
#include "platform/picture/Image.h"
#include "ui_GraphicSubView.h"
#include "views/CCDImageView.h"
#include "views/EditingCanvas.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace sw {

namespace {

// Line widths by slider mark, with mark 1 at index 0. The thresholds in
// convertLineWidthToSliderMark() lie between neighbouring entries, so a change here needs a
// matching change there.
constexpr double kMarks[] = {0.25, 0.5, 1.0, 2.0, 4.0, 8.0};
constexpr double kMaximumShadowLength = 1000;

// Draws one dash style as a popup icon. The picture has the same 96 by 16 size that
// fillLineStylePopup() sets as icon size, so the sample is shown unscaled.
QIcon lineStyleSample(int style)
{
    QPixmap picture(96, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    CDDPen pen;
    pen.mStyle = style;
    QPen qpen(Qt::black);
    // QPen's default square cap would lengthen every dash at both ends and narrow the gaps, so the
    // samples would look more alike.
    qpen.setCapStyle(Qt::FlatCap);
    pen.set(qpen);
    painter.setPen(qpen);
    // A y of 8.5 is the middle of pixel row 8, which keeps a thin line on one row.
    painter.drawLine(QPointF(0, 8.5), QPointF(96, 8.5));
    return QIcon(picture);
}

// Offset and blur are changed only where there is a shadow to show them.
std::vector<CFTComponent*> shadowed(std::vector<CFTComponent*> list)
{
    std::erase_if(list, [](const CFTComponent* c) { return !c->HasShadow(); });
    return list;
}

} // namespace

// Marks outside 1 to 6 are clamped before the lookup, so the index stays within the table: mark 0
// gives 0.25 and mark 9 gives 8.
double CCDGraphicSubView::lineWidthOfMark(int mark)
{
    return kMarks[std::clamp(mark, 1, 6) - 1];
}

// Picks the mark for any width by limits that lie between the marks' own widths. A width of 1.5 is
// below 1.6 and gives mark 3 (1 point), while 1.6 itself already gives mark 4 (2 points). Each
// width in kMarks maps back to its own mark. Zero and negative widths give mark 1, and everything
// from 6 up gives mark 6.
int CCDGraphicSubView::convertLineWidthToSliderMark(double width)
{
    if (width < 0.4)
        return 1;
    if (width < 0.8)
        return 2;
    if (width < 1.6)
        return 3;
    if (width < 3.0)
        return 4;
    if (width < 6.0)
        return 5;
    return 6;
}

// The arguments of atan2 are swapped on purpose, dx first, so that 0 degrees points along +y and
// 90 along +x. An offset of (3, 4) gives distance 5 and about 36.87 degrees. Directions come out
// between -180 and 180, and a plain (0, 0) gives 0 for both.
QPointF CCDGraphicSubView::polarOfOffset(double dx, double dy)
{
    return QPointF(std::sqrt(dx * dx + dy * dy), std::atan2(dx, dy) * 180 / M_PI);
}

// Inverse of polarOfOffset(). The angle is turned into the usual one measured from +x, which is 90
// degrees minus the direction: distance 10 at 90 degrees gives t = 0 and the offset (10, 0).
// Directions beyond one turn need no wrapping, as 450 degrees gives the same offset as 90 apart
// from rounding.
QSizeF CCDGraphicSubView::offsetOfPolar(double distance, double degrees)
{
    const double t = M_PI / 2 + (degrees / -180) * M_PI;
    return QSizeF(float(distance * std::cos(t)), float(distance * std::sin(t)));
}

CCDGraphicSubView::CCDGraphicSubView(QWidget* parent)
    : CCDPropertiesSubView(parent), m_ui(std::make_unique<Ui::GraphicSubView>())
{
    m_ui->setupUi(this);
    const auto& ui = *m_ui;
    // Each well carries the selector the canvas receives when a colour is chosen, so the three
    // share one handler and differ only in this table.
    const std::pair<ColorWell*, const char*> wells[] = {{ui._fillColorWell, "backColor:"},
                                                        {ui._lineColorWell, "foreColor:"},
                                                        {ui._shadowColorWell, "shadowColor:"}};
    for (const auto& [well, selector] : wells) {
        well->setAction(QString::fromLatin1(selector));
        // The lambda takes its own copy of the pointer, because the table and the loop variable
        // are gone by the time the signal fires.
        connect(well, &ColorWell::colorChosen, this,
                [this, well = well] { sendToCanvas(well->action(), well); });
    }
    // The styles must be in the popup before the first updateWithView(), which looks up the
    // component's style among the items' data.
    fillLineStylePopup();

    // clicked and activated report user actions only. setChecked() and setCurrentIndex() in
    // updateWithView() do not raise them, so showing a component does not edit it.
    connect(ui._fillCheckBox, &QAbstractButton::clicked, this, &CCDGraphicSubView::fillCheckBoxAction);
    connect(ui._fillStylePopup, &QComboBox::activated, this, &CCDGraphicSubView::fillStylePopupAction);
    onSlider(ui._fillOpacitySlider, [this] { fillOpacitySlider(); });
    onTyped(ui._fillOpacityTextField, [this] { fillOpacityTextField(); });
    connect(ui._imageContainer, &CCDImageView::action, this, &CCDGraphicSubView::maskContainerAction);
    connect(ui._browseButton, &QAbstractButton::clicked, this, &CCDGraphicSubView::browseButtonPopupAction);
    connect(ui._scaleStyle, &QComboBox::activated, this, &CCDGraphicSubView::scaleStylePopupAction);
    connect(ui._allowImageRotateCheckBox, &QAbstractButton::clicked, this,
            &CCDGraphicSubView::allowImageRotateCheckBoxAction);
    connect(ui._lineCheckBox, &QAbstractButton::clicked, this, &CCDGraphicSubView::lineCheckBoxAction);
    onSlider(ui._lineWidthSlider, [this] { lineWidthSliderAction(); });
    onTyped(ui._lineWidthTextField, [this] { lineWidthTextFieldAction(); });
    connect(ui._lineStylePopup, &QComboBox::activated, this, &CCDGraphicSubView::lineStylePopup);
    connect(ui._enableShadow, &QAbstractButton::clicked, this, &CCDGraphicSubView::enableShadowAction);
    onTyped(ui._offset, [this] { offsetAction(); });
    onSlider(ui._offsetStepper, [this] { offsetStepperAction(); });
    onTyped(ui._angle, [this] { angleAction(); });
    onSlider(ui._angleSlider, [this] { angleSliderAction(); });
    onTyped(ui._blurRadius, [this] { blurRadiusAction(); });
    onSlider(ui._blurRadiusSlider, [this] { blurRadiusSliderAction(); });
}

// Defined here because the header only forward-declares Ui::GraphicSubView, and unique_ptr needs
// the complete type to delete it.
CCDGraphicSubView::~CCDGraphicSubView() = default;

QString CCDGraphicSubView::displayName() const
{
    return swTr("Fill & Shadow");
}

bool CCDGraphicSubView::colorActive() const
{
    return m_ui->_fillColorWell->isActive() || m_ui->_lineColorWell->isActive() ||
           m_ui->_shadowColorWell->isActive();
}

void CCDGraphicSubView::deactivateColorWells()
{
    for (ColorWell* well : {m_ui->_fillColorWell, m_ui->_lineColorWell, m_ui->_shadowColorWell})
        well->deactivate();
}

// Adds styles 0 to kDashStyleCount inclusive, one more item than the constant says. The items have
// no text, and the style number is kept as item data, which lineStylePopup() reads and
// updateWithView() searches.
void CCDGraphicSubView::fillLineStylePopup()
{
    QComboBox* popup = m_ui->_lineStylePopup;
    popup->clear();
    popup->setIconSize(QSize(96, 16));
    for (int style = 0; style <= CDDPen::kDashStyleCount; ++style)
        popup->addItem(lineStyleSample(style), QString(), style);
    popup->setCurrentIndex(0);
}

// Switches the listed controls together, without looking at the selection. updateWithView() calls
// it first and then narrows the result to what the component can do, so calling it with true
// afterwards would undo that narrowing.
void CCDGraphicSubView::validateControls(bool enabled)
{
    const auto& ui = *m_ui;
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui._fillCheckBox,         ui._fillStylePopup, ui._fillColorWell,   ui._fillOpacitySlider,
             ui._fillOpacityTextField, ui._imageContainer, ui._scaleStyle,      ui._browseButton,
             ui._lineCheckBox,         ui._lineColorWell,  ui._lineWidthSlider, ui._lineWidthTextField,
             ui._lineStylePopup,       ui._enableShadow,   ui._shadowColorWell, ui._offset,
             ui._offsetStepper,        ui._angle,          ui._angleSlider,     ui._blurRadius,
             ui._blurRadiusSlider})
        control->setEnabled(enabled);
}

// Reads the model afresh on every call, which is why handlers also call it to throw away rejected
// input. With several components selected the page shows the first one, although edits reach the
// others too. Without a canvas or a selection the controls are disabled and keep their last
// values.
void CCDGraphicSubView::updateWithView(QObject* canvas)
{
    EditingCanvas* view = asCanvas(canvas);
    setDocView(view);
    const std::vector<CFTComponent*> selected = selection();
    if (!view || selected.empty()) {
        validateControls(false);
        return;
    }
    validateControls(true);
    auto& ui = *m_ui;
    // The sliders and steppers hold rounded values. Without the blocks, setting them could run
    // their actions and write the rounded numbers back into the selection. The blocks end when the
    // function returns.
    const QSignalBlocker b1(ui._fillOpacitySlider), b2(ui._lineWidthSlider), b3(ui._offsetStepper),
        b4(ui._angleSlider), b5(ui._blurRadiusSlider), b6(ui._fillStylePopup), b7(ui._scaleStyle),
        b8(ui._lineStylePopup);
    CFTComponent* s = selected.front();

    const bool fills = s->canFill();
    ui._fillCheckBox->setEnabled(fills);
    ui._fillCheckBox->setChecked(s->IsFilled());
    ui._fillStylePopup->setEnabled(fills);
    // The filling type doubles as the index of both the tab and the popup: 0 is a colour, 1 a
    // picture. Another type leaves the tab and the popup's choice as they were.
    const int type = s->GetFillingType();
    if (type == 0) {
        ui._fillStyleTabView->setCurrentIndex(0);
        ui._fillStylePopup->setCurrentIndex(0);
        if (const CDDColor* colour = s->GetFillColor()) {
            ui._fillColorWell->setColor(colour->toQColor());
            // The percentage is cut, not rounded, so an alpha of 0.758 shows as 75. An unfilled
            // component gets an empty text field, which fillOpacityTextField() knows to ignore,
            // while the slider still shows the stored alpha.
            const int percent = int(std::trunc(colour->alpha() * 100));
            ui._fillOpacitySlider->setValue(percent);
            if (s->IsFilled())
                showNumber(ui._fillOpacityTextField, percent);
            else
                ui._fillOpacityTextField->clear();
        }
        for (QWidget* control : std::initializer_list<QWidget*>{ui._fillOpacityTextField,
                                                                ui._fillOpacitySlider, ui._fillColorWell})
            control->setEnabled(fills);
        // Replaces the state set above for colour fills: the popup can be used only on a basic
        // shape that is filled at the moment. A picture fill keeps the wider canFill() rule.
        ui._fillStylePopup->setEnabled(s->getClassID() == ComponentClass::kFilledBasicShape && s->IsFilled());
    } else if (type == 1) {
        ui._fillStyleTabView->setCurrentIndex(1);
        ui._fillStylePopup->setCurrentIndex(1);
        const std::shared_ptr<Image> picture = s->GetFillingPicture();
        // The view gets the picture twice because maskContainerAction() reads maskImage() when it
        // applies a fill.
        ui._imageContainer->setImage(picture);
        ui._imageContainer->setMaskImage(picture);
        // Tiling is stored as data placing 1, apart from the filling style, but the popup offers
        // it as entry 3. In the other cases the filling style is the index.
        ui._scaleStyle->setCurrentIndex(s->GetDataPlacing() == 1 ? 3 : int(s->GetFillingStyle()));
        // Scaling and the picture view need a picture to work on. The browse button needs only a
        // component that can be filled, so a first picture can still be chosen.
        ui._scaleStyle->setEnabled(fills && picture);
        ui._imageContainer->setEnabled(fills && picture);
        ui._browseButton->setEnabled(fills);
    }

    const bool strokes = s->canStrok();
    ui._lineCheckBox->setEnabled(strokes);
    ui._lineCheckBox->setChecked(s->IsStroked());
    if (const CDDColor* colour = s->GetStrokeColor())
        ui._lineColorWell->setColor(colour->toQColor());
    ui._lineColorWell->setEnabled(strokes);
    // The slider shows the closest preset while the field shows the width itself: 3.5 points puts
    // the slider on mark 5, whose own width is 4.
    ui._lineWidthSlider->setValue(convertLineWidthToSliderMark(s->GetStrokeWidth()));
    showNumber(ui._lineWidthTextField, s->GetStrokeWidth());
    ui._lineWidthSlider->setEnabled(strokes);
    ui._lineWidthTextField->setEnabled(strokes);
    ui._lineStylePopup->setEnabled(strokes);
    // Found by item data, not by position. A style that is not in the list gives -1, which leaves
    // the popup without a choice.
    ui._lineStylePopup->setCurrentIndex(ui._lineStylePopup->findData(int(s->GetLineStyle())));

    ui._enableShadow->setEnabled(s->CanHaveShadow());
    ui._enableShadow->setChecked(s->HasShadow());
    if (const CDDColor* colour = s->GetShadowColor())
        ui._shadowColorWell->setColor(colour->toQColor());
    // The model keeps x and y, the page distance and direction. The stepper and slider take whole
    // numbers, so (3, 4) sets them to 5 and 37 while the fields are given 5 and 36.87.
    const QPointF polar = polarOfOffset(s->GetShadowOffsetX(), s->GetShadowOffsetY());
    showNumber(ui._offset, polar.x());
    ui._offsetStepper->setValue(int(std::lround(polar.x())));
    showNumber(ui._angle, polar.y());
    ui._angleSlider->setValue(int(std::lround(polar.y())));
    showNumber(ui._blurRadius, s->GetShadowBlurRadius());
    ui._blurRadiusSlider->setValue(int(std::lround(s->GetShadowBlurRadius())));
    // The switch depends on whether a shadow is possible, these controls on whether there is one
    // now. This fits shadowed(), which leaves components without a shadow out of the edits.
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui._shadowColorWell, ui._offset, ui._offsetStepper, ui._angle,
                                         ui._angleSlider, ui._blurRadius, ui._blurRadiusSlider})
        control->setEnabled(s->HasShadow());
}

void CCDGraphicSubView::fillCheckBoxAction()
{
    if (!docView())
        return;
    const bool on = m_ui->_fillCheckBox->isChecked();
    edit([on](ElementEditor& editor) {
        editor.switchSelection(Property::kFilled, on, ElementEditor::SwitchDefault::kTextTool);
    });
}

// Turns to the matching tab at once and stores the index directly as the filling type, so the
// popup's order must stay that of the types in updateWithView().
void CCDGraphicSubView::fillStylePopupAction()
{
    const int index = m_ui->_fillStylePopup->currentIndex();
    m_ui->_fillStyleTabView->setCurrentIndex(index);
    edit([index](ElementEditor& editor) { editor.editSelection(Property::kFillingType, index); });
}

// Turns the percentage into the alpha the editor takes, 50 into 0.5. The slider and the text field
// both end here.
void CCDGraphicSubView::applyOpacity(int percent)
{
    const float alpha = float(percent) / 100;
    edit([alpha](ElementEditor& editor) { editor.setFillOpacityOfSelection(alpha); });
}

void CCDGraphicSubView::fillOpacitySlider()
{
    const int percent = m_ui->_fillOpacitySlider->value();
    applyOpacity(percent);
    showNumber(m_ui->_fillOpacityTextField, percent);
}

// Empty text is what an unfilled component shows, so leaving the field empty changes nothing.
// Input that is no number from 0 to 100 brings back the model's value. Fractions are cut, 37.9 to
// 37, as in updateWithView().
void CCDGraphicSubView::fillOpacityTextField()
{
    if (m_ui->_fillOpacityTextField->text().trimmed().isEmpty())
        return;
    const std::optional<double> typed =
        checkedNumber(m_ui->_fillOpacityTextField->text(), {swTr("Opacity"), 0, 100});
    if (!typed) {
        updateWithView(canvasObject());
        return;
    }
    const int percent = int(std::trunc(*typed));
    applyOpacity(percent);
    // The opacity is already applied; an unblocked slider could apply it a second time.
    const QSignalBlocker quiet(m_ui->_fillOpacitySlider);
    m_ui->_fillOpacitySlider->setValue(percent);
}

void CCDGraphicSubView::setFillImage(const std::shared_ptr<Image>& image)
{
    // The lambda only refers to image, so it must run before edit() returns.
    edit([&image](ElementEditor& editor) { editor.setFillImageOfSelection(image); });
}

void CCDGraphicSubView::maskContainerAction()
{
    // A drop naming a picture that is not there leaves the fill as it is.
    if (const std::shared_ptr<Image>& picture = m_ui->_imageContainer->maskImage())
        setFillImage(picture);
}

// Starts at the last chosen file if it still exists, otherwise in the home folder. A cancelled
// choice changes neither the fill nor the remembered path.
void CCDGraphicSubView::browseButtonPopupAction()
{
    QString path;
    const std::shared_ptr<Image> image = choosePicture(
        QStringLiteral("FillPicture"), QFileInfo::exists(m_lastPath) ? m_lastPath : QDir::homePath(),
        PictureReference::kFile, &path);
    if (!image)
        return;
    // The picture goes into the view first, because maskContainerAction() takes it from there,
    // just as it does for a drop.
    m_ui->_imageContainer->setMaskImage(image);
    m_ui->_imageContainer->setImage(image);
    maskContainerAction();
    m_lastPath = path;
}

void CCDGraphicSubView::scaleStylePopupAction()
{
    const int index = m_ui->_scaleStyle->currentIndex();
    edit([index](ElementEditor& editor) { editor.setFillScaleOfSelection(index); });
}

void CCDGraphicSubView::allowImageRotateCheckBoxAction()
{
    const bool on = m_ui->_allowImageRotateCheckBox->isChecked();
    edit([on](ElementEditor& editor) { editor.editSelection(Property::kImageRotate, on); });
}

void CCDGraphicSubView::lineCheckBoxAction()
{
    if (!docView())
        return;
    const bool on = m_ui->_lineCheckBox->isChecked();
    edit([on](ElementEditor& editor) {
        editor.switchSelection(Property::kStroked, on, ElementEditor::SwitchDefault::kTextTool);
    });
}

void CCDGraphicSubView::lineWidthSliderAction()
{
    lineWidthSliderMoved(m_ui->_lineWidthSlider, m_ui->_lineWidthTextField);
}

void CCDGraphicSubView::lineWidthTextFieldAction()
{
    lineWidthTyped(m_ui->_lineWidthTextField, m_ui->_lineWidthSlider);
}

void CCDGraphicSubView::lineStylePopup()
{
    // The style is the item's data, so it does not depend on the order of the popup.
    const int style = m_ui->_lineStylePopup->currentData().toInt();
    edit([style](ElementEditor& editor) {
        editor.editSelection(Property::kLineStyle, style, ElementEditor::Follows::kBox);
    });
}

void CCDGraphicSubView::enableShadowAction()
{
    sendToCanvas(QStringLiteral("setObjectShadow:"), m_ui->_enableShadow);
}

// Applies distance and direction together, since the model stores a single offset and a change to
// either needs the other. Bad input in either field reloads the page from the model and edits
// nothing. A distance of 0 gives a zero offset, which no longer holds a usable direction.
void CCDGraphicSubView::offsetAction()
{
    const std::optional<double> distance =
        checkedNumber(m_ui->_offset->text(), {swTr("Distance"), 0, kMaximumShadowLength});
    // The direction is checked only once the distance has passed, so one attempt rejects at most
    // one field. Its limits admit any finite number.
    const std::optional<double> direction =
        distance
            ? checkedNumber(m_ui->_angle->text(), {swTr("Direction"), -std::numeric_limits<double>::max(),
                                                   std::numeric_limits<double>::max()})
            : std::nullopt;
    if (!distance || !direction) {
        updateWithView(canvasObject());
        return;
    }
    {
        // Without the block, a typed 12.5 would move the stepper to 13, and its action could then
        // overwrite the text with 13.
        const QSignalBlocker quiet(m_ui->_offsetStepper);
        m_ui->_offsetStepper->setValue(int(std::lround(*distance)));
    }
    const QSizeF offset = offsetOfPolar(*distance, *direction);
    // The list is built before the edit starts. Inside the lambda the name shadowed means this
    // list and no longer the function.
    edit([offset, shadowed = shadowed(selection())](ElementEditor& editor) {
        editor.editComponents(shadowed, Property::kShadowOffset, offset);
    });
}

void CCDGraphicSubView::offsetStepperAction()
{
    showNumber(m_ui->_offset, m_ui->_offsetStepper->value());
    offsetAction();
}

// Moves the slider to the same direction within -180 to 180, so a typed 270 puts it at -90 while
// the text stays 270. Text that is no number leaves the slider alone and is dealt with by the
// check in offsetAction().
void CCDGraphicSubView::angleAction()
{
    if (const std::optional<double> direction = readNumber(m_ui->_angle->text())) {
        const QSignalBlocker quiet(m_ui->_angleSlider);
        m_ui->_angleSlider->setValue(int(std::lround(std::remainder(*direction, 360.0))));
    }
    offsetAction();
}

// The number passes through the text field because offsetAction() reads the direction from there.
// angleAction() then sets the slider again with its signals blocked, so this does not loop.
void CCDGraphicSubView::angleSliderAction()
{
    showNumber(m_ui->_angle, m_ui->_angleSlider->value());
    angleAction();
}

// Accepts 0 to kMaximumShadowLength and otherwise reloads the page. Unlike distance and direction,
// the blur is a value of its own and needs no second field.
void CCDGraphicSubView::blurRadiusAction()
{
    const std::optional<double> blur =
        checkedNumber(m_ui->_blurRadius->text(), {swTr("Blur"), 0, kMaximumShadowLength});
    if (!blur) {
        updateWithView(canvasObject());
        return;
    }
    {
        const QSignalBlocker quiet(m_ui->_blurRadiusSlider);
        m_ui->_blurRadiusSlider->setValue(int(std::lround(*blur)));
    }
    // As with the offset, only the selected components that have a shadow are changed.
    edit([blur = *blur, shadowed = shadowed(selection())](ElementEditor& editor) {
        editor.editComponents(shadowed, Property::kShadowBlurRadius, blur);
    });
}

// Writes the slider's value as text and takes the path of typed input, so both obey the same
// limits.
void CCDGraphicSubView::blurRadiusSliderAction()
{
    showNumber(m_ui->_blurRadius, m_ui->_blurRadiusSlider->value());
    blurRadiusAction();
}

} // namespace sw
