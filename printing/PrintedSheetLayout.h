#pragma once
// The geometry of a printed sheet, apart from any view: which element goes on
// which label position, how much bleed the labels get, how elements stack on
// plain paper, where a picture lands inside its label, the LightScribe clip
// ring, the cut lines and the printer's calibration shift. All in points, y
// growing downwards.

#include "kernel/catalogues/CCDLabelFormat.h"

#include <QLineF>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <array>
#include <vector>

class CCDPaperFormat;

class PrintedSheetLayout
{
public:
    // 5 mm and the gaps of the plain-paper stack.
    static constexpr double kPlainPaperBleed = 14.173228;
    static constexpr double kStackMargin = 14.173228;   // 5 mm
    static constexpr double kStackGap = 56.692913;      // 20 mm
    static constexpr double kCutLineOffset = 5.6692915; // 2 mm
    static constexpr double kCutLineLength = 20.0;

    // ---- fit test
    // The size lies within the page.
    static bool fitsUpright(const QSizeF& size, const QSizeF& page);
    // Does not fit upright but fits turned by a quarter.
    static bool needsTurn(const QSizeF& size, const QSizeF& page);
    // The height a label takes in the stack: its width when it is turned.
    static double stackHeight(const QSizeF& size, const QSizeF& page);

    // ---- bleed
    // Half the smallest gap between positions, at most 2.5; 0 for no format
    // or a disc tray.
    static double computedBleed(const CCDPaperFormat* format);
    // The bleed in force: the user's when set, else the computed one
    // (plain paper: 5 mm).
    static double bleedInForce(bool custom, double customBleed, const CCDPaperFormat* format,
                               bool plainPaper);

    // ---- automatic assignment
    // LightScribe and Labelflash types (22 to 25) stand in for each other.
    static bool typesMatch(int labelType, int elementType);
    // For each position the first matching element not placed on an earlier
    // position; -1 when none.
    static std::vector<int> assignElements(const std::vector<int>& labelTypes,
                                           const std::vector<int>& elementTypes);

    // ---- plain paper
    // Whether the stack still fits with the element added (replaceIndex -1) or
    // put in place of position replaceIndex; the same test stacking makes, so
    // an accepted element is always stacked.
    static bool canStack(const QSizeF& page, const std::vector<CCDLabelFormat>& labels, const QSizeF& element,
                         int replaceIndex);
    // Centres the labels down the page 20 mm apart, turning those that need
    // it; false (nothing moved) when they do not fit.
    static bool stack(const QSizeF& page, std::vector<CCDLabelFormat>& labels);

    // ---- drawing geometry
    // Where a picture of imageSize is drawn in a label of labelSize (label
    // coordinates), grown by the bleed on every side, never enlarged.
    static QRectF imageRectForImage(const QSizeF& imageSize, const QSizeF& labelSize, double bleed);
    // The even-odd ring a LightScribe label is burnt through, centred in the label.
    static QPainterPath lightScribeClipRing(int labelType, const QSizeF& labelSize);
    // Eight 20-point strokes, two per corner, starting 2 mm outside the label.
    static std::array<QLineF, 8> cutLines(const QSizeF& labelSize);
    // The element turned onto a plain-paper position: element point (x, y)
    // lands at page point (y + label x, label y + label height - x).
    static QTransform plainPaperTurn(const CCDLabelFormat& label);
    // The printer's calibration shift for the page.
    static QTransform printTransform(const QString& printerName, bool directToDisc);
};
