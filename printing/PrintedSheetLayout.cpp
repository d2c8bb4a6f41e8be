#include "printing/PrintedSheetLayout.h"

#include "foundation/CAEnvironment.h"
#include "kernel/catalogues/CCDPaperFormat.h"

#include <algorithm>

namespace {

constexpr double kMaxComputedGap = 5.0;

bool isDiscDriveType(int type)
{
    return type >= 22 && type <= 25;
}

QSizeF sizeOf(const CCDLabelFormat& label)
{
    return QSizeF(label.width(), label.height());
}

} // namespace

// ---- fit test

bool PrintedSheetLayout::fitsUpright(const QSizeF& size, const QSizeF& page)
{
    return !(size.width() / page.width() > 1) && !(size.height() / page.height() > 1);
}

bool PrintedSheetLayout::needsTurn(const QSizeF& size, const QSizeF& page)
{
    return !fitsUpright(size, page) && fitsUpright(size.transposed(), page);
}

double PrintedSheetLayout::stackHeight(const QSizeF& size, const QSizeF& page)
{
    return needsTurn(size, page) ? size.width() : size.height();
}

// ---- bleed

double PrintedSheetLayout::computedBleed(const CCDPaperFormat* format)
{
    if (!format || format->directToDisc())
        return 0;
    double vertical = kMaxComputedGap;
    double horizontal = kMaxComputedGap;
    const auto& labels = format->labelArray();
    for (size_t i = 0; i < labels.size(); ++i) {
        for (size_t j = 0; j < labels.size(); ++j) {
            if (i == j)
                continue;
            const CCDLabelFormat& a = *labels[i];
            const CCDLabelFormat& b = *labels[j];
            if (b.y() >= a.y() + a.height())
                vertical = std::min(vertical, double(b.y()) - (double(a.y()) + a.height()));
            if (b.x() >= a.x() + a.width())
                horizontal = std::min(horizontal, double(b.x()) - (double(a.x()) + a.width()));
        }
    }
    return std::min(vertical, horizontal) / 2;
}

double PrintedSheetLayout::bleedInForce(bool custom, double customBleed, const CCDPaperFormat* format,
                                        bool plainPaper)
{
    if (custom)
        return customBleed;
    return plainPaper ? kPlainPaperBleed : computedBleed(format);
}

// ---- automatic assignment

bool PrintedSheetLayout::typesMatch(int labelType, int elementType)
{
    if (isDiscDriveType(labelType))
        return isDiscDriveType(elementType);
    return labelType == elementType;
}

std::vector<int> PrintedSheetLayout::assignElements(const std::vector<int>& labelTypes,
                                                    const std::vector<int>& elementTypes)
{
    std::vector<int> result(labelTypes.size(), -1);
    std::vector<bool> placed(elementTypes.size(), false);
    for (size_t p = 0; p < labelTypes.size(); ++p) {
        for (size_t e = 0; e < elementTypes.size(); ++e) {
            if (placed[e] || !typesMatch(labelTypes[p], elementTypes[e]))
                continue;
            result[p] = int(e);
            placed[e] = true;
            break;
        }
    }
    return result;
}

// ---- plain paper

bool PrintedSheetLayout::canStack(const QSizeF& page, const std::vector<CCDLabelFormat>& labels,
                                  const QSizeF& element, int replaceIndex)
{
    if (labels.empty())
        return true;
    const bool replacing = replaceIndex >= 0 && replaceIndex < int(labels.size());
    double total = stackHeight(element, page);
    for (size_t i = 0; i < labels.size(); ++i) {
        if (replacing && int(i) == replaceIndex)
            continue;
        total += stackHeight(sizeOf(labels[i]), page);
    }
    const size_t count = replacing ? labels.size() : labels.size() + 1;
    total += double(count - 1) * kStackGap;
    return page.height() - kStackMargin >= total;
}

bool PrintedSheetLayout::stack(const QSizeF& page, std::vector<CCDLabelFormat>& labels)
{
    if (labels.empty())
        return true;
    double total = double(labels.size() - 1) * kStackGap;
    for (const CCDLabelFormat& label : labels)
        total += stackHeight(sizeOf(label), page);
    if (page.height() - kStackMargin < total)
        return false;
    double y = (page.height() - 2 * kStackMargin - total) / 2 + kStackMargin;
    for (CCDLabelFormat& label : labels) {
        if (needsTurn(sizeOf(label), page)) {
            const float width = label.width();
            label.setWidth(label.height());
            label.setHeight(width);
        }
        label.setY(float(y));
        label.setX(float((page.width() - label.width()) / 2));
        y += label.height() + kStackGap;
    }
    return true;
}

// ---- drawing geometry

QRectF PrintedSheetLayout::imageRectForImage(const QSizeF& imageSize, const QSizeF& labelSize, double bleed)
{
    const double iw = imageSize.width();
    const double ih = imageSize.height();
    const double w = labelSize.width();
    const double h = labelSize.height();
    const bool sameOrientation = (w >= h && iw >= ih) || (h >= w && ih >= iw);
    double tw = sameOrientation ? w : h;
    double th = sameOrientation ? h : w;
    QPointF origin(0, 0);
    if (bleed > 0) {
        origin = QPointF(-bleed, -bleed);
        tw += 2 * bleed;
        th += 2 * bleed;
    }
    if (iw >= tw && ih >= th)
        return QRectF(origin, QSizeF(tw, th));
    QRectF rect(origin, QSizeF(tw, th));
    if (tw > iw) {
        rect.setX(origin.x() + (tw - iw) / 2);
        rect.setWidth(iw);
    }
    if (th > ih) {
        rect.setY(origin.y() + (th - ih) / 2);
        rect.setHeight(ih);
    }
    return rect;
}

QPainterPath PrintedSheetLayout::lightScribeClipRing(int labelType, const QSizeF& labelSize)
{
    double outer = 166.39370; // 58.7 mm
    double inner = 67.46457;  // 23.8 mm
    if (labelType == 23) {
        outer = 103.46457; // 36.5 mm
        inner = 71.00787;  // 25.05 mm
    } else if (labelType == 24) {
        outer = 103.46457; // 36.5 mm
        inner = 89.00787;  // 31.4 mm
    }
    const QPointF centre(labelSize.width() / 2, labelSize.height() / 2);
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(centre, outer, outer);
    ring.addEllipse(centre, inner, inner);
    return ring;
}

std::array<QLineF, 8> PrintedSheetLayout::cutLines(const QSizeF& labelSize)
{
    const double w = labelSize.width();
    const double h = labelSize.height();
    const double near = kCutLineOffset;
    const double far = kCutLineOffset + kCutLineLength;
    return {QLineF(-far, 0, -near, 0),       QLineF(0, -far, 0, -near),      QLineF(w + far, 0, w + near, 0),
            QLineF(w, -far, w, -near),       QLineF(-far, h, -near, h),      QLineF(0, h + far, 0, h + near),
            QLineF(w + far, h, w + near, h), QLineF(w, h + far, w, h + near)};
}

QTransform PrintedSheetLayout::plainPaperTurn(const CCDLabelFormat& label)
{
    // (x, y) -> (y + label x, label y + label height - x)
    return QTransform(0, -1, 1, 0, label.x(), double(label.y()) + label.height());
}

QTransform PrintedSheetLayout::printTransform(const QString& printerName, bool directToDisc)
{
    const QPointF shift = CAEnvironment::calibrationVectorForPrinter(printerName, directToDisc);
    return QTransform::fromTranslate(shift.x(), shift.y());
}
