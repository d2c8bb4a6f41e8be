/*
 * Fills a picture grid from photo-library keys and builds the drags that leave it. A key passes
 * through the grid as a cell's reference; the shared reader turns it into a thumbnail path for
 * showing and a full-size path for dragging. Starting a drag registers the full-size picture under
 * its file name and hands out mime data that holds only the path, so the file's bytes are read
 * when a target asks.
 */
#include "views/CiPhotoCatalog.h"

#include "catalogues/CiPhoto.h"
#include "foundation/PictureReference.h"
#include "platform/PasteboardTypes.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"
#include "platform/picture/PictureKinds.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>

namespace sw {

namespace {

const QString kPdf = QStringLiteral("application/pdf");

// Qt writes TIFF only where its plugin is installed, so PNG stands in without it. The choice is
// made once, which keeps the offered format and the one retrieved the same.
QString bitmapMime()
{
    static const QString mime = QImageWriter::supportedImageFormats().contains("tiff")
                                    ? QStringLiteral("image/tiff")
                                    : QStringLiteral("image/png");
    return mime;
}

// The picture's bytes are made only when a drop target asks for them.
class PhotoMimeData : public QMimeData
{
public:
    PhotoMimeData(const QString& path, bool pdf) : m_path(path), m_pdf(pdf) {}

    QStringList formats() const override
    {
        // One picture format is offered, PDF or bitmap, followed by the path; retrieveData answers
        // these same names.
        return {m_pdf ? kPdf : bitmapMime(), PasteboardTypes::mimeType(PasteboardTypes::DataReference)};
    }
    bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

protected:
    QVariant retrieveData(const QString& mime, QMetaType) const override
    {
        if (mime == PasteboardTypes::mimeType(PasteboardTypes::DataReference))
            return m_path.toUtf8();
        if (mime == kPdf && m_pdf) {
            // A PDF goes out as the file's own bytes, so it stays vector; a file that no longer
            // opens gives empty data.
            QFile file(m_path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
        if (mime == bitmapMime() && !m_pdf) {
            // Other pictures are decoded and encoded again at each request, whatever format the
            // file has.
            const QImage image(m_path);
            if (image.isNull())
                return QByteArray();
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, mime == QLatin1String("image/tiff") ? "TIFF" : "PNG");
            return bytes;
        }
        return {};
    }

private:
    QString m_path;
    bool m_pdf;
};

// Judged by the leading bytes, not the file's suffix; a file that cannot be opened counts as no
// PDF.
bool isPdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return PictureKinds::sniff(file.read(PictureKinds::kSniffBytes)) == ImageKind::Pdf;
}

} // namespace

CiPhotoCatalog::CiPhotoCatalog(QWidget* parent) : CCPictCatalog(parent)
{
    // Keys are no library names: nothing is registered under them.
    setLoadByReference(false);
}

CiPhotoCatalog::~CiPhotoCatalog() = default;

void CiPhotoCatalog::loadPicturesWithKeys(const QStringList& keys)
{
    const CiPhoto& reader = CiPhoto::sharedInstance();
    // Both lists stay in step with the keys: for A, B, C with no thumbnail for B, the references
    // are A, empty, C, so C keeps index 2.
    QStringList references;
    QStringList hints;
    references.reserve(keys.size());
    hints.reserve(keys.size());
    for (const QString& key : keys) {
        // A key without a thumbnail keeps an empty cell.
        const bool thumbnail = !reader.thumbPathForKey(key).isEmpty();
        references.append(thumbnail ? key : QString());
        hints.append(thumbnail ? reader.captionForKey(key) : QString());
    }
    fillWithReferences(references, hints);
}

void CiPhotoCatalog::changeAlbum(int album)
{
    loadPicturesWithKeys(CiPhoto::sharedInstance().imageKeys(album).value_or(QStringList()));
}

std::optional<CCCellPicture> CiPhotoCatalog::pictureForReference(const QString& reference) const
{
    const QString thumbnail = CiPhoto::sharedInstance().thumbPathForKey(reference);
    // The library can name a thumbnail whose file is gone, so the path alone is not enough.
    if (thumbnail.isEmpty() || !QFileInfo(thumbnail).isFile())
        return std::nullopt;
    CCCellPicture picture;
    picture.file = thumbnail;
    return picture;
}

QString CiPhotoCatalog::fileOfCell(int index) const
{
    // An index out of range and a cell without a picture both come out as an empty key, and so as
    // an empty path.
    const QString key =
        index >= 0 && index < model().cellCount() ? model().cellAt(index).imageRef : QString();
    return key.isEmpty() ? QString() : CiPhoto::sharedInstance().imagePathForKey(key);
}

CCPictCatalog::Drag CiPhotoCatalog::dragForCell(int index)
{
    if (index < 0 || index >= model().cellCount())
        return {};
    const QString key = model().cellAt(index).imageRef;
    const QImage thumbnail = shownPicture(key);
    // The drag image is drawn from the thumbnail, so a cell whose thumbnail is not at hand starts
    // no drag.
    if (key.isEmpty() || thumbnail.isNull())
        return {};
    const QString path = CiPhoto::sharedInstance().imagePathForKey(key);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    // Registered under the resolved file's name, the form the canvas looks up on a drop.
    const QString name = PictureReference::fileName(path);
    // A picture already registered under the name is used again, so dragging the same photo twice
    // makes no second one.
    std::shared_ptr<Image> image = ImageRegistry::registeredImage(name);
    if (!image) {
        image = Image::referringToFile(path);
        if (!image)
            return {};
        image->setName(name);
    }
    m_fullSize.insert(name, image);

    // The photo's proportions from its header; the thumbnail's when it has none.
    QSizeF proportions = QImageReader(path).size();
    // A header that cannot be read gives an invalid size, which counts as empty.
    if (proportions.isEmpty())
        proportions = thumbnail.size();
    const QSizeF size = CCPictGridModel::fullSizeDragImageSize(proportions);
    if (size.isEmpty())
        return {};
    QPixmap pixmap(size.toSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setOpacity(0.5);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), thumbnail);
    // The painter has to let go of the pixmap before the drag takes a copy of it.
    painter.end();

    Drag drag;
    drag.data = new PhotoMimeData(path, isPdf(path));
    drag.image = pixmap;
    drag.hotSpot = pixmap.rect().center();
    return drag;
}

} // namespace sw
