/*
 * Runs the crop editor as a modal dialog and hands back the chosen rectangle, or passes the whole
 * job to the plug-in when one is installed. startEditor loads the window once, clears the view's
 * old selection, fits the picture, and blocks until a button or closing the window ends the run.
 * The result stays in the hidden window's view, so callers read getSelectedRect after startEditor
 * returns true and before the next run. The view's scale is the true zoom; the slider is a rounded
 * copy of it, kept in step both ways.
 */
#include "inspector/CCImageEditorController.h"

#include "foundation/CAEnvironment.h"
#include "foundation/ITintwell.h"
#include "inspector/CCImageEditorView.h"
#include "platform/Strings.h"
#include "platform/picture/Image.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/SharedObject.h"
#include "platform/ui/WindowFrames.h"
#include "ui_ImageEditor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString kFrameName = QStringLiteral("ImageEditor");
constexpr double kSliderStep = 8;
// The fitted picture fills at most this share of the content area, which leaves a margin around
// it.
constexpr double kFitShare = 0.8;

} // namespace

CCImageEditorController& CCImageEditorController::sharedImageEditor()
{
    return sw::SharedObject<CCImageEditorController>::get([] { return new CCImageEditorController; });
}

void CCImageEditorController::resetShared()
{
    sw::SharedObject<CCImageEditorController>::reset();
}

CCImageEditorController::CCImageEditorController() = default;

CCImageEditorController::~CCImageEditorController()
{
    // The window's children are taken down first, and tell the filter as they go.
    if (m_ui)
        m_ui->_scrollView->viewport()->removeEventFilter(this);
    // The Ui object only points at widgets the window owns, so it may outlive them until the
    // members are destroyed.
    m_window.reset();
}

ITintwell* CCImageEditorController::plugIn()
{
    return CAEnvironment::sharedTWFInstance();
}

QDialog* CCImageEditorController::window() const
{
    return m_window.get();
}

void CCImageEditorController::loadWindow()
{
    m_window = std::make_unique<QDialog>();
    m_ui = std::make_unique<Ui::ImageEditor>();
    m_ui->setupUi(m_window.get());
    m_pictureView = new CCImageEditorView;
    m_pictureView->setEditorController(this);
    // The scroll area takes ownership, so m_pictureView is a plain pointer that dies with the
    // window.
    m_ui->_scrollView->setWidget(m_pictureView);
    m_ui->_scrollView->viewport()->installEventFilter(this);
    connect(m_ui->_scaleSlider, &QSlider::valueChanged, this, [this] {
        if (!m_settingSlider)
            onScaleSlider();
    });
    connect(m_ui->_zoomIn, &QToolButton::clicked, this, [this] { zoomIn(); });
    connect(m_ui->_zoomOut, &QToolButton::clicked, this, [this] { zoomOut(); });
    for (QPushButton* button : {m_ui->_setButton, m_ui->_cancelButton})
        connect(button, &QPushButton::clicked, this, [this, button] { onCloseEditor(button); });
    // Closing the window cancels.
    connect(m_window.get(), &QDialog::rejected, this, [this] { m_window->hide(); });
    sw::WindowFrames::setAutosaveName(m_window.get(), kFrameName);
}

bool CCImageEditorController::startEditor(const std::shared_ptr<sw::Image>& picture, bool useSelection,
                                          const QRectF& rect, const QSizeF& sourceSize)
{
    // Its size lays the editor out: a picture from outside still being read is waited for, by name.
    if (picture && !picture->waitForLook(swTr("Reading the picture")))
        return false;
    // Nothing of the built-in window is made or changed on this path. Without a picture the
    // plug-in gets a null image.
    if (ITintwell* tintwell = plugIn()) {
        // The plug-in filters pixels: a vector picture goes at its size in points.
        QImage pixels;
        if (picture)
            pixels = picture->isBitmap()
                         ? picture->bitmap()
                         : picture->drawnFor(picture->size().toSize(), swTr("Drawing the picture"));
        return tintwell->TWFShowDialog(pixels, useSelection, rect, sourceSize);
    }
    if (!m_window)
        loadWindow();
    // The scroll area takes its size from the window's before the fit is computed.
    m_window->ensurePolished();
    m_window->layout()->activate();
    m_picture = picture;
    m_pictureView->setPicture(picture);
    // Drops the selection left by the previous run before the new picture is laid out.
    m_pictureView->setTouched(false);
    m_pictureView->updateSize();

    const QSizeF content = m_pictureView->contentSize();
    const QSizeF size = m_pictureView->pictureSize();
    if (!size.isEmpty()) {
        // The tighter direction decides: content 600 by 400 and a picture of 1000 by 500 give 0.48
        // and 0.64, so the scale is 0.48.
        const double fit = std::min(content.width() / size.width() * kFitShare,
                                    content.height() / size.height() * kFitShare);
        m_pictureView->setScaleFactor(fit);
        // Read back from the view, since setScaleFactor may have clamped the fitted value.
        setSliderValue(sliderValueForScale(m_pictureView->getScaleFactor()));
    }
    if (useSelection)
        m_pictureView->setSelection(rect);
    const int code = sw::DialogRunner::runModal(m_window.get(), kFrameName);
    m_window->hide();
    return code == 1;
}

QRectF CCImageEditorController::getSelectedRect() const
{
    if (ITintwell* tintwell = plugIn())
        return tintwell->TWFSelectionRect();
    // Before the built-in window is first loaded there is no view, and the rectangle is null.
    return m_pictureView ? m_pictureView->getSelection() : QRectF();
}

bool CCImageEditorController::isSelected() const
{
    if (ITintwell* tintwell = plugIn())
        return tintwell->TWFIsSelected();
    return m_pictureView && m_pictureView->isSelected();
}

QImage CCImageEditorController::outputImage() const
{
    if (ITintwell* tintwell = plugIn())
        return tintwell->TWFOutputImage();
    return QImage();
}

void CCImageEditorController::setSelectedRect(const QRectF& rect)
{
    if (m_pictureView)
        m_pictureView->setSelection(rect);
}

void CCImageEditorController::selectionDidChange(CCImageEditorView*)
{
    // No control depends on the selection.
}

void CCImageEditorController::scrollWheelDidChange(CCImageEditorView* view)
{
    setSliderValue(sliderValueForScale(view->getScaleFactor()));
}

// ---- zoom

double CCImageEditorController::scaleForSliderValue(double value)
{
    // Zooming in and out mirror each other: 8 gives 2, -8 gives 0.5, and 0 gives 1.
    return value > 0 ? 1 + value / kSliderStep : 1 / (1 + std::abs(value) / kSliderStep);
}

double CCImageEditorController::sliderValueForScale(double scale)
{
    // The exact inverse of scaleForSliderValue: 0.5 gives -(2 - 1) * 8 = -8.
    return scale >= 1 ? (scale - 1) * kSliderStep : -(1 / scale - 1) * kSliderStep;
}

void CCImageEditorController::setSliderValue(double value)
{
    // Keeps valueChanged from feeding the rounded value back to the view. A fitted scale of 0.3
    // shows as -19, which would otherwise change the scale to about 0.296.
    m_settingSlider = true;
    m_ui->_scaleSlider->setValue(int(std::lround(value)));
    m_settingSlider = false;
}

void CCImageEditorController::onScaleSlider()
{
    m_pictureView->setScaleFactor(scaleForSliderValue(m_ui->_scaleSlider->value()));
}

void CCImageEditorController::zoomIn()
{
    setSliderValue(m_ui->_scaleSlider->value() + kSliderStep);
    // The guarded setter does not reach the view, so the scale is applied here, from the value the
    // slider accepted within its range.
    onScaleSlider();
}

void CCImageEditorController::zoomOut()
{
    setSliderValue(m_ui->_scaleSlider->value() - kSliderStep);
    onScaleSlider();
}

void CCImageEditorController::onCloseEditor(QObject* sender)
{
    // A null sender counts as Cancel.
    const int code = sender && sender->property("tag").toInt() != 0 ? 1 : 0;
    sw::DialogRunner::stopModal(m_window.get(), code);
    m_window->hide();
}

bool CCImageEditorController::eventFilter(QObject* watched, QEvent* event)
{
    // A resized window keeps the scale, with the view filling the new area.
    if (m_ui && watched == m_ui->_scrollView->viewport() && event->type() == QEvent::Resize)
        m_pictureView->setScaleFactor(m_pictureView->getScaleFactor());
    // The base class returns false, so the viewport still handles its own resize.
    return QObject::eventFilter(watched, event);
}
