/*
 * Paints the layer switch as two pills and turns a press into a choice of layer. Painting reads
 * one flag, which a press or setEditBackground() writes. Only a press that changes the flag sends
 * the action; setEditBackground() just repaints, so a caller can bring the switch up to date
 * without an action coming back.
 */
#include "app/CCDTabButton.h"

#include "platform/Strings.h"
#include "platform/ui/ActionRouter.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
// The zones of a click: the left pill up to half the width less 10, the right one up to 26 from the end.
constexpr int kLeftMargin = 8;
constexpr int kRightMargin = 26;
constexpr int kGap = 2;

QString foregroundTitle()
{
    return swTr("Foreground");
}

QString backgroundTitle()
{
    return swTr("Background");
}
} // namespace

CCDTabButton::CCDTabButton(QWidget* parent) : QWidget(parent)
{
    setProperty("tag", kViewTag);
    QFont small = font();
    // A font sized in pixels reports a point size of -1, which ends up at 7 here.
    small.setPointSizeF(std::max(7.0, small.pointSizeF() - 1));
    setFont(small);
    setToolTip(swTr("Edit the foreground or the background layer"));
    setAccessibleName(swTr("Layer"));
    // Must follow setFont(), because sizeHint() measures the titles in the widget's current font.
    setFixedSize(sizeHint());
}

QSize CCDTabButton::sizeHint() const
{
    // Each pill holds its layer's name; the two halves of the switch are equal.
    const QFontMetrics metrics(font());
    const int title =
        std::max(metrics.horizontalAdvance(foregroundTitle()), metrics.horizontalAdvance(backgroundTitle())) +
        10;
    // Each pill is half the width less 18: a title of 70 gives 176, and both pills come out 70
    // wide.
    const int width = std::max(100, 2 * (title + 18));
    return QSize(width, std::max(15, metrics.height() + 2));
}

void CCDTabButton::setEditBackground(bool background)
{
    m_foreground = !background;
    update();
}

void CCDTabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(0x9a, 0xa0, 0xa8));
    painter.setBrush(QColor(0xf4, 0xf5, 0xf7));
    painter.drawRect(frame);

    const double split = 0.5 * width() - 10;
    const QRectF pills[] = {QRectF(kLeftMargin, 2, split - kLeftMargin, height() - 4),
                            QRectF(split + kGap, 2, width() - kRightMargin - split - kGap, height() - 4)};
    const QString titles[] = {foregroundTitle(), backgroundTitle()};
    const QColor chosen = palette().color(QPalette::Highlight);
    for (int i = 0; i < 2; ++i) {
        const bool on = (i == 0) == m_foreground;
        painter.setPen(Qt::NoPen);
        painter.setBrush(on ? chosen : QColor(0xe4, 0xe7, 0xeb));
        painter.drawRoundedRect(pills[i], 2, 2);
        painter.setPen(on ? palette().color(QPalette::HighlightedText) : QColor(0x40, 0x44, 0x48));
        painter.drawText(
            pills[i], Qt::AlignCenter,
            painter.fontMetrics().elidedText(titles[i], Qt::ElideRight, int(pills[i].width()) - 2));
    }
}

void CCDTabButton::mousePressEvent(QMouseEvent* event)
{
    const double x = event->position().x();
    // At width 176, presses between 7 and 78 mean foreground and those from 78 up to 150
    // background; the margins choose nothing.
    if (x > 7 && x < width() - kRightMargin) {
        const bool foreground = x < 0.5 * width() - 10;
        if (foreground != m_foreground) {
            // Set before sending, so a receiver that asks the sender for editBackground() gets the
            // new layer.
            m_foreground = foreground;
            sw::ActionRouter::sendAction(QStringLiteral("editBackButton:"), nullptr, this);
        }
    }
    update();
}
