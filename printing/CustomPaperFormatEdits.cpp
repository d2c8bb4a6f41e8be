/*
 * Creates and edits custom paper formats: titles, paper size and the labels placed on the sheet.
 * New and duplicated formats pass through unifyId, which compares their title with the ids from
 * otherIds. The label edits work in place on the format they are given and address a label by its
 * index. Label positions count upwards from the bottom edge of the paper, while drop points count
 * downwards from the top. Typed sizes and positions are checked in full before anything is stored.
 */
#include "printing/CustomPaperFormatEdits.h"

#include "foundation/ConversionUtilities.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "platform/Strings.h"

#include <cmath>

namespace {

// The lower bound is exclusive and the upper inclusive, so with low = 0 a zero length is refused
// and kLargestPaper itself passes.
bool isLength(double value, double low)
{
    return std::isfinite(value) && value > low && value <= CustomPaperFormatEdits::kLargestPaper;
}

// Negative values are allowed, so a label may hang over the paper's edge.
bool isPosition(double value)
{
    return std::isfinite(value) && std::abs(value) <= CustomPaperFormatEdits::kLargestPaper;
}

// The new position on one axis: a move further out is ignored while the label
// already lies beyond that edge.
float movedAxis(float position, double delta, double room)
{
    // There is no clamping: with room 100, a label at 98 moved by 5 lands on 103, further outward
    // moves are ignored, and a move back by 5 gives 98 again. Room is negative when the label is
    // larger than the paper.
    if ((delta < 0 && position < 0) || (delta > 0 && position > room))
        return position;
    return float(position + delta);
}

} // namespace

std::shared_ptr<CCDPaperFormat> CustomPaperFormatEdits::newFormat()
{
    auto format = std::make_shared<CCDPaperFormat>();
    format->setPaperSize(1);
    format->setManufacturer(QStringLiteral("Custom"));
    format->setId(swTr("Custom Paper"));
    unifyId(*format);
    return format;
}

// The copy keeps everything but manufacturer and id. unifyId must come last, because an earlier
// copy may already hold the same " copy" title.
std::shared_ptr<CCDPaperFormat> CustomPaperFormatEdits::duplicate(const CCDPaperFormat& format)
{
    auto copy = std::make_shared<CCDPaperFormat>(format);
    copy->setManufacturer(QStringLiteral("Custom"));
    copy->setId(format.idString() + QStringLiteral(" copy"));
    unifyId(*copy);
    return copy;
}

QStringList CustomPaperFormatEdits::otherIds(const CCDPaperFormat* format)
{
    // The print sheet lists these titles ahead of the catalogue: a format of
    // that id could never be chosen there.
    QStringList ids{swTr("US Plain"), swTr("A4 Plain"), swTr("All Paper or CD Tray Formats...")};
    for (const auto& builtIn : CCDPaperFormats::getShared().formatArray())
        ids.append(builtIn->idString());
    // The format is skipped by address, not by title, so its own id does not count as taken when
    // it is already listed. With null, every custom id is included.
    for (const auto& custom : CCDPaperFormats::sharedCustomFormats())
        if (custom.get() != format)
            ids.append(custom->idString());
    return ids;
}

void CustomPaperFormatEdits::unifyId(CCDPaperFormat& format)
{
    format.setId(uniqueName(format.idString(), otherIds(&format)));
}

// Centres the new label on the drop point and returns its index, or -1 with the format unchanged
// when no design element matches type and id. The point is not checked against the paper.
int CustomPaperFormatEdits::addLabelFromDrop(CCDPaperFormat& format, int type, const QString& id,
                                             const QPointF& point)
{
    const auto element = CCDDesignElementFormat::designElementFormat(type, id);
    if (!element)
        return -1;
    CCDLabelFormat label = CCDLabelFormat::labelFormatWithDesignElementFormat(*element, false);
    const double paperHeight = CCDPaperFormat::paperSizeForPaperFormat(format).height();
    label.setX(float(point.x() - label.width() / 2.0));
    // Flips the axis: on paper 792 high, a drop at y = 100 with a label 72 high gives 792 - 100 -
    // 36 = 656.
    label.setY(float((paperHeight - point.y()) - label.height() / 2.0));
    format.addLabel(label);
    return format.labelCount() - 1;
}

// The axes are handled separately, so a label stuck beyond one edge can still slide along the
// other. A positive dy raises the label's y, which is up the sheet.
void CustomPaperFormatEdits::moveLabel(CCDPaperFormat& format, int index, double dx, double dy)
{
    CCDLabelFormat* label = index >= 0 && index < format.labelCount() ? format.labelAtIndex(index) : nullptr;
    if (!label)
        return;
    const QSizeF paper = CCDPaperFormat::paperSizeForPaperFormat(format);
    label->setX(movedAxis(label->x(), dx, paper.width() - label->width()));
    label->setY(movedAxis(label->y(), dy, paper.height() - label->height()));
}

void CustomPaperFormatEdits::rotateLabel(CCDPaperFormat& format, int index)
{
    if (index >= 0 && index < format.labelCount())
        format.labelAtIndex(index)->rotate();
}

void CustomPaperFormatEdits::removeLabel(CCDPaperFormat& format, int index)
{
    format.removeLabelAtIndex(index);
}

// Size 5 has no entry in paperSizeTags, so it is shown as tag 1; the format itself keeps 5.
int CustomPaperFormatEdits::paperSizeTag(const CCDPaperFormat& format)
{
    return format.paperSize() == 5 ? 1 : format.paperSize();
}

QList<int> CustomPaperFormatEdits::paperSizeTags()
{
    return {1, 2, 3, 4, 6, 7, 8, 9, 0};
}

void CustomPaperFormatEdits::choosePaperSize(CCDPaperFormat& format, int tag)
{
    // Read before setPaperSize and put back for tag 0, so that switching to the custom size keeps
    // the dimensions the format had until then.
    const QSizeF custom = format.customPaperSize();
    format.setPaperSize(tag);
    if (tag == 0)
        format.setCustomPaperSize(custom);
}

bool CustomPaperFormatEdits::setTypedPaperSize(CCDPaperFormat& format, const QSizeF& size)
{
    if (!isLength(size.width(), 0) || !isLength(size.height(), 0))
        return false;
    format.setCustomPaperSize(size);
    return true;
}

// Checks the index and both coordinates first, so a refused entry never moves the label on one
// axis only.
bool CustomPaperFormatEdits::setTypedLabelPosition(CCDPaperFormat& format, int index, const QPointF& position)
{
    if (index < 0 || index >= format.labelCount() || !isPosition(position.x()) || !isPosition(position.y()))
        return false;
    CCDLabelFormat* label = format.labelAtIndex(index);
    label->setX(float(position.x()));
    label->setY(float(position.y()));
    return true;
}

// Needs a title and at least one label; whether the title is unique is not tested here.
bool CustomPaperFormatEdits::canAccept(const CCDPaperFormat& format)
{
    return !format.idString().isEmpty() && format.labelCount() > 0;
}
