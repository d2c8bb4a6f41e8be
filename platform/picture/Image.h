#pragma once
// A picture as documents hold it: the original encoded bytes and their kind,
// beside what was decoded from them (a bitmap, or a vector representation that
// draws at any resolution) and the picture's size in points. Images are shared
// (std::shared_ptr) and may carry a name in the ImageRegistry; the name is
// given up when the last holder lets go.
//
// Which kinds there are, and who reads each, is PictureKinds' table: bitmaps
// (PNG, JPEG, GIF, TIFF) are decoded here, kinds from outside that need a
// library of their own (PDF, SVG) are read and drawn by the picture helper, a
// process of our own (RemoteVectorImage.h); the interface's own SVG pictures by
// QtSvg here (fromOwnFile). Every other kind (EPS, ...) fails with
// "unsupported picture format". Main thread only.

#include "platform/picture/PdfWriterProbe.h"
#include "platform/picture/PictureKinds.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPaintDevice;
class QPainter;

namespace sw {

// A resolution-independent representation (a PDF page, an SVG drawing).
class VectorImage
{
public:
    virtual ~VectorImage();
    // Points. One from outside is decided beside the window: asked while
    // drawing on screen before it is, empty (Image::ScreenDrawing).
    virtual QSizeF size() const = 0;
    // Why it cannot be drawn at all; empty when it can (or, on screen, is not yet known).
    virtual QString refusal() const { return {}; }
    // Grows whenever a better drawing of it has come: what was made of it before is made again.
    virtual quint64 arrivals() const { return 0; }
    // The whole drawing mapped onto the target rectangle, as vectors where the
    // painter's device keeps them (PDF output).
    virtual void render(QPainter& painter, const QRectF& target) const = 0;
    // The whole drawing at this pixel size on transparent; null when it cannot be made.
    virtual QImage rasterize(const QSize& pixels) const = 0;
    // Whether render() draws what rasterize() does. Where it does not, the
    // format's own renderer is the picture's look, and it is drawn as pixels.
    virtual bool vectorsFaithful() const { return true; }
    // Whether the picture goes onto this painter as pixels (its format's
    // renderer's, at the device's resolution) rather than through render().
    virtual bool drawnAsPixels(const QPainter&) const { return !vectorsFaithful(); }
    // Whom a drawing that fails names in the log: its file, or its name.
    virtual void setLabel(const QString&) {}
};

class Image : public std::enable_shared_from_this<Image>
{
public:
    // How a picture from outside answers on this thread what is not at hand.
    enum class Asking {
        Waiting,   // it waits for the answer: a command, an output, a thread of its own
        Screen,    // a screen's drawing: a stand-in, the answer asked for beside the window
        Decisions, // an output looked over first: the decisions it needs asked for
        Drawings,  // looked over again: the drawings it takes as pixels asked for, to be kept
        Stopped,   // an output whose making the user stopped: what is at hand, else a stand-in, nothing asked
    };
    static Asking asking();

    // While one lives on this thread, pictures from outside wait for nothing:
    // what is not at hand is asked for beside the window and a stand-in drawn
    // meanwhile (a screen's drawing; the views draw again when it comes,
    // PictureWork::kPictureArrived). Anywhere else, asking waits for the answer.
    class ScreenDrawing
    {
    public:
        ScreenDrawing();
        ~ScreenDrawing();
        ScreenDrawing(const ScreenDrawing&) = delete;
        ScreenDrawing& operator=(const ScreenDrawing&) = delete;
        static bool active();

    private:
        Asking m_outer;
    };

    // An output (an export, a print, a document's previews) has its pictures
    // from outside made beside the window before it is drawn, in parallel:
    // `draw` runs on a device that paints nothing but reads as `like` does,
    // once asking for the decisions it needs and once for the drawings it
    // takes as pixels, each round waited for; the output's own drawing then
    // finds them at hand. Where the user stopped that, the output's own drawing,
    // while the answer lives, waits for nothing and asks nothing: what was not
    // made is drawn as its stand-in, with no new wait for each picture.
    class [[nodiscard]] PreparedOutput
    {
    public:
        ~PreparedOutput();
        PreparedOutput(const PreparedOutput&) = delete;
        PreparedOutput& operator=(const PreparedOutput&) = delete;
        bool stopped() const { return m_outer.has_value(); }

    private:
        friend class Image;
        PreparedOutput() = default;
        explicit PreparedOutput(Asking outer) : m_outer(outer) {}
        std::optional<Asking> m_outer; // what this thread asked before the stopped output
    };
    static PreparedOutput prepareOutput(const QPaintDevice& like, const std::function<void(QPainter&)>& draw);
    // An image, or another device painted in one go: prepared, then drawn.
    static void drawOutput(QPaintDevice& device, const std::function<void(QPainter&)>& draw);
    // Work asked for while an output is looked over: `done` says when it has ended.
    static void askedForOutput(std::function<bool()> done);

    // ---- making images
    // Null with a reason in *error when the bytes are no picture we can show.
    // A picture from outside is decided beside the window, and waited for
    // where this thread waits (asking()).
    static std::shared_ptr<Image> fromData(const QByteArray& data, QString* error = nullptr);
    // The same without waiting: a picture from outside is being decided when
    // it is answered (isValid() and errorString() wait for it), so that many
    // read together are decided together.
    static std::shared_ptr<Image> fromDataSoon(const QByteArray& data, QString* error = nullptr);
    static std::shared_ptr<Image> fromFile(const QString& path, QString* error = nullptr);
    // A picture of our own (the interface's images among the resources): an
    // SVG one is read and drawn by QtSvg in this process (OwnSvgImage.h).
    static std::shared_ptr<Image> fromOwnFile(const QString& path, QString* error = nullptr);
    // An image that reads the file when it is first asked for anything.
    static std::shared_ptr<Image> referringToFile(const QString& path);
    // An image that reads its bytes when it is first asked for anything (a
    // picture inside another file, shown only once it comes into view).
    static std::shared_ptr<Image> readingOnDemand(std::function<QByteArray()> read);
    // Pixels made in memory; their size in points is `points`, or one point per
    // pixel when that is empty. Null for a null or oversized bitmap.
    static std::shared_ptr<Image> fromBitmap(const QImage& bitmap, const QSizeF& points = QSizeF());

    // The drawing of bytes of a kind the picture helper reads; null with a reason.
    static std::unique_ptr<VectorImage> decodeVector(ImageKind kind, const QByteArray& data,
                                                     QString* error = nullptr);
    // Whether pictures of the kind are read (here or by the picture helper).
    static bool isDecodableKind(ImageKind kind);
    // Whether the path's extension, in any case, is one of a kind that is read.
    static bool hasReadableFileType(const QString& path);
    static QString unsupportedFormatMessage();
    // What a user is told of a refusal: the reason as a sentence, and what it
    // may mean (the kinds that are read, or a picture damaged or beyond what
    // is drawn safely).
    static QString refusalText(const QString& reason);
    // Whether Qt's own image reading, given these first bytes and this format
    // (a file's suffix), would take them for SVG: its plug-in reads the files
    // a drawing names, so bytes from outside never go to it.
    static bool qtReadsAsSvg(const QByteArray& head, const QByteArray& format);

    // Bitmaps beyond these are refused before they are decoded.
    static constexpr int kMaxPixelsPerSide = 16384;
    static constexpr qint64 kMaxBitmapBytes = 256LL * 1024 * 1024; // at 32 bits per pixel
    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
    // A picture drawn as pixels has no more than these.
    static constexpr qint64 kMaxRasterizedPixels = 16LL * 1024 * 1024;
    // The pixels a target covers on the painter's device, no more than kMaxRasterizedPixels (a small
    // crop of a large picture comes out coarser); empty when it covers none.
    static QSize devicePixels(const QPainter& painter, const QRectF& target);

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // ---- name in the registry
    QString name() const { return m_name; }
    // Registers the image under the name (an empty name only gives up the old
    // one). False when another living image holds the name; the image keeps
    // its old name then.
    bool setName(const QString& name);

    // ---- what it holds
    bool isValid() const;
    ImageKind kind() const;
    // The bytes the image was decoded from; empty for pixels made in memory.
    QByteArray encodedData() const;
    // The file a lazily read image refers to; empty otherwise.
    QString referencedFile() const { return m_file; }
    // Size in points (bitmaps: pixels at the resolution the file states, 72 dpi
    // when it states none).
    QSizeF size() const;
    // True when the best representation is a bitmap.
    bool isBitmap() const;
    // The decoded bitmap (null for vector images).
    QImage bitmap() const;
    QSize pixelSize() const;
    const VectorImage* vector() const;
    QString errorString() const;
    // Grows whenever a better drawing of a picture from outside has come.
    quint64 arrivals() const;

    // ---- drawing
    // The whole picture at this pixel size (bitmaps scaled smoothly).
    QImage rasterized(const QSize& pixels) const;
    // The source rectangle (points of size(); empty: all of it) into the target
    // rectangle. Vector pictures stay vectors on vector devices; one whose
    // vectors are not faithful, that is drawnAsPixels on the painter (an SVG
    // on the screen), or that blends with what lies below in a PDF, is drawn
    // as pixels at the device's resolution.
    void draw(QPainter& painter, const QRectF& target, const QRectF& source = QRectF()) const;
    // Whether draw() puts the picture into a PDF as vectors that look as it
    // does on screen: its vectors are faithful and need nothing of what lies
    // below them that the PDF writer drops (PdfWriterProbe); its fades go in
    // as pixels of their own. Bitmaps always do. Tried once per image.
    bool keepsLookInPdf() const;

private:
    Image() = default;
    void ensureLoaded() const;
    bool decode(const QByteArray& data) const;
    bool decodeBitmap(const QByteArray& data, const char* format) const;
    void drawRasterized(QPainter& painter, const QRectF& whole) const;
    PdfWriterProbe::Loss pdfLoss() const; // of the vectors
    void setBitmap(const QImage& bitmap, const QSizeF& points) const;
    friend class ImageRegistry;

    QString m_name;
    QString m_file;
    bool m_own = false;             // of our own: not from outside
    mutable bool m_pending = false; // m_file (or m_read) not read yet
    mutable std::function<QByteArray()> m_read;
    mutable QString m_error;
    mutable ImageKind m_kind = ImageKind::Unknown;
    mutable QByteArray m_encoded;
    mutable QImage m_bitmap;
    mutable std::unique_ptr<VectorImage> m_vector;
    mutable QSizeF m_size;
    mutable std::optional<PdfWriterProbe::Loss> m_pdfLoss;
};

} // namespace sw
