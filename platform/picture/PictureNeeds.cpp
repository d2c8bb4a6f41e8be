/*
 * Looks an output over by painting it on a device that reports the output's measures and discards
 * the painting. Pictures find the PictureNeeds through their painter's device, tell it of
 * themselves and ask for drawings. beginRound() forgets what the last look told but not which
 * drawings were asked for, and leftOut() reports on the latest round. The devices hold a reference
 * to the PictureNeeds, which must outlive them.
 */
#include "platform/picture/PictureNeeds.h"

#include "platform/picture/Image.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace sw {

namespace {

// Paints nothing; reads as the output's engine does (a PDF, pixels).
class LookingEngine : public QPaintEngine
{
public:
    // AllFeatures keeps QPainter from emulating what an engine lacks, which would cost real
    // painting here.
    explicit LookingEngine(Type type) : QPaintEngine(AllFeatures), m_type(type) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    Type type() const override { return m_type; }

private:
    Type m_type;
};

struct Metrics
{
    int width = 0;
    int height = 0;
    int widthMM = 0;
    int heightMM = 0;
    int colors = 0;
    int depth = 0;
    int dpiX = 0;
    int dpiY = 0;
    int physicalDpiX = 0;
    int physicalDpiY = 0;
    qreal ratio = 1;
};

// Copies the values, so the looking device does not need `like` once it is made.
Metrics metricsOf(const QPaintDevice& like)
{
    return {.width = like.width(),
            .height = like.height(),
            .widthMM = like.widthMM(),
            .heightMM = like.heightMM(),
            .colors = like.colorCount(),
            .depth = like.depth(),
            .dpiX = like.logicalDpiX(),
            .dpiY = like.logicalDpiY(),
            .physicalDpiX = like.physicalDpiX(),
            .physicalDpiY = like.physicalDpiY(),
            .ratio = like.devicePixelRatio()};
}

// The output's measures, over an engine that paints nothing; the look-over's own.
class LookingDevice : public QPaintDevice
{
public:
    LookingDevice(PictureNeeds& needs, const Metrics& metrics, QPaintEngine::Type type)
        : m_needs(needs), m_metrics(metrics), m_engine(type)
    {
    }
    QPaintEngine* paintEngine() const override { return &m_engine; }
    PictureNeeds& needs() const { return m_needs; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_metrics.width;
        case PdmHeight:
            return m_metrics.height;
        case PdmWidthMM:
            return m_metrics.widthMM;
        case PdmHeightMM:
            return m_metrics.heightMM;
        case PdmNumColors:
            return m_metrics.colors;
        case PdmDepth:
            return m_metrics.depth;
        case PdmDpiX:
            return m_metrics.dpiX;
        case PdmDpiY:
            return m_metrics.dpiY;
        case PdmPhysicalDpiX:
            return m_metrics.physicalDpiX;
        case PdmPhysicalDpiY:
            return m_metrics.physicalDpiY;
        case PdmDevicePixelRatio:
            return int(m_metrics.ratio);
        case PdmDevicePixelRatioScaled:
            // Scaled by 65536 to carry the fraction: a ratio of 1.5 gives 98304 here, but only 1
            // in the case above.
            return int(m_metrics.ratio * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    PictureNeeds& m_needs;
    Metrics m_metrics;
    mutable LookingEngine m_engine;
};

} // namespace

PictureNeeds::PictureNeeds(PictureWork::StopPtr stop) : m_stop(std::move(stop)) {}

// Runs what the pictures left to be done after the output, in the order given, so the object must
// be kept until the real painting is over.
PictureNeeds::~PictureNeeds()
{
    for (const auto& done : m_whenDrawn)
        done();
}

PictureNeeds* PictureNeeds::of(const QPainter& painter)
{
    // A painter that is not active has a null device, and the cast then gives null as well.
    const auto* looking = dynamic_cast<const LookingDevice*>(painter.device());
    return looking ? &looking->needs() : nullptr;
}

std::unique_ptr<QPaintDevice> PictureNeeds::deviceLike(const QPaintDevice& like)
{
    const QPaintEngine* engine = like.paintEngine();
    // Off the window's thread this is true whatever the engine; on it, an image's raster engine
    // makes it false. Only this method sets it, so a raster device() made on the way leaves the
    // output's answer as it was.
    m_playsVectors =
        !PictureWork::onWindowThread() ||
        (engine && (engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::User));
    return std::make_unique<LookingDevice>(*this, metricsOf(like),
                                           engine ? engine->type() : QPaintEngine::Raster);
}

std::unique_ptr<QPaintDevice> PictureNeeds::device(const QSize& pixels)
{
    // Measures as an image of that size has; nothing of its size is allocated.
    static const Metrics image = metricsOf(QImage(1, 1, QImage::Format_ARGB32_Premultiplied));
    Metrics metrics = image;
    metrics.width = pixels.width();
    metrics.height = pixels.height();
    // Millimetres follow from the pixels: 960 at 96 dpi give 960 · 25.4 / 96 = 254. The test
    // avoids a division by zero.
    metrics.widthMM = metrics.dpiX > 0 ? int(pixels.width() * 25.4 / metrics.dpiX) : 0;
    metrics.heightMM = metrics.dpiY > 0 ? int(pixels.height() * 25.4 / metrics.dpiY) : 0;
    return std::make_unique<LookingDevice>(*this, metrics, QPaintEngine::Raster);
}

void PictureNeeds::picture(const Image& image)
{
    if (const VectorImage* vector = image.vector())
        vector->need(*this);
}

void PictureNeeds::drawing(const Image& image, const QSize& pixels)
{
    if (const VectorImage* vector = image.vector())
        vector->needDrawing(*this, pixels);
}

// The first telling in a round stands, and a later one under the same key is dropped. Keys are
// compared as addresses and never followed.
void PictureNeeds::add(const void* key, Picture picture)
{
    m_pictures.try_emplace(key, std::move(picture));
}

// The callback is replaced each time, as it belongs to the round; the asked set lasts for the
// whole output. One key at 200 × 100 gives true in the first round and false in the second, while
// 400 × 200 gives true again.
bool PictureNeeds::firstAsk(const void* key, const QSize& pixels, std::function<QString()> lowered)
{
    const DrawingKey drawing{key, {pixels.width(), pixels.height()}};
    m_drawingsTaken.insert_or_assign(drawing, std::move(lowered));
    return m_drawingsAsked.insert(drawing).second;
}

void PictureNeeds::beginRound()
{
    m_lacked = 0;
    m_pictures.clear();
    m_drawingsTaken.clear();
}

// Each picture told must have its `pending` and `why` set, as calling an empty std::function
// throws; only `lowered` may be empty.
bool PictureNeeds::anyPending() const
{
    return std::any_of(m_pictures.begin(), m_pictures.end(),
                       [](const auto& entry) { return entry.second.pending(); });
}

// Pictures come in the order of their keys, not of drawing. A picture left out altogether is not
// searched for lowered drawings. For the others, the INT_MIN pair sorts before any real size, so
// lower_bound lands on the key's first drawing, and the loop ends where the key changes. With 200
// × 100 and 400 × 200 both lowered, the reason given is that of 200 × 100, the smaller width.
std::vector<PictureNeeds::Missing> PictureNeeds::leftOut() const
{
    std::vector<Missing> left;
    for (const auto& [key, picture] : m_pictures) {
        if (QString why = picture.why(); !why.isEmpty()) {
            left.push_back({.name = picture.name, .why = why});
            continue;
        }
        // Named once, for the first of its drawings that is lowered.
        for (auto taken = m_drawingsTaken.lower_bound({key, {INT_MIN, INT_MIN}});
             taken != m_drawingsTaken.end() && taken->first.first == key; ++taken)
            if (QString why = taken->second ? taken->second() : QString(); !why.isEmpty()) {
                left.push_back({.name = picture.name, .why = why, .lowered = true});
                break;
            }
    }
    return left;
}

} // namespace sw
