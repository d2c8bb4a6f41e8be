#pragma once
// A printer's stored print shift, the pair the calibration dialog edits: one
// unit is 2.85 points (about a millimetre). "FTCalibrationDictionary" holds per
// printer name "x"/"y" for paper and label sheets and "xd"/"yd" for
// direct-to-disc formats; this is its one writer. Anything missing or not a
// finite number reads as 0.

#include <QPointF>
#include <QString>

class PrinterCalibration
{
public:
    static constexpr double kPointsPerUnit = 2.85;
    static constexpr double kDragStep = 0.25;

    // The stored pair of the printer, (0, 0) when none.
    static QPointF load(const QString& printer, bool directPrinting);
    // Writes the pair as single-precision numbers, keeping the printer's other
    // pair and every other printer; nothing (false) for an empty name.
    static bool save(const QString& printer, bool directPrinting, const QPointF& pair);

    // The pair after one drag event that moved the pointer by movement (view
    // units, y growing downwards): per axis a step of ±1 for a movement
    // between 0.5 and 5 points exclusive, else a tenth of it, rounded half away
    // from zero; a step right lowers x by 0.25, a step down raises y by 0.25.
    static QPointF dragged(const QPointF& pair, const QPointF& movement);
    // Where the calibrated label is drawn on screen, in points from its
    // nominal place (y growing downwards): positive x moves it left, positive
    // y down.
    static QPointF screenOffset(const QPointF& pair);

    static const QString kDefaultsKey; // "FTCalibrationDictionary"
};
