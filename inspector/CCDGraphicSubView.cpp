#include "inspector/CCDGraphicSubView.h"

#include "foundation/CDDColor.h"
#include "foundation/CDDPen.h"
#include "foundation/PictureReference.h"
#include "inspector/ColorWell.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Image.h"
#include "platform/Strings.h"
#include "ui_GraphicSubView.h"
#include "views/CCDImageView.h"
#include "views/EditingCanvas.h"
#include "views/PropertyCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace sw {

namespace {

constexpr double kMarks[] = {0.25, 0.5, 1.0, 2.0, 4.0, 8.0};
constexpr double kMaximumShadowLength = 1000;

QIcon lineStyleSample(int style)
{
    QPixmap picture(96, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    CDDPen pen;
    pen.mStyle = style;
    QPen qpen(Qt::black);
    qpen.setCapStyle(Qt::FlatCap);
    pen.set(qpen);
    painter.setPen(qpen);
    painter.drawLine(QPointF(0, 8.5), QPointF(96, 8.5));
    return QIcon(picture);
}

} // namespace

double CCDGraphicSubView::lineWidthOfMark(int mark)
{
    return kMarks[std::clamp(mark, 1, 6) - 1];
}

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

QPointF CCDGraphicSubView::polarOfOffset(double dx, double dy)
{
    return QPointF(std::sqrt(dx * dx + dy * dy), std::atan2(dx, dy) * 180 / M_PI);
}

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
    const std::pair<ColorWell*, const char*> wells[] = {{ui._fillColorWell, "backColor:"},
                                                        {ui._lineColorWell, "foreColor:"},
                                                        {ui._shadowColorWell, "shadowColor:"}};
    for (const auto& [well, selector] : wells) {
        well->setAction(QString::fromLatin1(selector));
        connect(well, &ColorWell::colorChosen, this,
                [this, well = well] { sendToCanvas(well->action(), well); });
    }
    fillLineStylePopup();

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

void CCDGraphicSubView::fillLineStylePopup()
{
    QComboBox* popup = m_ui->_lineStylePopup;
    popup->clear();
    popup->setIconSize(QSize(96, 16));
    for (int style = 0; style <= CDDPen::kDashStyleCount; ++style)
        popup->addItem(lineStyleSample(style), QString(), style);
    popup->setCurrentIndex(0);
}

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
    const QSignalBlocker b1(ui._fillOpacitySlider), b2(ui._lineWidthSlider), b3(ui._offsetStepper),
        b4(ui._angleSlider), b5(ui._blurRadiusSlider), b6(ui._fillStylePopup), b7(ui._scaleStyle),
        b8(ui._lineStylePopup);
    CFTComponent* s = selected.front();

    const bool fills = s->canFill();
    ui._fillCheckBox->setEnabled(fills);
    ui._fillCheckBox->setChecked(s->IsFilled());
    ui._fillStylePopup->setEnabled(fills);
    const int type = s->GetFillingType();
    if (type == 0) {
        ui._fillStyleTabView->setCurrentIndex(0);
        ui._fillStylePopup->setCurrentIndex(0);
        if (const CDDColor* colour = s->GetFillColor()) {
            ui._fillColorWell->setColor(colour->toQColor());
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
        ui._fillStylePopup->setEnabled(s->getClassID() == ComponentClass::kFilledBasicShape && s->IsFilled());
    } else if (type == 1) {
        ui._fillStyleTabView->setCurrentIndex(1);
        ui._fillStylePopup->setCurrentIndex(1);
        const std::shared_ptr<Image> picture = s->GetFillingPicture();
        ui._imageContainer->setImage(picture);
        ui._imageContainer->setMaskImage(picture);
        ui._scaleStyle->setCurrentIndex(s->GetDataPlacing() == 1 ? 3 : int(s->GetFillingStyle()));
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
    ui._lineWidthSlider->setValue(convertLineWidthToSliderMark(s->GetStrokeWidth()));
    showNumber(ui._lineWidthTextField, s->GetStrokeWidth());
    ui._lineWidthSlider->setEnabled(strokes);
    ui._lineWidthTextField->setEnabled(strokes);
    ui._lineStylePopup->setEnabled(strokes);
    ui._lineStylePopup->setCurrentIndex(ui._lineStylePopup->findData(int(s->GetLineStyle())));

    ui._enableShadow->setEnabled(s->CanHaveShadow());
    ui._enableShadow->setChecked(s->HasShadow());
    if (const CDDColor* colour = s->GetShadowColor())
        ui._shadowColorWell->setColor(colour->toQColor());
    const QPointF polar = polarOfOffset(s->GetShadowOffsetX(), s->GetShadowOffsetY());
    showNumber(ui._offset, polar.x());
    ui._offsetStepper->setValue(int(std::lround(polar.x())));
    showNumber(ui._angle, polar.y());
    ui._angleSlider->setValue(int(std::lround(polar.y())));
    showNumber(ui._blurRadius, s->GetShadowBlurRadius());
    ui._blurRadiusSlider->setValue(int(std::lround(s->GetShadowBlurRadius())));
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui._shadowColorWell, ui._offset, ui._offsetStepper, ui._angle,
                                         ui._angleSlider, ui._blurRadius, ui._blurRadiusSlider})
        control->setEnabled(s->HasShadow());
}

void CCDGraphicSubView::setDefaultFlag(bool outline, bool on)
{
    const CFTCDView* view = docView()->ftView();
    if (!view)
        return;
    if (view->mToolMode == kToolTextBox) {
        restyleDefaultText([outline, on](CFTComponent& text) {
            if (outline)
                text.SetStroked(on);
            else
                text.SetHaveBackColor(on);
        });
        return;
    }
    // The default box never ends with neither outline nor fill.
    restyleDefaultBox([outline, on](CFTComponent& box) {
        if (outline)
            box.SetStroked(on || !box.IsFilled());
        else
            box.SetFilled(on || !box.IsStroked());
    });
}

void CCDGraphicSubView::fillCheckBoxAction()
{
    if (!docView())
        return;
    const bool on = m_ui->_fillCheckBox->isChecked();
    setDefaultFlag(false, on);
    if (sendToSelection(QStringLiteral("setFilled:forObject:"), on))
        nameUndo("SET_FILL");
}

void CCDGraphicSubView::fillStylePopupAction()
{
    const int index = m_ui->_fillStylePopup->currentIndex();
    m_ui->_fillStyleTabView->setCurrentIndex(index);
    if (docView() && sendToSelection(QStringLiteral("setFillingType:forObject:"), index))
        nameUndo("CHAGE_FILLING_STYLE");
}

void CCDGraphicSubView::applyOpacity(int percent)
{
    if (!docView())
        return;
    const float alpha = float(percent) / 100;
    // Each component keeps its own fill colour; only its opacity changes.
    for (CFTComponent* component : selection()) {
        QColor colour = component->GetFillColor() ? component->GetFillColor()->toQColor() : QColor(Qt::white);
        colour.setAlphaF(alpha);
        sendCommand(QStringLiteral("setBackColor:forObject:"), colour, component);
    }
    nameUndo("CHANGE_OPACITY");
    restyleDefaultBox([alpha](CFTComponent& box) { box.SetOpacity(alpha); });
}

void CCDGraphicSubView::fillOpacitySlider()
{
    const int percent = m_ui->_fillOpacitySlider->value();
    applyOpacity(percent);
    showNumber(m_ui->_fillOpacityTextField, percent);
}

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
    const QSignalBlocker quiet(m_ui->_fillOpacitySlider);
    m_ui->_fillOpacitySlider->setValue(percent);
}

void CCDGraphicSubView::setFillImage(const std::shared_ptr<Image>& image)
{
    if (!docView())
        return;
    for (CFTComponent* component : selection()) {
        PropertyCommand command(image, component);
        sendToCanvas(QStringLiteral("setFillImage:forObject:"), &command);
    }
    nameUndo("SET_FILLING_IMAGE");
}

void CCDGraphicSubView::maskContainerAction()
{
    // A drop naming a picture that is not there leaves the fill as it is.
    if (const std::shared_ptr<Image>& picture = m_ui->_imageContainer->maskImage())
        setFillImage(picture);
}

void CCDGraphicSubView::browseButtonPopupAction()
{
    QString path;
    const std::shared_ptr<Image> image = choosePicture(
        QStringLiteral("FillPicture"), QFileInfo::exists(m_lastPath) ? m_lastPath : QDir::homePath(),
        PictureReference::kFile, &path);
    if (!image)
        return;
    m_ui->_imageContainer->setMaskImage(image);
    m_ui->_imageContainer->setImage(image);
    maskContainerAction();
    m_lastPath = path;
}

void CCDGraphicSubView::scaleStylePopupAction()
{
    if (!docView())
        return;
    const int index = m_ui->_scaleStyle->currentIndex();
    for (CFTComponent* component : selection()) {
        if (index == 3) {
            sendCommand(QStringLiteral("setTile:forObject:"), true, component);
        } else {
            sendCommand(QStringLiteral("setFillingStyle:forObject:"), index, component);
            sendCommand(QStringLiteral("setTile:forObject:"), false, component);
        }
    }
    nameUndo("CHAGE_SCALE_STYLE");
}

void CCDGraphicSubView::allowImageRotateCheckBoxAction()
{
    if (docView() && sendToSelection(QStringLiteral("setImageRotate:forObject:"),
                                     m_ui->_allowImageRotateCheckBox->isChecked()))
        nameUndo("ALLOW_ROTATE_IMAGE");
}

void CCDGraphicSubView::lineCheckBoxAction()
{
    if (!docView())
        return;
    const bool on = m_ui->_lineCheckBox->isChecked();
    setDefaultFlag(true, on);
    if (sendToSelection(QStringLiteral("setStroked:forObject:"), on))
        nameUndo("SET_STROKE");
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
    if (!docView())
        return;
    const int style = m_ui->_lineStylePopup->currentData().toInt();
    sendToSelection(QStringLiteral("setLineStyle:forObject:"), style);
    nameUndo("CHANGE_LINESTYLE");
    restyleDefaultBox([style](CFTComponent& box) { box.SetLineStyle(lineStyle(style)); });
}

void CCDGraphicSubView::enableShadowAction()
{
    sendToCanvas(QStringLiteral("setObjectShadow:"), m_ui->_enableShadow);
}

void CCDGraphicSubView::offsetAction()
{
    const std::optional<double> distance =
        checkedNumber(m_ui->_offset->text(), {swTr("Distance"), 0, kMaximumShadowLength});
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
        const QSignalBlocker quiet(m_ui->_offsetStepper);
        m_ui->_offsetStepper->setValue(int(std::lround(*distance)));
    }
    if (!docView())
        return;
    const QSizeF offset = offsetOfPolar(*distance, *direction);
    for (CFTComponent* component : selection())
        if (component->HasShadow())
            sendCommand(QStringLiteral("setShadowOffset:forObject:"), offset, component);
}

void CCDGraphicSubView::offsetStepperAction()
{
    showNumber(m_ui->_offset, m_ui->_offsetStepper->value());
    offsetAction();
}

void CCDGraphicSubView::angleAction()
{
    if (const std::optional<double> direction = readNumber(m_ui->_angle->text())) {
        const QSignalBlocker quiet(m_ui->_angleSlider);
        m_ui->_angleSlider->setValue(int(std::lround(std::remainder(*direction, 360.0))));
    }
    offsetAction();
}

void CCDGraphicSubView::angleSliderAction()
{
    showNumber(m_ui->_angle, m_ui->_angleSlider->value());
    angleAction();
}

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
    if (!docView())
        return;
    for (CFTComponent* component : selection())
        if (component->HasShadow())
            sendCommand(QStringLiteral("setShadowBlurRadius:forObject:"), *blur, component);
}

void CCDGraphicSubView::blurRadiusSliderAction()
{
    showNumber(m_ui->_blurRadius, m_ui->_blurRadiusSlider->value());
    blurRadiusAction();
}

} // namespace sw
