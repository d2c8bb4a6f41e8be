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
// QtSvg here (fromOwnFile). Every other kind fails with "unsupported picture
// format", or with its kind's own reason (EPS: PostScript is not run). Main
// thread only.
//
// A picture from outside is decided beside the window (PictureWork.h): on the
// window's thread it is taken as it is at hand, and waited for by name only
// (waitForLook; an output's PictureOutput); on any other thread what it is
// asked is waited for.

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
#include <vector>

class QPaintDevice;
class QPainter;

namespace sw {

class PictureNeeds;
namespace PictureWork {
class Stop;
}

// Why a picture is not drawn.
enum class PictureRefusal : quint8 {
    None,
    Unreadable, // no picture, damaged, or its reader failed on it
    Costly,     // beyond its bound of work or memory
    Budget,     // its document's pictures took all the work allowed them
    NoHelper,   // no picture helper could be started
};

// A resolution-independent representation (a PDF page, an SVG drawing).
class VectorImage
{
public:
    virtual ~VectorImage();
    // Points. One from outside is decided beside the window: until it is, on
    // the window's thread, empty (PictureWork.h).
    virtual QSizeF size() const = 0;
    // Why it cannot be drawn at all, and of what kind; empty (None) when it can or is not decided yet.
    virtual QString refusal() const { return {}; }
    virtual PictureRefusal refusalCause() const { return PictureRefusal::None; }
    // Grows whenever a better drawing of it has come: what was made of it before is made again.
    virtual quint64 arrivals() const { return 0; }
    // Whether its size (or its refusal) is known.
    virtual bool decided() const { return true; }
    // Its look asked for beside the window, though the user stopped its reading:
    // a command or an output needs it; `stop` ends the work.
    virtual void askLook(const std::shared_ptr<PictureWork::Stop>& /*stop*/) const {}
    // The whole drawing mapped onto the target rectangle, as vectors where the
    // painter's device keeps them (PDF output).
    virtual void render(QPainter& painter, const QRectF& target) const = 0;
    // The whole drawing at this pixel size on transparent; null when it cannot be made.
    virtual QImage rasterize(const QSize& pixels) const = 0;
    // The whole drawing as pixels of this size over the target: one from outside
    // draws what is at hand, its stand-in at the resolution it has.
    virtual void drawPixels(QPainter& painter, const QRectF& target, const QSize& pixels) const;
    // Whether render() draws what rasterize() does. Where it does not, the
    // format's own renderer is the picture's look, and it is drawn as pixels.
    // One from outside whose vectors are not decided yet is, on the window's
    // thread, taken to be (they are asked for; what is at hand is drawn).
    virtual bool vectorsFaithful() const { return true; }
    virtual bool vectorsDecided() const { return true; }
    // Whether the picture goes onto this painter as pixels (its format's
    // renderer's, at the device's resolution) rather than through render().
    virtual bool drawnAsPixels(const QPainter&) const { return !vectorsFaithful(); }
    // Whom a drawing that fails names in the log: its file, or its name.
    virtual void setLabel(const QString&) {}
    // An output's look-over draws it (PictureNeeds.h): what its drawing lacks is
    // asked for; and, at these pixels, its drawing.
    virtual void need(PictureNeeds&) const {}
    virtual void needDrawing(PictureNeeds&, const QSize& /*pixels*/) const {}
};

class Image : public std::enable_shared_from_this<Image>
{
public:
    // ---- making images
    // Null with a reason in *error when the bytes are no picture we can show.
    // A picture from outside is decided beside the window: on the window's
    // thread it is answered while it is (isValid() until it is refused), on
    // any other thread once it is.
    // `file` is what its log lines and the waits for it name.
    static std::shared_ptr<Image> fromData(const QByteArray& data, QString* error = nullptr,
                                           const QString& file = QString());
    // The same, answered on every thread while a picture from outside is being
    // decided, so that many read together are decided together.
    static std::shared_ptr<Image> fromDataSoon(const QByteArray& data, QString* error = nullptr,
                                               const QString& file = QString());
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
    // Why a picture of the kind is not read: its kind's own reason (EPS), else
    // an unsupported format.
    static QString unsupportedFormatMessage(ImageKind kind = ImageKind::Unknown);
    // What a user is told of a refusal: the reason as a sentence, and what it
    // may mean (the kinds that are read, or, for a picture of its own making,
    // one damaged or beyond what is drawn safely); a kind's own reason says all.
    static QString refusalText(const QString& reason, PictureRefusal cause = PictureRefusal::Unreadable);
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
    // Where it is read from when its own file turns out no picture (a backup of its folder).
    void setFallbackFile(const QString& path);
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
    PictureRefusal refusalCause() const;
    // Grows whenever a better drawing of a picture from outside has come.
    quint64 arrivals() const;
    // Whether its size (or its refusal) is known: always, but for a picture
    // from outside while it is read on the window's thread.
    bool decided() const;
    // Waits by name, with `what` in the wait's sheet, until it is decided: a
    // command that needs its size. False when the user stopped the wait.
    bool waitForLook(const QString& what) const;
    // The same for pictures read together (null ones are passed over).
    static bool waitForLooks(const std::vector<std::shared_ptr<Image>>& images, const QString& what);

    // ---- drawing
    // The whole picture at this pixel size (bitmaps scaled smoothly). One from
    // outside on the window's thread: as it is at hand (its stand-in while its
    // drawing is not, the drawing asked for).
    QImage rasterized(const QSize& pixels) const;
    // The same, a picture from outside drawn and waited for by name: a command
    // that takes its pixels. Null when the user stopped the wait, or it cannot be drawn.
    QImage drawnFor(const QSize& pixels, const QString& what) const;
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
    // Read from its fallback file, once its own turned out no picture.
    void fallBack() const;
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
    mutable QString m_fallback;
    mutable quint64 m_arrivalsBefore = 0; // of the drawing it fell back from
    // The drawing it fell back from: a caller may hold it across the call that fell back.
    mutable std::unique_ptr<VectorImage> m_fellBackFrom;
};

} // namespace sw
