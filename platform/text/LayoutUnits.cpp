#include "platform/text/LayoutUnits.h"

#include "platform/text/Font.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

namespace sw {

namespace {

qreal& overriddenDpi()
{
    static qreal dpi = 0;
    return dpi;
}

qreal readDpi()
{
    // Qt converts at a whole DPI; a 72-point font comes out exactly that many
    // pixels high, which is the conversion itself rather than a screen figure
    // that Qt may round or scale.
    QFont probe;
    probe.setPointSizeF(72);
    const int pixels = QFontInfo(probe).pixelSize();
    if (pixels > 0)
        return pixels;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchY());
    return 96;
}

} // namespace

qreal LayoutUnits::logicalDpi()
{
    if (overriddenDpi() > 0)
        return overriddenDpi();
    static const qreal dpi = readDpi();
    return dpi;
}

void LayoutUnits::setLogicalDpi(qreal dpi)
{
    overriddenDpi() = dpi > 0 ? dpi : 0;
}

qreal LayoutUnits::layoutPointSize(qreal points)
{
    return points * 72.0 / logicalDpi();
}

QFont LayoutUnits::layoutFont(const QFont& font, qreal points)
{
    QFont result(font);
    result.setPointSizeF(layoutPointSize(points > 0 ? points : 12.0));
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setStyleStrategy(QFont::StyleStrategy(result.styleStrategy() | QFont::PreferOutline));
    return result;
}

QFont LayoutUnits::layoutFont(const Font& font)
{
    const Font& used = font.isValid() ? font : defaultFont();
    return layoutFont(used.toQFont(), used.pointSize());
}

const Font& LayoutUnits::defaultFont()
{
    static const Font font(QStringLiteral("Helvetica"), 12.0);
    return font;
}

Font LayoutUnits::shownFont(const QVariant& fontAttribute)
{
    const Font font = fontAttribute.value<Font>();
    return font.isValid() ? font : defaultFont();
}

} // namespace sw
