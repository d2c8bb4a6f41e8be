#include "platform/WindowFrame.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sw {

namespace {

// The part of a window that must stay on a screen to be dragged back: its title strip.
constexpr int kTitleStrip = 24;
constexpr int kMinimumVisibleWidth = 40;
// The desktop's bars take at most this share of a screen's side (1 / kBarsShare).
constexpr int kBarsShare = 8;

QRect bottomUp(const QRect& topDown, int desktopHeight)
{
    return QRect(topDown.x(), desktopHeight - (topDown.y() + topDown.height()), topDown.width(),
                 topDown.height());
}

// The screen a frame saved on `savedOn` (top-down) is placed on: that one where it is still there, else
// the primary one (the first). `screens` is not empty.
QRect placedOn(const QRect& savedOn, const QList<QRect>& screens)
{
    return screens.contains(savedOn) ? savedOn : screens.first();
}

} // namespace

std::optional<WindowFrame> WindowFrame::parse(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() != 8)
        return std::nullopt;
    int values[8];
    for (int i = 0; i < 8; ++i) {
        bool ok = false;
        const double value = fields[i].toDouble(&ok);
        if (!ok || !std::isfinite(value) || std::abs(value) > 1e6)
            return std::nullopt;
        values[i] = int(std::lround(value));
    }
    WindowFrame frame{QRect(values[0], values[1], values[2], values[3]),
                      QRect(values[4], values[5], values[6], values[7])};
    if (frame.window.width() <= 0 || frame.window.height() <= 0 || frame.screen.width() <= 0 ||
        frame.screen.height() <= 0)
        return std::nullopt;
    return frame;
}

QString WindowFrame::toString() const
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 ")
        .arg(window.x())
        .arg(window.y())
        .arg(window.width())
        .arg(window.height())
        .arg(screen.x())
        .arg(screen.y())
        .arg(screen.width())
        .arg(screen.height());
}

WindowFrame WindowFrame::fromGeometry(const QRect& window, const QRect& screen, int desktopHeight)
{
    return {bottomUp(window, desktopHeight), bottomUp(screen, desktopHeight)};
}

QRect WindowFrame::placement(const QList<QRect>& screens, int desktopHeight) const
{
    if (screens.isEmpty())
        return {};
    // The offset from the top left of the screen the frame was saved on.
    const int fromLeft = window.x() - screen.x();
    const int fromTop = (screen.y() + screen.height()) - (window.y() + window.height());
    const QRect savedOn = bottomUp(screen, desktopHeight); // top-down again
    const QRect target = placedOn(savedOn, screens);
    QRect placed(target.x() + fromLeft, target.y() + fromTop, window.width(), window.height());
    if (savedOn.width() > target.width() || savedOn.height() > target.height()) {
        // Saved on a larger screen: fitted whole onto this one, as near the edges it stood nearest
        // (a panel by the right edge stays by it, clear of the window at its left).
        const int fromRight = savedOn.width() - (fromLeft + window.width());
        const int fromBottom = savedOn.height() - (fromTop + window.height());
        // Too large for this screen, it shrinks as the screen did, leaving room for the panels
        // beside it as there was.
        if (window.width() > target.width() || window.height() > target.height())
            placed.setSize(
                QSize(window.width() * std::min(target.width(), savedOn.width()) / savedOn.width(),
                      window.height() * std::min(target.height(), savedOn.height()) / savedOn.height())
                    .boundedTo(target.size()));
        if (savedOn.width() > target.width() && fromRight < fromLeft)
            placed.moveLeft(target.x() + target.width() - fromRight - placed.width());
        if (savedOn.height() > target.height() && fromBottom < fromTop)
            placed.moveTop(target.y() + target.height() - fromBottom - placed.height());
        placed.moveLeft(std::clamp(placed.x(), target.left(), target.right() + 1 - placed.width()));
        placed.moveTop(std::clamp(placed.y(), target.top(), target.bottom() + 1 - placed.height()));
        return placed;
    }

    const QRect strip(placed.x(), placed.y(), placed.width(), std::min(kTitleStrip, placed.height()));
    for (const QRect& candidate : screens) {
        const QRect shown = candidate.intersected(strip);
        if (shown.width() >= std::min(kMinimumVisibleWidth, placed.width()) && shown.height() > 0)
            return placed;
    }
    // Off every screen: onto the target, shrunk to fit.
    placed.setSize(placed.size().boundedTo(target.size()));
    placed.moveLeft(std::clamp(placed.x(), target.left(), target.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.y(), target.top(), target.bottom() + 1 - placed.height()));
    return placed;
}

bool WindowFrame::savedOnAnotherSize(const QList<QRect>& screens, int desktopHeight) const
{
    if (screens.isEmpty())
        return false;
    const QSize target = placedOn(bottomUp(screen, desktopHeight), screens).size();
    const auto differs = [](int saved, int now) { return std::abs(saved - now) * kBarsShare > now; };
    return differs(screen.width(), target.width()) || differs(screen.height(), target.height());
}

} // namespace sw
