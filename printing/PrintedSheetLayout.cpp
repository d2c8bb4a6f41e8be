/*
 * Works out sheet geometry from its arguments alone, except for the calibration shift, which comes
 * from the environment. The fit test decides stackHeight, which canStack and stack both add up, so
 * they judge a page by the same rule. Once stack has swapped the sides of a turned label,
 * plainPaperTurn can map the unturned element onto that position. The bleed is computed separately
 * and reaches imageRectForImage as a plain number.
 */
#include "printing/PrintedSheetLayout.h"

#include "foundation/CAEnvironment.h"
#include "kernel/catalogues/CCDPaperFormat.h"

#include <algorithm>
#include <deque>
#include <map>

namespace {

// Gaps are cut to this before computedBleed halves them, so a sheet with a single label gets a
// bleed of 2.5.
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
    // A size exactly as large as the page still fits.
    return !(size.width() / page.width() > 1) && !(size.height() / page.height() > 1);
}

bool PrintedSheetLayout::needsTurn(const QSizeF& size, const QSizeF& page)
{
    // A size that fits neither way is not turned.
    return !fitsUpright(size, page) && fitsUpright(size.transposed(), page);
}

double PrintedSheetLayout::stackHeight(const QSizeF& size, const QSizeF& page)
{
    return needsTurn(size, page) ? size.width() : size.height();
}

// ---- bleed

namespace {

// The least gap, at most the cap, from a label's far edge to the near edge of
// another label that starts at or beyond it, down (vertical) or across. The
// near edges sorted once, each label finds the first beyond it: a sheet of
// thousands of labels is measured at once, where every pair took seconds.
template <typename Labels> double leastGap(const Labels& labels, bool vertical, double cap)
{
    auto near = [vertical](const CCDLabelFormat& l) { return vertical ? l.y() : l.x(); };
    auto extent = [vertical](const CCDLabelFormat& l) { return vertical ? l.height() : l.width(); };
    std::vector<std::pair<float, size_t>> starts;
    starts.reserve(labels.size());
    for (size_t i = 0; i < labels.size(); ++i)
        starts.emplace_back(near(*labels[i]), i);
    std::sort(starts.begin(), starts.end());
    double least = cap;
    for (size_t i = 0; i < labels.size(); ++i) {
        const CCDLabelFormat& a = *labels[i];
        // Index 0 sorts before every other pair with the same edge, so a label that touches this
        // one is found and counts as a gap of 0.
        auto next =
            std::lower_bound(starts.begin(), starts.end(), std::make_pair(near(a) + extent(a), size_t(0)));
        // A label without extent starts at its own far edge and would otherwise measure the gap to
        // itself.
        if (next != starts.end() && next->second == i)
            ++next;
        if (next != starts.end())
            least = std::min(least, double(next->first) - (double(near(a)) + extent(a)));
    }
    return least;
}

} // namespace

double PrintedSheetLayout::computedBleed(const CCDPaperFormat* format)
{
    if (!format || format->directToDisc())
        return 0;
    const auto& labels = format->labelArray();
    // Halving lets the bleeds of two neighbours meet in the middle of the gap without overlapping.
    // With 4 points down and 7 across, the second is cut to 5, the least is 4 and the bleed 2.
    return std::min(leastGap(labels, true, kMaxComputedGap), leastGap(labels, false, kMaxComputedGap)) / 2;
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
    // assignElements folds the same four types into one kind; a change to this rule must be made
    // there too.
    if (isDiscDriveType(labelType))
        return isDiscDriveType(elementType);
    return labelType == elementType;
}

std::vector<int> PrintedSheetLayout::assignElements(const std::vector<int>& labelTypes,
                                                    const std::vector<int>& elementTypes)
{
    // The elements of each kind in order (the disc drives' four types are one
    // kind), each kind handing out its next: a sheet of thousands of labels
    // and as many elements is assigned in one pass over each.
    auto kind = [](int type) { return isDiscDriveType(type) ? 22 : type; };
    std::map<int, std::deque<int>> waiting;
    for (size_t e = 0; e < elementTypes.size(); ++e)
        waiting[kind(elementTypes[e])].push_back(int(e));
    // Positions left without an element keep the -1. Label types 22, 3, 23 with element types 24,
    // 3 give 0, 1, -1: the first position uses up the only drive element.
    std::vector<int> result(labelTypes.size(), -1);
    for (size_t p = 0; p < labelTypes.size(); ++p) {
        const auto found = waiting.find(kind(labelTypes[p]));
        if (found == waiting.end() || found->second.empty())
            continue;
        result[p] = found->second.front();
        found->second.pop_front();
    }
    return result;
}

// ---- plain paper

bool PrintedSheetLayout::canStack(const QSizeF& page, const std::vector<CCDLabelFormat>& labels,
                                  const QSizeF& element, int replaceIndex)
{
    if (labels.empty())
        return true;
    // An index outside the list, such as -1, means that the element is added rather than
    // exchanged.
    const bool replacing = replaceIndex >= 0 && replaceIndex < int(labels.size());
    double total = stackHeight(element, page);
    for (size_t i = 0; i < labels.size(); ++i) {
        if (replacing && int(i) == replaceIndex)
            continue;
        total += stackHeight(sizeOf(labels[i]), page);
    }
    const size_t count = replacing ? labels.size() : labels.size() + 1;
    // Gaps lie between labels only: adding to two labels makes three, with two gaps. The count
    // includes the element itself, so it is at least 1.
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
    // Tested before the loop below writes anything, so that a failure leaves the labels as they
    // were.
    if (page.height() - kStackMargin < total)
        return false;
    // The margins cancel out, leaving half the free height: on a page 842 high, two labels 300
    // high take 656.7 with their gap and start at 92.65.
    double y = (page.height() - 2 * kStackMargin - total) / 2 + kStackMargin;
    for (CCDLabelFormat& label : labels) {
        // The swap comes first because x and the next label's y are computed from the turned
        // sides. A label turned here fits upright afterwards, so stacking again does not turn it
        // back.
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
    // A square picture or a square label counts as the same orientation. Otherwise the target
    // takes the label's sides swapped: a 300 x 500 picture on a 200 x 100 label aims at 100 x 200.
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
    // A picture smaller than the target keeps its size on that axis and is centred. On a 200 x 100
    // label with bleed 5, a 150 x 90 picture lands at (25, 5). setX moves only the left edge and
    // so alters the width, which is why setWidth must follow it.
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
    // These radii, in points, hold for every type except 23 and 24.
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
    // Each stroke runs towards its corner, from 25.67 points away to 5.67, so no ink touches the
    // label. The pairs go top left, top right, bottom left, bottom right.
    const double near = kCutLineOffset;
    const double far = kCutLineOffset + kCutLineLength;
    return {QLineF(-far, 0, -near, 0),       QLineF(0, -far, 0, -near),      QLineF(w + far, 0, w + near, 0),
            QLineF(w, -far, w, -near),       QLineF(-far, h, -near, h),      QLineF(0, h + far, 0, h + near),
            QLineF(w + far, h, w + near, h), QLineF(w, h + far, w, h + near)};
}

// The label must already have its sides swapped, so that its height is the element's width. For a
// 300 x 200 element on a label at (100, 50), now 300 high, the element's origin lands at (100,
// 350) and its top right corner at (100, 50).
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
