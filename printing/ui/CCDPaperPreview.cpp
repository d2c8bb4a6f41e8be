/*
 * Draws a paper format's sheet with its label outlines, scaled to fit the widget, and lets the
 * user pick a label by clicking. pictureSize fits the paper, and scale and sheetRect derive from
 * its whole-pixel result, so drawing and hit testing use the same geometry and the same labelPath.
 * Setting a format or picking a label updates the selected index and the remembered label type,
 * then showType passes the names to the controller. The format and the controller are held as
 * plain pointers and must outlive their use here.
 */
#include "printing/ui/CCDPaperPreview.h"

#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "printing/ui/CCDPaperSelectionController.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The label's outline in the picture: corner and size truncated to whole
// pixels, the corner then moved to the pixel's middle so that the half-pixel
// stroke stays sharp.
QPainterPath labelPath(const CCDLabelFormat& label, double k)
{
    // With k = 2.5 an x of 10.3 gives 25.75, truncated to 25 and moved to 25.5.
    const QRectF rect(std::trunc(k * label.x()) + 0.5, std::trunc(k * label.y()) + 0.5,
                      std::trunc(k * label.width()), std::trunc(k * label.height()));
    QPainterPath path = CCDLabelFormat::labelSurfacePathForRect(rect, label, k, 0);
    // With the odd-even rule an outline nested inside another counts as outside, both for the fill
    // and for contains() in labelIndexAt.
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

} // namespace

CCDPaperPreview::CCDPaperPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("_preview"));
    setMinimumSize(200, 240);
}

void CCDPaperPreview::setFormat(const CCDPaperFormat* format, CCDPaperSelectionController* controller)
{
    m_format = format;
    m_controller = controller;
    m_selectedLabelIndex = -1;
    // A format with labels starts at its first one and its type is remembered. A format without
    // labels is asked for the type remembered from before, and a null format leaves -1.
    if (format && format->labelCount() > 0) {
        m_selectedLabelIndex = 0;
        m_docType = format->labelAtIndex(0)->labelType();
    } else if (format) {
        m_selectedLabelIndex = format->labelIndexWithType(m_docType);
    }
    showType();
    update();
}

void CCDPaperPreview::setSelectable(bool selectable)
{
    m_selectable = selectable;
    update();
}

void CCDPaperPreview::selectLabelAtIndex(int index)
{
    // Besides the null check this protects the clamp, whose upper bound would otherwise be -1,
    // below its lower one.
    if (!m_format || m_format->labelCount() == 0)
        return;
    // With 4 labels an index of 7 becomes 3 and -2 becomes 0.
    m_selectedLabelIndex = std::clamp(index, 0, m_format->labelCount() - 1);
    m_docType = m_format->labelAtIndex(m_selectedLabelIndex)->labelType();
    showType();
    update();
}

// Without a format both texts say that nothing is selected; with a format but no selected label
// the type text is empty.
void CCDPaperPreview::showType()
{
    if (!m_controller)
        return;
    if (!m_format) {
        m_controller->setPaperNameTextFiled(swNotSelected());
        m_controller->setDesignTypeTextFiled(swNotSelected());
        return;
    }
    m_controller->setPaperNameTextFiled(m_format->idString());
    const CCDLabelFormat* label =
        m_selectedLabelIndex >= 0 ? m_format->labelAtIndex(m_selectedLabelIndex) : nullptr;
    m_controller->setDesignTypeTextFiled(
        label ? CCDDesignElementFormat::designElementUserName(label->labelType(), label->name()) : QString());
}

QSize CCDPaperPreview::pictureSize() const
{
    if (!m_format)
        return QSize();
    const QSizeF paper = CCDPaperFormat::paperSizeForPaperFormat(*m_format) / 72; // inches
    // Leaves 2 pixels free on each side of the sheet.
    const QSizeF area = QSizeF(size()) - QSizeF(4, 4);
    // Stops before the divisions below, which need positive sizes; the negated form also catches
    // sizes that are not numbers.
    if (!(paper.width() > 0 && paper.height() > 0) || !(area.width() > 0 && area.height() > 0))
        return QSize();
    // Pixels per inch: the paper fitted by its width or by its height.
    const double s = paper.width() / paper.height() > area.width() / area.height()
                         ? area.width() / paper.width()
                         : area.height() / paper.height();
    // A paper of 576 x 720 points is 8 x 10 inches. In a 204 x 244 widget the area is 200 x 240;
    // 0.8 is less than 0.833, so the height decides, s is 24 and the picture is 192 x 240.
    // Fractions are cut off.
    return QSize(int(paper.width() * s), int(paper.height() * s));
}

double CCDPaperPreview::scale() const
{
    const QSize picture = pictureSize();
    if (picture.isEmpty())
        return 0;
    // Pixels per point, taken from the truncated height so that the labels match the picture
    // really drawn: 240 / 720 is one third.
    return picture.height() / CCDPaperFormat::paperSizeForPaperFormat(*m_format).height();
}

QRectF CCDPaperPreview::sheetRect() const
{
    const QSize picture = pictureSize();
    if (picture.isEmpty())
        return QRectF();
    // Centred on whole pixels, so that clicks meet the picture as drawn.
    return QRectF(QPointF((width() - picture.width()) / 2, (height() - picture.height()) / 2), picture);
}

QImage CCDPaperPreview::picture() const
{
    const QSize size = pictureSize();
    if (size.isEmpty())
        return QImage();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    // The half-pixel inset puts the one-pixel frame exactly on the image's outermost pixels.
    painter.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    const double k = scale();
    for (int i = 0; i < m_format->labelCount(); ++i) {
        const QPainterPath path = labelPath(*m_format->labelAtIndex(i), k);
        // Stroked before the fill, which then covers the inner part of the line; a label also
        // paints over those before it.
        painter.strokePath(path, QPen(Qt::black, 0.5));
        const bool selected = m_selectable && i == m_selectedLabelIndex;
        painter.fillPath(path, selected ? palette().color(QPalette::Highlight) : QColor(Qt::white));
    }
    return image;
}

int CCDPaperPreview::labelIndexAt(const QPointF& point) const
{
    if (!m_format)
        return -1;
    const double k = scale();
    const QPointF inPicture = point - sheetRect().topLeft();
    int found = -1;
    // Runs through to the end because later labels are painted over earlier ones, so the last hit
    // is the one seen on top.
    for (int i = 0; i < m_format->labelCount(); ++i) {
        if (labelPath(*m_format->labelAtIndex(i), k).contains(inPicture))
            found = i; // the last one in label order wins
    }
    return found;
}

void CCDPaperPreview::paintEvent(QPaintEvent*)
{
    const QImage image = picture();
    if (image.isNull())
        return;
    QPainter painter(this);
    // Shown as made, pixel for pixel.
    painter.drawImage(sheetRect().topLeft(), image);
}

void CCDPaperPreview::mousePressEvent(QMouseEvent* event)
{
    if (!m_selectable)
        return QWidget::mousePressEvent(event);
    // There is nothing to pick without a format, but the type text is still reset.
    if (!m_format) {
        if (m_controller)
            m_controller->setDesignTypeTextFiled(swNotSelected());
        return;
    }
    const int index = labelIndexAt(event->position());
    // A click beside the labels selects the first one.
    selectLabelAtIndex(index < 0 ? 0 : index);
}

void CCDPaperPreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_selectable || !m_format)
        return QWidget::mouseDoubleClickEvent(event);
    // Qt sends the second press as a double click instead of a press, so the selection is made
    // here for the place now under the pointer.
    mousePressEvent(event);
    // An index of -1 remains possible for a format without labels, and then nothing is replaced.
    if (m_controller && m_selectedLabelIndex >= 0)
        m_controller->btnReplace();
}
