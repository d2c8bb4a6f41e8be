/*
 * Keeps a print shift per printer and converts pointer drags and screen positions to and from its
 * units. All pairs share one dictionary in the user defaults, so save reads the whole of it,
 * changes two entries and writes it back. dragged and screenOffset only calculate; a dragged pair
 * lasts only if it is passed to save.
 */
#include "printing/PrinterCalibration.h"

#include "platform/Defaults.h"

#include <QVariantMap>

#include <cmath>

const QString PrinterCalibration::kDefaultsKey = QStringLiteral("FTCalibrationDictionary");

namespace {

QString xKey(bool direct)
{
    return direct ? QStringLiteral("xd") : QStringLiteral("x");
}

QString yKey(bool direct)
{
    return direct ? QStringLiteral("yd") : QStringLiteral("y");
}

double finiteFloat(const QVariant& value)
{
    const float number = value.toFloat();
    return std::isfinite(number) ? number : 0.0;
}

// The rounded number of steps a movement makes.
double dragSteps(double movement)
{
    const double size = std::abs(movement);
    // Movements of 3, 5 and 24 make 1, 1 and 2 steps, and 0.4 makes none; small drags thus still
    // move the label.
    return std::round((size > 0.5 && size < 5.0) ? std::copysign(1.0, movement) : movement / 10.0);
}

} // namespace

QPointF PrinterCalibration::load(const QString& printer, bool directPrinting)
{
    const QVariantMap entry = sw::Defaults::standard().dictionaryForKey(kDefaultsKey).value(printer).toMap();
    if (!entry.contains(xKey(directPrinting)))
        return {};
    return {finiteFloat(entry.value(xKey(directPrinting))), finiteFloat(entry.value(yKey(directPrinting)))};
}

bool PrinterCalibration::save(const QString& printer, bool directPrinting, const QPointF& pair)
{
    if (printer.isEmpty())
        return false;
    sw::Defaults& defaults = sw::Defaults::standard();
    QVariantMap all = defaults.dictionaryForKey(kDefaultsKey);
    QVariantMap entry = all.value(printer).toMap();
    entry.insert(xKey(directPrinting), double(float(pair.x())));
    entry.insert(yKey(directPrinting), double(float(pair.y())));
    all.insert(printer, entry);
    return defaults.setObject(all, kDefaultsKey);
}

QPointF PrinterCalibration::dragged(const QPointF& pair, const QPointF& movement)
{
    return {pair.x() - kDragStep * dragSteps(movement.x()), pair.y() + kDragStep * dragSteps(movement.y())};
}

QPointF PrinterCalibration::screenOffset(const QPointF& pair)
{
    // The minus matches the one in dragged, so a drag to the right also moves the drawn label
    // right, about 0.71 points a step.
    return {float(pair.x() * -kPointsPerUnit), float(pair.y() * kPointsPerUnit)};
}
