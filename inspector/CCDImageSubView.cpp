/*
 * Shows the picture settings of the first selected component (tint, mask, opacity, rotation,
 * tiling) and applies changes to the selection. updateWithView() fills the controls with slider
 * signals blocked, and the handlers write back through edit(); the tint colour and the crop button
 * go to the canvas as selectors. A mask comes either from the catalogue or from the custom view,
 * and the custom view's state tells which of them the mask checkbox applies. Angles are radians in
 * the model and degrees on the page. Tile scale and slider position are linked by an inverse cube.
 */
#include "inspector/CCDImageSubView.h"

#include "document/edit/ElementEditor.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDPicture.h"
#include "foundation/PictureReference.h"
#include "inspector/CCDMaskCatalog.h"
#include "inspector/CCMaskCell.h"
#include "inspector/CCMaskImageView.h"
#include "inspector/ColorWell.h"
#include "inspector/MaskLibrary.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTPicture.h"
#include "platform/Strings.h"
#include "platform/picture/Image.h"
#include "ui_ImageSubView.h"
#include "views/EditingCanvas.h"

#include <QDebug>

#include <cmath>

namespace sw {

namespace {

// Shared by both conversions below, which are inverses only as long as they use the same number.
constexpr double kTileVolume = 487764.0;

} // namespace

// The scale falls with the cube of the slider value, so moving right makes it smaller: 50 gives
// about 3.9 and 100 about 0.49. Halving the position makes the scale eight times as large.
float CCDImageSubView::tileScaleOfSlider(double value)
{
    // The slider stays above 0: a scale of 0 would be infinite.
    const double v = std::max(value, 1.0);
    return float(kTileVolume / (v * v * v));
}

// Inverse of tileScaleOfSlider(), by cube root: a scale of 0.487764 gives position 100. A scale
// that is zero, negative or not finite has no position, so the default scale stands in for it. The
// result is not rounded; the caller does that for the slider.
double CCDImageSubView::sliderOfTileScale(float scale)
{
    if (!std::isfinite(scale) || scale <= 0)
        scale = CFTPicture::kDefaultTileScale;
    return std::pow(kTileVolume / scale, 0.3333333333333333);
}

CCDImageSubView::CCDImageSubView(QWidget* parent)
    : CCDPropertiesSubView(parent), m_ui(std::make_unique<Ui::ImageSubView>())
{
    m_ui->setupUi(this);
    auto& ui = *m_ui;
    // Matches the lower limit in tileScaleOfSlider(), so each position of the slider has its own
    // scale.
    ui._tileScaleSlider->setMinimum(1);
    // The tint is the component's fill colour, which is why updateWithView() reads GetFillColor()
    // for this well.
    ui._tintColorWell->setAction(QStringLiteral("backColor:"));
    connect(ui._tintColorWell, &ColorWell::colorChosen, this,
            [this] { sendToCanvas(m_ui->_tintColorWell->action(), m_ui->_tintColorWell); });
    connect(ui._tintCheckbox, &QAbstractButton::clicked, this, &CCDImageSubView::tintCheckboxAction);
    connect(ui._maskCheckbox, &QAbstractButton::clicked, this, &CCDImageSubView::maskCheckboxAction);
    connect(ui._maskImageMatrixAction, &CCMaskCatalog::action, this, &CCDImageSubView::maskImageMatrixAction);
    connect(ui._customMaskImageView, &CCMaskImageView::action, this, &CCDImageSubView::maskImageCustomAction);
    connect(ui._openMaskButton, &QAbstractButton::clicked, this, &CCDImageSubView::openMaskImage);
    onSlider(ui._opacitySlider, [this] { imageOpacitySlider(); });
    onSlider(ui._rotateSlider, [this] { rotateSlider(); });
    onTyped(ui._rotateEdit, [this] { rotateEdit(); });
    connect(ui._tileCheckbox, &QAbstractButton::clicked, this, &CCDImageSubView::tileImage);
    onSlider(ui._tileScaleSlider, [this] { tileScaleSlider(); });
    connect(ui._replaceImageCheckbox, &QAbstractButton::clicked, this,
            &CCDImageSubView::replaceImageCheckboxAction);
    connect(ui._cropButton, &QAbstractButton::clicked, this,
            [this] { sendToCanvas(QStringLiteral("openImageEditorDialog:"), m_ui->_cropButton); });
}

// Needs the complete Ui::ImageSubView, which the header ui_ImageSubView.h supplies here.
CCDImageSubView::~CCDImageSubView() = default;

QString CCDImageSubView::displayName() const
{
    return swTr("Image");
}

bool CCDImageSubView::colorActive() const
{
    return m_ui->_tintColorWell->isActive();
}

void CCDImageSubView::deactivateColorWells()
{
    m_ui->_tintColorWell->deactivate();
}

void CCDImageSubView::validateControls(bool enabled)
{
    const auto& ui = *m_ui;
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui._tintCheckbox, ui._tintColorWell, ui._tileCheckbox, ui._tileScaleSlider,
             ui._replaceImageCheckbox, ui._maskCheckbox, ui._maskImageMatrixAction, ui._opacitySlider,
             ui._cropButton, ui._rotateSlider, ui._rotateEdit, ui._openMaskButton, ui._customMaskImageView})
        control->setEnabled(enabled);
}

// The page describes the first selected component, while edits go to the selection. With nothing
// to show, the tint well is also deactivated, so it does not stay active for a selection that is
// gone.
void CCDImageSubView::updateWithView(QObject* canvas)
{
    EditingCanvas* view = asCanvas(canvas);
    setDocView(view);
    const std::vector<CFTComponent*> selected = selection();
    if (!view || selected.empty()) {
        m_ui->_tintColorWell->deactivate();
        validateControls(false);
        return;
    }
    validateControls(true);
    auto& ui = *m_ui;
    // The sliders hold whole numbers, so an action set off by filling them in could write a
    // rounded scale, opacity or angle back to the model.
    const QSignalBlocker b1(ui._tileScaleSlider), b2(ui._opacitySlider), b3(ui._rotateSlider);
    ui._maskImageMatrixAction->setup();
    CFTComponent* s = selected.front();

    ui._tintCheckbox->setEnabled(s->canFill());
    ui._tintCheckbox->setChecked(s->IsFilled());
    const bool tiled = s->GetDataPlacing() == 1;
    ui._tileCheckbox->setChecked(tiled);
    ui._replaceImageCheckbox->setChecked(s->isReplaceable());
    // A scale that is no finite number above 0 shows as a new picture's; the model is left alone.
    ui._tileScaleSlider->setValue(int(std::lround(sliderOfTileScale(s->GetTileScale()))));
    // Tiling and replacing need a picture, and the scale needs one that is tiled as well. These
    // lines narrow what validateControls(true) has just enabled.
    const bool pictured = s->holdsPicture();
    ui._tileCheckbox->setEnabled(pictured);
    ui._replaceImageCheckbox->setEnabled(pictured);
    ui._tileScaleSlider->setEnabled(pictured && tiled);

    ui._tintColorWell->setEnabled(s->canFill());
    // With several components selected the well keeps its previous colour. A single component that
    // cannot be filled or has no fill colour shows as transparent.
    if (selected.size() == 1)
        ui._tintColorWell->setColor(s->canFill() && s->GetFillColor() ? s->GetFillColor()->toQColor()
                                                                      : QColor(Qt::transparent));

    ui._maskCheckbox->setEnabled(s->canMasked());
    ui._maskCheckbox->setChecked(s->IsMasked());
    const CDDPicture* mask = s->getMask();
    // A mask found in the catalogue is selected there and the custom state is cleared; any other
    // goes to the custom view and sets it. A component without mask data leaves both as they were,
    // so the earlier choice stays ready for the mask checkbox.
    if (mask && mask->getData()) {
        if (ui._maskImageMatrixAction->selectCellByImage(mask->getData())) {
            ui._customMaskImageView->setState(false);
        } else {
            ui._customMaskImageView->selectCellByImage(mask->getData());
            ui._customMaskImageView->setState(true);
        }
    }
    // Cut to whole percent, so 0.758 shows as 75.
    ui._opacitySlider->setValue(int(std::trunc(s->GetOpacity() * 100)));
    showRotation(s->GetAngle() * 180 / M_PI);
}

// Shows an angle in both controls without editing. It blocks the slider itself because
// rotateEdit() calls it too; inside updateWithView() the second block does no harm, since each
// blocker restores the state it found. The slider is rounded, 29.6 to 30, while the field is given
// the exact angle.
void CCDImageSubView::showRotation(double degrees)
{
    const QSignalBlocker quiet(m_ui->_rotateSlider);
    showNumber(m_ui->_rotateEdit, degrees);
    m_ui->_rotateSlider->setValue(int(std::lround(degrees)));
}

void CCDImageSubView::tintCheckboxAction()
{
    const bool on = m_ui->_tintCheckbox->isChecked();
    edit([on](ElementEditor& editor) { editor.tintSelection(on); });
}

// Switching off clears only the masked flag. Switching on applies a mask again, taken from the
// custom view if its state is set and otherwise from the catalogue's selected cell.
void CCDImageSubView::maskCheckboxAction()
{
    if (!docView())
        return;
    if (!m_ui->_maskCheckbox->isChecked()) {
        edit([](ElementEditor& editor) { editor.editSelection(Property::kMasked, false); });
        return;
    }
    if (m_ui->_customMaskImageView->state())
        maskImageCustomAction();
    else
        maskImageMatrixAction();
}

// The cell supplies only a name, by which the full-size mask is loaded from the library. Without a
// selected, named cell nothing happens; a mask that cannot be loaded is logged, and the current
// mask stays.
void CCDImageSubView::maskImageMatrixAction()
{
    CCMaskCell* cell = m_ui->_maskImageMatrixAction->selectedCell();
    if (!cell || cell->name().isEmpty())
        return;
    const std::shared_ptr<Image> mask = MaskLibrary::fullSizeMask(cell->name());
    if (!mask) {
        qWarning().noquote() << QStringLiteral("Can't load mask image '%1'").arg(cell->name());
        return;
    }
    setImageMask(mask);
    // Cleared only after a mask was loaded, so that maskCheckboxAction() now takes the catalogue
    // as the source.
    m_ui->_customMaskImageView->setState(false);
    m_ui->_customMaskImageView->update();
}

// Applies the custom view's picture and clears the catalogue's selection, so the two do not both
// appear as the source.
void CCDImageSubView::maskImageCustomAction()
{
    setImageMask(m_ui->_customMaskImageView->maskImage());
    m_ui->_maskImageMatrixAction->deselectAllCells();
}

void CCDImageSubView::openMaskImage()
{
    const std::shared_ptr<Image> image =
        choosePicture(QStringLiteral("MaskPicture"), QString(), PictureReference::kMask);
    if (!image)
        return;
    // The view must hold the picture before maskImageCustomAction(), which reads it from there. A
    // cancelled choice has already returned and leaves view and selection alone.
    m_ui->_customMaskImageView->setMaskImage(image);
    m_ui->_customMaskImageView->selectCellByImage(image);
    maskImageCustomAction();
}

void CCDImageSubView::setImageMask(const std::shared_ptr<Image>& image)
{
    // A missing picture is skipped, so this cannot remove a mask; maskCheckboxAction() does that
    // through the flag. The lambda refers to image and must run before edit() returns.
    if (image)
        edit([&image](ElementEditor& editor) { editor.setMaskOfSelection(image); });
}

void CCDImageSubView::imageOpacitySlider()
{
    // Dividing by 100.0 and not 100 keeps the fraction: 45 becomes 0.45, where whole-number
    // division would give 0.
    const double opacity = m_ui->_opacitySlider->value() / 100.0;
    edit([opacity](ElementEditor& editor) { editor.editSelection(Property::kOpacity, opacity); });
}

// Takes degrees and stores radians, 90 as about 1.571. It leaves the controls alone, so each
// caller updates them in its own way.
void CCDImageSubView::rotateTo(double degrees)
{
    const double radians = degrees * M_PI / 180;
    edit([radians](ElementEditor& editor) { editor.editSelection(Property::kAngle, radians); });
}

void CCDImageSubView::rotateSlider()
{
    // The snapped angle is used for both the edit and the text, so those two agree even where the
    // slider stands slightly beside them.
    const float degrees = snapAngle(float(m_ui->_rotateSlider->value()));
    rotateTo(degrees);
    // The slider stays under the pointer while it is dragged.
    showNumber(m_ui->_rotateEdit, degrees);
}

// Any finite number may be typed. It is wrapped before use, so the model, the field and the slider
// all get the same wrapped angle.
void CCDImageSubView::rotateEdit()
{
    const std::optional<double> typed =
        checkedNumber(m_ui->_rotateEdit->text(), {swTr("Rotation"), -std::numeric_limits<double>::max(),
                                                  std::numeric_limits<double>::max()});
    if (!typed)
        return;
    const double degrees = wrapAngle(*typed);
    rotateTo(degrees);
    showRotation(degrees);
}

// Sends the slider's scale along with the switch, so tiling starts with the scale the page shows.
void CCDImageSubView::tileImage()
{
    const bool on = m_ui->_tileCheckbox->isChecked();
    const float scale = tileScaleOfSlider(m_ui->_tileScaleSlider->value());
    // The canvas is used only after edit() reports success. It is told of a selection change
    // because tiling affects more than this box: updateWithView() enables the scale slider only
    // for a tiled picture.
    if (edit([on, scale](ElementEditor& editor) { editor.tileSelection(on, scale); }))
        docView()->selectionChanged();
}

// Changes the scale alone and leaves the tiling switch as it is. The scale is computed before the
// edit, from the position the slider has now.
void CCDImageSubView::tileScaleSlider()
{
    const float scale = tileScaleOfSlider(m_ui->_tileScaleSlider->value());
    edit([scale](ElementEditor& editor) { editor.editSelection(Property::kTileScale, scale); });
}

void CCDImageSubView::replaceImageCheckboxAction()
{
    const bool on = m_ui->_replaceImageCheckbox->isChecked();
    edit([on](ElementEditor& editor) { editor.editSelection(Property::kImageReplaceableFlag, on); });
}

} // namespace sw
