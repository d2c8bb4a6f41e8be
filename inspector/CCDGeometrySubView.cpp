/*
 * Shows the position, size, angle and shape values of the selection and writes changes back as
 * edits. Components hold points and radians, while the controls work in the display unit and
 * degrees. updateWithView loads the page and sets two values the handlers depend on:
 * m_bMultipleSelection, which decides whether a stepper holds a value or just a direction, and
 * m_minRadius, from which the centre slider measures its moves. Position and size entries go
 * through items, which finds the selected parts inside a component, and setFrames, which applies
 * one rectangle per item in one edit. Rotation and centre moves act on the selected components
 * themselves.
 */
#include "inspector/CCDGeometrySubView.h"

#include "document/edit/ElementEditor.h"
#include "inspector/Stepper.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Strings.h"
#include "ui_GeometrySubView.h"
#include "views/EditingCanvas.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

// Bounds typed positions and sizes in both directions. The fields hold display units, so the limit
// is multiplied by unitFactor before the check: with a factor of 0.5 a field accepts -7200 to
// 7200.
constexpr double kMaximumLength = 14400; // points

// The last value of the centre-rotation slider, shared by every canvas.
float g_oldCenterAngle = 0.0f;

QRectF boundsOf(const CFTComponent* item)
{
    return QRectF(item->GetOriginX(), item->GetOriginY(), item->GetSizeX(), item->GetSizeY());
}

// Gives null when there is no canvas, when the canvas has no view, or when the current element is
// not a CFTCDDocument. Callers have to handle that case.
const CFTCDDocument* elementOf(const EditingCanvas* canvas)
{
    return canvas && canvas->ftView() ? dynamic_cast<const CFTCDDocument*>(canvas->ftView()->currentElement())
                                      : nullptr;
}

} // namespace

CCDGeometrySubView::CCDGeometrySubView(QWidget* parent)
    : CCDPropertiesSubView(parent), m_ui(std::make_unique<Ui::GeometrySubView>())
{
    m_ui->setupUi(this);
    updateMeasurementControls();
    // Sizes keep their proportions until the user switches this off; sizeField and sizeStepper
    // read the button at the moment of the change.
    m_ui->_fixAspectRatioButton->setChecked(true);
    const auto& ui = *m_ui;
    onTyped(ui._positionXTextField, [this] { positionXField(); });
    onTyped(ui._positionYTextField, [this] { positionYField(); });
    onTyped(ui._sizeWidthTextField, [this] { sizeWidthField(); });
    onTyped(ui._sizeHeightTextField, [this] { sizeHeightField(); });
    onTyped(ui._rotateEdit, [this] { rotateEdit(); });
    connect(ui._positionXStepper, &Stepper::clicked, this, &CCDGeometrySubView::positionXStepper);
    connect(ui._positionYStepper, &Stepper::clicked, this, &CCDGeometrySubView::positionYStepper);
    connect(ui._sizeWidthStepper, &Stepper::clicked, this, &CCDGeometrySubView::sizeWidthStepper);
    connect(ui._sizeHeightStepper, &Stepper::clicked, this, &CCDGeometrySubView::sizeHeightStepper);
    connect(ui._rotateStepper, &Stepper::clicked, this, &CCDGeometrySubView::rotateStepper);
    onSlider(ui._rotateSlider, [this] { rotateSlider(); });
    onSlider(ui._centerRotateSlider, [this] { centerRotateSlider(); });
    onSlider(ui._centerMoveSlider, [this] { centerMoveSlider(); });
    onSlider(ui._sideCountSlider, [this] { sideCountSliderAction(); });
    onSlider(ui._radiusValueSlider, [this] { radiusValueSliderAction(); });
    connect(ui._originalSizeButton, &QAbstractButton::clicked, this, &CCDGeometrySubView::originalSize);
    connect(ui._flipXButton, &QAbstractButton::clicked, this,
            [this] { sendToCanvas(QStringLiteral("flipX:"), m_ui->_flipXButton); });
    connect(ui._flipYButton, &QAbstractButton::clicked, this,
            [this] { sendToCanvas(QStringLiteral("flipY:"), m_ui->_flipYButton); });
}

CCDGeometrySubView::~CCDGeometrySubView() = default;

QString CCDGeometrySubView::displayName() const
{
    return swTr("Geometry");
}

// The casts give the braced list a single element type, which the loop needs. The centre slider is
// left out of the list and disabled in both cases, because it also depends on the disc having a
// hole; updateWithView decides that afterwards.
void CCDGeometrySubView::validateControls(bool enabled)
{
    const auto& ui = *m_ui;
    for (QWidget* control :
         {static_cast<QWidget*>(ui._positionXTextField), static_cast<QWidget*>(ui._positionYTextField),
          static_cast<QWidget*>(ui._positionXStepper), static_cast<QWidget*>(ui._positionYStepper),
          static_cast<QWidget*>(ui._sizeWidthTextField), static_cast<QWidget*>(ui._sizeHeightTextField),
          static_cast<QWidget*>(ui._sizeWidthStepper), static_cast<QWidget*>(ui._sizeHeightStepper),
          static_cast<QWidget*>(ui._rotateSlider), static_cast<QWidget*>(ui._rotateEdit),
          static_cast<QWidget*>(ui._rotateStepper), static_cast<QWidget*>(ui._centerRotateSlider),
          static_cast<QWidget*>(ui._flipXButton), static_cast<QWidget*>(ui._flipYButton),
          static_cast<QWidget*>(ui._originalSizeButton), static_cast<QWidget*>(ui._fixAspectRatioButton),
          static_cast<QWidget*>(ui._sideCountSlider), static_cast<QWidget*>(ui._radiusValueSlider)})
        control->setEnabled(enabled);
    ui._centerMoveSlider->setEnabled(false);
}

// Pairs what is to be changed with the component that owns it. A component without selected parts
// stands for itself; one with two selected parts yields two items that share the same component.
// The size methods need both: the ratio comes from the component, the rectangle from the part.
std::vector<CCDGeometrySubView::Item> CCDGeometrySubView::items() const
{
    std::vector<Item> result;
    for (CFTComponent* component : selection()) {
        const std::vector<CFTComponent*> parts = component->getSelectedItems();
        if (parts.empty())
            result.push_back({component, component});
        for (CFTComponent* part : parts)
            result.push_back({component, part});
    }
    return result;
}

void CCDGeometrySubView::updateWithView(QObject* canvas)
{
    EditingCanvas* view = asCanvas(canvas);
    setDocView(view);
    if (!view) {
        validateControls(false);
        return;
    }
    updateMeasurementControls();
    // Everything starts disabled, so an empty selection can simply return here and leave the page
    // inactive.
    validateControls(false);
    const std::vector<CFTComponent*> selected = selection();
    if (selected.empty())
        return;
    CFTComponent* first = selected.front();
    validateControls(true);
    auto& ui = *m_ui;
    // The values set below come from the document. Without the blockers they could run the
    // handlers and be written back as edits, with the sliders' rounding applied.
    const QSignalBlocker b1(ui._positionXStepper), b2(ui._positionYStepper), b3(ui._sizeWidthStepper),
        b4(ui._sizeHeightStepper), b5(ui._rotateSlider), b6(ui._rotateStepper), b7(ui._centerRotateSlider),
        b8(ui._sideCountSlider), b9(ui._radiusValueSlider), b10(ui._centerMoveSlider);

    if (selected.size() == 1) {
        // One component with several selected parts counts as a multiple selection too, so the
        // steppers then nudge the parts instead of setting a value.
        m_bMultipleSelection = first->getSelectedItems().size() > 1;
    } else {
        // The fields are cleared on the change from single to multiple, not on later refreshes, so
        // a value typed for the whole group stays visible. The steppers go to zero because from
        // now on the sign of their value is what counts.
        if (!m_bMultipleSelection) {
            for (QLineEdit* field : {ui._positionXTextField, ui._positionYTextField, ui._sizeWidthTextField,
                                     ui._sizeHeightTextField})
                field->clear();
            for (Stepper* stepper :
                 {ui._positionXStepper, ui._positionYStepper, ui._sizeWidthStepper, ui._sizeHeightStepper})
                stepper->setValue(0);
        }
        m_bMultipleSelection = true;
    }

    const CFTCDDocument* element = elementOf(view);
    const double width = element ? element->getDocumentSizeX() : 0;
    const double height = element ? element->getDocumentSizeY() : 0;
    // The far end of the centre slider is three quarters of the geometric mean of the sides: a 340
    // by 340 element gives 255. Without an element it is 0.
    const double maximumDistance = 0.75 * std::sqrt(width * height);

    if (!m_bMultipleSelection) {
        // unitFactor turns points into display units by multiplication; the handlers divide by it
        // on the way back.
        const double k = unitFactor();
        const QRectF bounds = boundsOf(first);
        const std::pair<QLineEdit*, Stepper*> pairs[] = {{ui._positionXTextField, ui._positionXStepper},
                                                         {ui._positionYTextField, ui._positionYStepper},
                                                         {ui._sizeWidthTextField, ui._sizeWidthStepper},
                                                         {ui._sizeHeightTextField, ui._sizeHeightStepper}};
        const double values[] = {bounds.x(), bounds.y(), bounds.width(), bounds.height()};
        for (int i = 0; i < 4; ++i) {
            showLength(pairs[i].first, values[i] * k);
            pairs[i].second->setValue(values[i] * k);
        }
        ui._flipXButton->setChecked(first->IsFlipX());
        ui._flipYButton->setChecked(first->IsFlipY());
    }

    // The first component decides for the whole selection whether the rotation controls are
    // available.
    const bool rotates = first->canRotate();
    for (QWidget* control :
         {static_cast<QWidget*>(ui._rotateSlider), static_cast<QWidget*>(ui._rotateEdit),
          static_cast<QWidget*>(ui._rotateStepper), static_cast<QWidget*>(ui._centerRotateSlider)})
        control->setEnabled(rotates);
    if (rotates) {
        ui._rotateStepper->setSingleStep(1.0);
        showAngle(first->GetAngle() * 180 / M_PI);
    }

    ui._sideCountSlider->setEnabled(first->canChangeSideCount());
    ui._sideCountSlider->setValue(int(std::lround(first->GetSideCount())));
    ui._radiusValueSlider->setEnabled(first->canCurved());
    ui._radiusValueSlider->setValue(int(std::lround(first->GetCurveRadius())));

    const bool hole = element && element->HasInnerHole();
    const double hole2 = element ? (element->smallDiameter ? element->format().innerDiameterSmall
                                                           : element->format().innerDiameterLarge)
                                 : 0;
    // The slider starts at the edge of the hole, half the diameter rounded down: a diameter of 43
    // gives 21. The upper end is rounded up.
    ui._centerMoveSlider->setRange(int(std::floor(hole2 / 2)), std::max(int(std::ceil(maximumDistance)), 0));
    ui._centerMoveSlider->setEnabled(hole);
    // Finds the distance from the element's centre to the nearest component centre, starting from
    // a value well beyond the slider's range. On a 340 by 340 element, centres at (170, 50) and
    // (260, 170) lie 120 and 90 away, so the result is 90.
    m_minRadius = 10 * maximumDistance;
    for (CFTComponent* component : selected) {
        const QPointF centre = boundsOf(component).center();
        m_minRadius = std::min(m_minRadius, std::hypot(centre.x() - width / 2, centre.y() - height / 2));
    }
    // The slider gets a rounded copy; m_minRadius keeps the exact distance, which centerMoveSlider
    // subtracts.
    ui._centerMoveSlider->setValue(int(std::lround(m_minRadius)));
}

// Puts one angle into the three rotation controls without running their handlers. The slider takes
// the nearest whole degree, while the stepper keeps the fraction.
void CCDGeometrySubView::showAngle(double degrees)
{
    auto& ui = *m_ui;
    const QSignalBlocker b1(ui._rotateSlider), b2(ui._rotateStepper);
    showNumber(ui._rotateEdit, degrees);
    ui._rotateStepper->setValue(degrees);
    ui._rotateSlider->setValue(int(std::lround(degrees)));
}

// The editor asks for frames by index, so list must keep the order of all: entry i of one belongs
// to entry i of the other. The lambdas hold references to locals and must not outlive this call.
// docView() is used unchecked after the edit, so callers test it beforehand.
void CCDGeometrySubView::setFrames(const std::vector<Item>& all, ElementEditor::Frames step,
                                   const std::function<QRectF(const Item&)>& frameOf)
{
    std::vector<CFTComponent*> list;
    for (const Item& item : all)
        list.push_back(item.item);
    edit([&](ElementEditor& editor) {
        editor.setFrames(
            list, [&](size_t i) { return frameOf(all[i]); }, step);
    });
    docView()->canvasWidget()->update();
    docView()->selectionChanged();
}

void CCDGeometrySubView::positionXField()
{
    positionField(true);
}

void CCDGeometrySubView::positionYField()
{
    positionField(false);
}

void CCDGeometrySubView::positionField(bool horizontal)
{
    QLineEdit* field = horizontal ? m_ui->_positionXTextField : m_ui->_positionYTextField;
    // A blank field means no common value, as after the clearing for a multiple selection, and
    // must not be read as zero.
    if (field->text().trimmed().isEmpty() || !docView())
        return;
    const double k = unitFactor();
    const std::optional<double> typed = checkedNumber(
        field->text(), {horizontal ? swTr("X") : swTr("Y"), -kMaximumLength * k, kMaximumLength * k});
    // A rejected entry is overwritten by reloading the page, and no frame changes.
    if (!typed) {
        updateWithView(canvasObject());
        return;
    }
    const std::vector<Item> all = items();
    if (all.empty())
        return;
    // Only the typed edge moves: the others keep the component's own values, not
    // the rounded ones the fields show.
    setFrames(all, ElementEditor::Frames::kPosition, [&](const Item& item) {
        // moveLeft and moveTop shift the rectangle and keep its size, whereas setLeft would
        // stretch it. With a factor of 0.5, a typed 10 puts the edge at 20 points.
        QRectF bounds = boundsOf(item.item);
        if (horizontal)
            bounds.moveLeft(*typed / k);
        else
            bounds.moveTop(*typed / k);
        return bounds;
    });
}

void CCDGeometrySubView::sizeWidthField()
{
    sizeField(true);
}

void CCDGeometrySubView::sizeHeightField()
{
    sizeField(false);
}

void CCDGeometrySubView::sizeField(bool width)
{
    QLineEdit* field = width ? m_ui->_sizeWidthTextField : m_ui->_sizeHeightTextField;
    if (field->text().trimmed().isEmpty() || !docView())
        return;
    const double k = unitFactor();
    std::optional<double> typed = checkedNumber(
        field->text(), {width ? swTr("Width") : swTr("Height"), -kMaximumLength * k, kMaximumLength * k});
    if (!typed) {
        updateWithView(canvasObject());
        return;
    }
    // Negative numbers within the limit pass the check but are taken as zero, and the field is
    // corrected to match.
    if (*typed < 0) {
        typed = 0.0;
        showNumber(field, 0);
    }
    const double size = *typed / k;
    const bool keepAspect = m_ui->_fixAspectRatioButton->isChecked();
    const std::vector<Item> all = items();
    if (all.empty())
        return;
    setFrames(all, ElementEditor::Frames::kSize, [&](const Item& item) {
        // Proportions come from the owning component even when a part is resized. For a component
        // of 200 by 100, a new width of 50 gives a height of 50 * 100 / 200 = 25.
        const QRectF own = boundsOf(item.component);
        const double along = width ? own.width() : own.height();
        const double across = width ? own.height() : own.width();
        QRectF bounds = boundsOf(item.item);
        // A zero side gives no ratio: the other side then stays as it is.
        const bool ratio = keepAspect && along > 0;
        if (width) {
            bounds.setWidth(size);
            if (ratio)
                bounds.setHeight(size * across / along);
        } else {
            bounds.setHeight(size);
            if (ratio)
                bounds.setWidth(size * across / along);
        }
        return bounds;
    });
}

void CCDGeometrySubView::positionXStepper()
{
    // For a single item the stepper's value is the position itself. It goes through the text
    // field, so it gets the same range check and conversion as a typed one.
    if (!m_bMultipleSelection) {
        showLength(m_ui->_positionXTextField, m_ui->_positionXStepper->value());
        positionXField();
        return;
    }
    // The value has to be read before the reset. Going back to zero lets the next click show its
    // direction again, and the blocker keeps the reset from counting as a click.
    const double value = m_ui->_positionXStepper->value();
    const QSignalBlocker quiet(m_ui->_positionXStepper);
    m_ui->_positionXStepper->setValue(0);
    sendToCanvas(value > 0 ? QStringLiteral("moveRight:") : QStringLiteral("moveLeft:"),
                 m_ui->_positionXStepper);
}

void CCDGeometrySubView::positionYStepper()
{
    if (!m_bMultipleSelection) {
        showLength(m_ui->_positionYTextField, m_ui->_positionYStepper->value());
        positionYField();
        return;
    }
    // Works as for X, with a positive value meaning up.
    const double value = m_ui->_positionYStepper->value();
    const QSignalBlocker quiet(m_ui->_positionYStepper);
    m_ui->_positionYStepper->setValue(0);
    sendToCanvas(value > 0 ? QStringLiteral("moveUp:") : QStringLiteral("moveDown:"),
                 m_ui->_positionYStepper);
}

void CCDGeometrySubView::sizeWidthStepper()
{
    sizeStepper(true);
}

void CCDGeometrySubView::sizeHeightStepper()
{
    sizeStepper(false);
}

void CCDGeometrySubView::sizeStepper(bool width)
{
    Stepper* stepper = width ? m_ui->_sizeWidthStepper : m_ui->_sizeHeightStepper;
    // The value is raised to zero before it reaches the field, so stepping down stops there.
    if (!m_bMultipleSelection) {
        showLength(width ? m_ui->_sizeWidthTextField : m_ui->_sizeHeightTextField,
                   std::max(stepper->value(), 0.0));
        sizeField(width);
        return;
    }
    // With several items a click changes the size by half a point, whatever the display unit,
    // since d is added to the frame without conversion.
    const double d = stepper->value() > 0 ? 0.5 : -0.5;
    {
        // The inner block ends the blocking as soon as the stepper is back at zero, before the
        // edit begins.
        const QSignalBlocker quiet(stepper);
        stepper->setValue(0);
    }
    const std::vector<Item> all = items();
    if (!docView() || all.empty())
        return;
    const bool keepAspect = m_ui->_fixAspectRatioButton->isChecked();
    setFrames(all, ElementEditor::Frames::kSize, [&](const Item& item) {
        // The other side changes in the component's proportions: for 200 by 100, a step up in
        // width adds 0.5 to the width and 0.5 * 100 / 200 = 0.25 to the height.
        const QRectF own = boundsOf(item.component);
        const double along = width ? own.width() : own.height();
        const double across = width ? own.height() : own.width();
        QRectF bounds = boundsOf(item.item);
        // No step makes a side negative; a zero side gives no ratio.
        if (width) {
            bounds.setWidth(std::max(bounds.width() + d, 0.0));
            if (keepAspect && along > 0)
                bounds.setHeight(std::max(bounds.height() + d * across / along, 0.0));
        } else {
            bounds.setHeight(std::max(bounds.height() + d, 0.0));
            if (keepAspect && along > 0)
                bounds.setWidth(std::max(bounds.width() + d * across / along, 0.0));
        }
        return bounds;
    });
}

// Leaves the controls alone, so the slider and field handlers update them after the call. The list
// is copied into the lambda when the edit is requested.
void CCDGeometrySubView::rotateSelection(double degrees)
{
    if (!docView() || selection().empty())
        return;
    const double radians = degrees * M_PI / 180;
    edit([radians, list = selection()](ElementEditor& editor) { editor.setAngleForObjects(list, radians); });
}

void CCDGeometrySubView::rotateSlider()
{
    float v = float(m_ui->_rotateSlider->value());
    // Without a view there is nothing to rotate, and the field just follows the slider, without
    // snapping.
    if (!docView()) {
        showNumber(m_ui->_rotateEdit, v);
        return;
    }
    v = snapAngle(v);
    rotateSelection(v);
    // The stepper takes the snapped angle too, so its next click continues from there; the blocker
    // stops this from rotating the selection again.
    const QSignalBlocker quiet(m_ui->_rotateStepper);
    showNumber(m_ui->_rotateEdit, v);
    m_ui->_rotateStepper->setValue(v);
}

void CCDGeometrySubView::rotateEdit()
{
    const std::optional<double> typed =
        checkedNumber(m_ui->_rotateEdit->text(), {swTr("Rotation"), -std::numeric_limits<double>::max(),
                                                  std::numeric_limits<double>::max()});
    if (!typed) {
        updateWithView(canvasObject());
        return;
    }
    // The entry may be any finite number of degrees. The wrapped angle is both applied and shown,
    // so page and component agree.
    const double a = wrapAngle(*typed);
    rotateSelection(a);
    showAngle(a);
}

void CCDGeometrySubView::rotateStepper()
{
    const double v = m_ui->_rotateStepper->value();
    if (docView() && !selection().empty()) {
        const double radians = v * M_PI / 180;
        edit([radians, list = selection()](ElementEditor& editor) {
            editor.setAngleForObjects(list, radians);
        });
        docView()->selectionChanged();
    }
    // Comes after selectionChanged, so the controls end on the stepper's own value even if that
    // call has refreshed them.
    showAngle(v);
}

void CCDGeometrySubView::centerRotateSlider()
{
    const float value = float(m_ui->_centerRotateSlider->value());
    // The editor is given the change since the last position, not an absolute angle. Moving from
    // 10 to 25 gives -15, so a rising slider turns by a negative angle.
    const float delta = g_oldCenterAngle - value;
    // Remembered even when there is no view, so the next move is not measured from an outdated
    // position.
    g_oldCenterAngle = value;
    if (!docView())
        return;
    const double radians = double(delta) * M_PI / 180;
    edit([radians, list = selection()](ElementEditor& editor) { editor.rotateAboutCentre(list, radians); });
    updateWithView(canvasObject());
}

void CCDGeometrySubView::centerMoveSlider()
{
    if (!docView())
        return;
    // The nearest component is to end up at the slider's distance, and the rest of the selection
    // is given the same delta: with m_minRadius at 90, a slider value of 100 gives 10.
    const double delta = m_ui->_centerMoveSlider->value() - m_minRadius;
    edit([delta, list = selection()](ElementEditor& editor) { editor.moveFromCentre(list, delta); });
    // The refresh measures m_minRadius again. Without it, going on from 100 to 105 would add 15 to
    // components that had already moved by 10.
    updateWithView(canvasObject());
}

void CCDGeometrySubView::originalSize()
{
    const std::vector<CFTComponent*> selected = selection();
    if (!docView() || selected.empty())
        return;
    std::vector<Item> pictures;
    for (CFTComponent* component : selected) {
        auto* picture = component->getClassID() == ComponentClass::kPicture
                            ? dynamic_cast<CFTPicture*>(component)
                            : nullptr;
        // A picture whose image is not loaded has no natural size to go back to.
        if (picture && picture->getData()->getData())
            pictures.push_back({component, component});
    }
    // The origin stays where it is, and the image's own size becomes the frame size without unit
    // conversion. The static_cast holds because components enter this list after passing the
    // dynamic_cast above.
    setFrames(pictures, ElementEditor::Frames::kSize, [](const Item& item) {
        const CDDPicture& data = *static_cast<CFTPicture*>(item.item)->getData();
        return QRectF(item.item->GetOriginX(), item.item->GetOriginY(), data.getImageSizeX(),
                      data.getImageSizeY());
    });
}

// Sets the same count on the selection as a whole, although the slider was loaded from the first
// component.
void CCDGeometrySubView::sideCountSliderAction()
{
    const double count = m_ui->_sideCountSlider->value();
    edit([count](ElementEditor& editor) { editor.editSelection(Property::kSideCount, count); });
}

void CCDGeometrySubView::radiusValueSliderAction()
{
    const double radius = m_ui->_radiusValueSlider->value();
    edit([radius](ElementEditor& editor) { editor.editSelection(Property::kCurveRadius, radius); });
}

} // namespace sw
