/*
 * Shows one paper sheet on which the user drags a label to set a printer shift, and prints the
 * same sheet. Screen and print both go through drawSheet, which works in points; paintEvent scales
 * the painter and the mouse handlers divide by the same m_viewZoom. A drag stores its shift only
 * in the host, and the next paint reads it back from there. The design picture is cached at its
 * own factor, m_zoom, which is kept apart from the view's zoom. A null m_componentsImage means the
 * picture must be built again before it is drawn.
 */
#include "printing/ui/CCDCalibrationView.h"

#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/Resources.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureWork.h"
#include "printing/PrinterCalibration.h"
#include "printing/ui/PaperPrintOperation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kOpenHand = 8;
constexpr int kClosedHand = 9;
constexpr double kLargestPictureFactor = 4.0;
constexpr double kPrintPictureFactor = 2.0;

// Returns null, with a log line, when the file is not found or cannot be loaded; drawing then
// leaves that scale out.
std::shared_ptr<sw::Image> loadScale(const QString& name)
{
    const QString file = name + QStringLiteral(".pdf");
    const QString path = sw::Resources::path(QStringLiteral("Images/") + file);
    auto image = path.isEmpty() ? nullptr : sw::Image::fromFile(path);
    if (!image)
        SW_LOG() << QStringLiteral("%1 not found").arg(file);
    return image;
}

} // namespace

CCDCalibrationView::CCDCalibrationView(Host* host, const Subject& subject, sw::PrintInfo* printInfo,
                                       QWidget* parent)
    : QWidget(parent), m_host(host),
      m_paperFormat(subject.format ? std::make_unique<CCDPaperFormat>(*subject.format) : nullptr),
      m_document(subject.document), m_designElement(subject.element), m_printInfo(printInfo),
      m_labelIndex(subject.labelIndex)
{
    setCursor(CAEnvironment::cursorFromType(kOpenHand));
    // Qt no longer clears the background before a paint; the white fill in drawSheet takes that
    // place.
    setAttribute(Qt::WA_OpaquePaintEvent);
    createComponentsImage();
    createShkalaImages();
    // The factor already starts at 1, so this call rebuilds no picture; it gives the widget its
    // fixed size.
    setZoom(1.0);
    // The label's image draws pictures from outside as they are at hand: made again as they come.
    sw::NotificationCenter::defaultCenter().addObserver(this,
                                                        QString::fromLatin1(sw::PictureWork::kPictureArrived),
                                                        nullptr, [this](const sw::Notification&) {
                                                            // Only the cache is dropped here. The next draw
                                                            // rebuilds it, so several arrivals before one paint
                                                            // cost a single rebuild.
                                                            m_componentsImage = QImage();
                                                            update();
                                                        });
}

CCDCalibrationView::~CCDCalibrationView() = default;

QSizeF CCDCalibrationView::paperSize() const
{
    return m_printInfo->paperSize;
}

const CCDLabelFormat* CCDCalibrationView::calibratedLabel() const
{
    if (!m_paperFormat || m_labelIndex < 0 || m_labelIndex >= m_paperFormat->labelCount())
        return nullptr;
    return m_paperFormat->labelAtIndex(m_labelIndex);
}

CFTCDDocument* CCDCalibrationView::designElement() const
{
    // The element belongs to its document: once either is gone it is never drawn.
    if (!m_designElement || !m_document)
        return nullptr;
    // The stored element pointer is only compared with the document's own elements and not
    // followed, so it may already be stale at this point. Callers must go through this method
    // instead of using m_designElement directly.
    for (unsigned i = 0; i < m_document->designElementsCount(); ++i)
        if (m_document->designByIndex(i) == m_designElement)
            return m_designElement;
    return nullptr;
}

void CCDCalibrationView::setZoom(double z)
{
    // The extra 1 leaves room to zoom further before the next rebuild: z = 1.5 over a factor of 1
    // builds at 2.5, and zooms up to 2.5 then reuse that picture. At z = 3.5 the sum 4.5 is cut to
    // 4. Zooming out keeps the larger picture.
    if (z > m_zoom) {
        m_zoom = std::min(z + 1, kLargestPictureFactor);
        createComponentsImage();
    }
    m_viewZoom = z;
    const QSizeF page = paperSize() * z;
    // Rounding up keeps the last fraction of the page inside the widget: 595.2 points at zoom 1.5
    // are 892.8, so the widget is 893 wide.
    setFixedSize(int(std::ceil(page.width())), int(std::ceil(page.height())));
    update();
}

void CCDCalibrationView::createComponentsImage()
{
    // Cleared first, so that each early return below leaves no picture of an earlier state behind.
    m_componentsImage = QImage();
    const CCDLabelFormat* label = calibratedLabel();
    CFTCDDocument* element = designElement();
    if (!label || !element)
        return;
    const double w = label->width(), h = label->height();
    // With 72 points to the inch, this asks for m_zoom pixels a point: 180 at factor 2.5.
    const QImage rendering = CCDDocument::createImageWithftDocument(element, int(std::lround(72 * m_zoom)),
                                                                    false, CCDDocument::PicturesAs::AtHand);
    if (rendering.isNull() || w <= 0 || h <= 0)
        return;
    QImage picture(QSize(int(std::ceil(w * m_zoom)), int(std::ceil(h * m_zoom))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on the painter takes label points, and the scale turns them into the picture's
    // pixels.
    painter.scale(m_zoom, m_zoom);
    QPainterPath outline = label->labelSurfacePathForRect(QRectF(0, 0, w, h), 0);
    // With the odd-even rule a contour inside the outer one stays out of the clip, whichever way
    // it was drawn.
    outline.setFillRule(Qt::OddEvenFill);
    painter.setClipPath(outline);
    // True when one of the two is taller than wide and the other is not. An element 200 wide and
    // 300 high on a label 300 wide and 200 high gives true against false, so it is turned.
    const bool turned = (element->getHeight() > element->getWidth()) != (h > w);
    if (turned) {
        // After these two steps a point (x, y) lands at (y, h - x). The h by w rectangle therefore
        // covers the label exactly, with its origin at the bottom left corner.
        painter.translate(0, h);
        painter.rotate(-90);
        painter.drawImage(QRectF(0, 0, h, w), rendering);
    } else {
        painter.drawImage(QRectF(0, 0, w, h), rendering);
    }
    // Painting ends before the image is stored, since QImage makes a deep copy of an image that is
    // still being painted on.
    painter.end();
    m_componentsImage = picture;
}

void CCDCalibrationView::createShkalaImages()
{
    m_imageShkalaHor = loadScale(QStringLiteral("shkala_horiz"));
    m_imageShkalaVert = loadScale(QStringLiteral("shkala_vert"));
}

void CCDCalibrationView::drawTopImageAtPoint(QPainter& painter, const QPointF& shift)
{
    const CCDLabelFormat* label = calibratedLabel();
    if (!label)
        return;
    const double w = label->width(), h = label->height();
    painter.save();
    painter.translate(shift);
    painter.translate(label->x(), label->y());
    if (designElement()) {
        // Catches up after an arriving picture has emptied the cache.
        if (m_componentsImage.isNull())
            createComponentsImage();
        painter.setOpacity(0.5);
        // The picture is whole pixels; its drawing covers exactly w x h at the factor.
        painter.drawImage(QRectF(0, 0, w, h), m_componentsImage, QRectF(0, 0, w * m_zoom, h * m_zoom));
        // Only the design picture is translucent; the outline and the scales are drawn at full
        // strength.
        painter.setOpacity(1);
    }
    QPen dashed(Qt::gray, 0.5);
    // Qt counts dashes in pen widths, so dividing by the width of 0.5 gives 10 and 4 widths:
    // dashes of 5 points with gaps of 2.
    dashed.setDashPattern({5 / 0.5, 2 / 0.5});
    dashed.setDashOffset(0);
    painter.strokePath(label->labelSurfacePathForRect(QRectF(0, 0, w, h), 0), dashed);
    if (!m_imageShkalaHor || !m_imageShkalaVert)
        createShkalaImages();
    // The horizontal scale centred on the right edge, the vertical one on the top edge.
    if (m_imageShkalaHor) {
        // The scale keeps its own size whatever the label's. On a label of 340 by 340, a scale of
        // 40 by 100 starts at (320, 120).
        const QSizeF size = m_imageShkalaHor->size();
        m_imageShkalaHor->draw(painter,
                               QRectF(QPointF(w - size.width() / 2, h / 2 - size.height() / 2), size));
    }
    if (m_imageShkalaVert) {
        const QSizeF size = m_imageShkalaVert->size();
        m_imageShkalaVert->draw(painter, QRectF(QPointF(w / 2 - size.width() / 2, -size.height() / 2), size));
    }
    painter.restore();
}

void CCDCalibrationView::drawSheet(QPainter& painter, bool toScreen)
{
    const QRectF bounds(QPointF(0, 0), paperSize());
    painter.fillRect(bounds, Qt::white);
    QPointF shift;
    if (toScreen) {
        // A pen of width 0 is cosmetic in Qt: the frame stays one pixel wide at any zoom.
        painter.setPen(QPen(Qt::black, 0));
        painter.drawRect(bounds);
        shift = PrinterCalibration::screenOffset(m_host ? m_host->topImagePosition() : QPointF());
    }
    drawTopImageAtPoint(painter, shift);
    if (!toScreen || !m_paperFormat)
        return;
    // Drawn last, so the nominal outlines stay visible over the shifted label.
    for (const auto& label : m_paperFormat->labelArray()) {
        painter.save();
        painter.translate(label->x(), label->y());
        painter.strokePath(label->labelSurfacePathForRect(QRectF(0, 0, label->width(), label->height()), 0),
                           QPen(Qt::black, 0.5));
        painter.restore();
    }
}

PaperPrintResult CCDCalibrationView::print(const QString& pdfPath, bool showPrintPanel)
{
    // The raised factor stays after printing, so a later setZoom up to 2 needs no rebuild.
    if (m_zoom < kPrintPictureFactor) {
        m_zoom = kPrintPictureFactor;
        createComponentsImage();
    }
    m_printInfo->setFullPage();
    return PaperPrintOperation::runDrawing(
        *m_printInfo, [this](QPainter& painter) { drawSheet(painter, false); }, pdfPath, showPrintPanel,
        window());
}

void CCDCalibrationView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(m_viewZoom, m_viewZoom);
    drawSheet(painter, true);
}

void CCDCalibrationView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    // Kept in sheet points, the unit of the shift: at zoom 2 a move of 10 widget units is 5
    // points.
    m_lastPoint = event->position() / m_viewZoom;
    setCursor(CAEnvironment::cursorFromType(kClosedHand));
}

void CCDCalibrationView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !m_host)
        return;
    const QPointF point = event->position() / m_viewZoom;
    m_host->setTopImagePosition(PrinterCalibration::dragged(m_host->topImagePosition(), point - m_lastPoint));
    // The host's shift already contains this step. Without moving the reference point on, the next
    // event would add the same distance again.
    m_lastPoint = point;
    update();
}

void CCDCalibrationView::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
    setCursor(CAEnvironment::cursorFromType(kOpenHand));
}
