#pragma once
// The custom paper-format editor's changes to a paper format, without its
// widgets: label positions dropped from the palette, moved, turned and
// removed; the paper-size pop-up; the rule for accepting the format; ids kept
// apart from every other format. Lengths in points, y from the paper's top.

#include <QPointF>
#include <QSizeF>
#include <QStringList>

#include <memory>

class CCDPaperFormat;

class CustomPaperFormatEdits
{
public:
    // Paper lengths and positions a user may type, in points.
    static constexpr double kLargestPaper = 14400;

    // A new user format: US Letter, manufacturer "Custom", the localised
    // "Custom Paper" made unique, no labels.
    static std::shared_ptr<CCDPaperFormat> newFormat();
    // A user copy of any format: manufacturer "Custom", every label, its id
    // followed by " copy", made unique.
    static std::shared_ptr<CCDPaperFormat> duplicate(const CCDPaperFormat& format);
    // The ids a user format must keep apart from: every built-in and user
    // format but the given one, and the print sheet's fixed paper titles.
    static QStringList otherIds(const CCDPaperFormat* format);
    static void unifyId(CCDPaperFormat& format);

    // A label position of the design-element format of that type and id,
    // centred on the point (paper-view coordinates, y growing upwards). The new
    // label's index, -1 when no such design element exists.
    static int addLabelFromDrop(CCDPaperFormat& format, int type, const QString& id, const QPointF& point);
    // Moves by (dx, dy), dy growing downwards; an axis moving further out
    // while the label already lies beyond that paper edge stays put.
    static void moveLabel(CCDPaperFormat& format, int index, double dx, double dy);
    static void rotateLabel(CCDPaperFormat& format, int index);
    static void removeLabel(CCDPaperFormat& format, int index);

    // The pop-up's tag of the format's paper-size kind (5 shows as 1).
    static int paperSizeTag(const CCDPaperFormat& format);
    // Kinds of the pop-up in its order.
    static QList<int> paperSizeTags();
    // A chosen kind; 0 keeps the custom size the format had.
    static void choosePaperSize(CCDPaperFormat& format, int tag);
    // A typed paper size: false (nothing changed) unless both lengths are
    // finite, above 0 and at most kLargestPaper.
    static bool setTypedPaperSize(CCDPaperFormat& format, const QSizeF& size);
    // A typed label position: false (nothing changed) without that label or
    // unless both are finite and within kLargestPaper of the paper.
    static bool setTypedLabelPosition(CCDPaperFormat& format, int index, const QPointF& position);

    // OK needs an id and at least one label.
    static bool canAccept(const CCDPaperFormat& format);
};
