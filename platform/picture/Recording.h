#pragma once
// A drawing's painter commands in points, as bytes: what the picture helper
// answers for a picture's vectors and the cache keeps, played back here onto a
// PDF or a print. The bytes come from another process or a file, so they are
// read into commands only after every count has been held against the bytes
// that remain and every value against its range: a recording that fails is
// refused whole, before anything of it is allocated or drawn.
//
// Text is recorded as the outlines of its glyphs, clips as paths, and pixmaps
// as images; a drawing that uses what a recording cannot carry (gradients
// stretched over the device) is not recorded at all.

#include <QBrush>
#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace sw {

class Recording
{
public:
    // Beyond this a recording is refused whatever its length: a command of a
    // byte or a few becomes a command and often an allocation here, so bytes
    // alone do not bound what reading them costs. Well beyond the drawings the
    // helper records (PictureProtocol::kMaxRecordedChecks: some 100,000 operators).
    static constexpr qsizetype kMaxCommands = 1'000'000;

    // What playing a recording may cost, in pixels touched at a pixel a point
    // (a command and a path's element weighed as the pixels they take as long
    // as to play; what a drawing covers counted on the page after its
    // transform; a clip stack's paths again for each clip on it and each
    // drawing under it): a thousand times an A4 page. Beyond it a recording
    // is neither recorded nor played, whatever its bytes: a few kilobytes of
    // nested clips, or of one pixel's image drawn over the page again and
    // again, hold a PDF writer for minutes and gigabytes. At the bound a
    // recording plays into a PDF in about a second at most (some 250,000
    // small shapes; bench_recordingcost.cpp).
    static constexpr double kMaxCost = 500e6;

    // What `draw` paints on a page of `size` points; empty when it paints what
    // a recording cannot carry, more than `maxBytes`, more than kMaxCommands,
    // or costs more than kMaxCost to play.
    static QByteArray record(const QSizeF& size, const std::function<void(QPainter&)>& draw, qint64 maxBytes);

    // The commands of checked bytes; none, with the reason, for bytes that are
    // no recording, more than PictureProtocol::kMaxRecordingBytes, that a
    // count or a value of makes unsafe to draw, or that cost more than
    // kMaxCost to play.
    static std::optional<Recording> read(const QByteArray& bytes, QString* why = nullptr);

    QSizeF size() const { return m_size; }
    // What playing it costs, as kMaxCost counts it.
    double cost() const { return m_cost; }
    // What it holds in memory, about: its images and its paths above all.
    qint64 bytes() const { return m_bytes; }
    // The whole drawing mapped onto the target rectangle, over what the painter
    // holds: its clip, its opacity and its transform stay around the drawing.
    void play(QPainter& painter, const QRectF& target) const;

    enum class Op : quint8;

private:
    struct Command
    {
        Op op;
        quint32 index = 0; // into the list its op names
        quint32 flags = 0; // hints, modes
        double value = 0;  // opacity
    };
    struct Placed
    {
        QRectF target;
        quint32 image = 0;
        QRectF source; // Tiled: its offset in the top-left corner
    };
    class Reader;

    qint64 memory() const;

    QSizeF m_size;
    double m_cost = 0;
    qint64 m_bytes = 0;
    std::vector<Command> m_commands;
    std::vector<QPen> m_pens;
    std::vector<QBrush> m_brushes;
    std::vector<QTransform> m_transforms;
    std::vector<QPainterPath> m_paths;
    std::vector<QPolygonF> m_polygons;
    std::vector<QImage> m_images;
    std::vector<Placed> m_placed;
    std::vector<QPointF> m_points;
};

} // namespace sw
