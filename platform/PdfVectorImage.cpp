#include "platform/PdfVectorImage.h"

#include "platform/Log.h"
#include "platform/PdfImageScan.h"
#include "platform/PdfReaderModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPaintDevice>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cmath>

#include <dlfcn.h>

namespace sw {

namespace {

// Damaged PDFs make poppler talk; only debug mode listens.
void popplerMessage(const QString& message)
{
    SW_DEBUG_LOG() << "PDF:" << message;
}

struct Reader
{
    const pdfreader::Functions* functions = nullptr;
    QString failure;
};

// The module beside the installed binary (lib/sleevewright), or the build tree's
// for a program run from that tree; never found through a search path.
QString modulePath()
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QDir folder = QFileInfo(program).dir();
    const QString installed =
        QDir::cleanPath(folder.filePath(QStringLiteral("../lib/sleevewright/%1").arg(pdfreader::kLibrary)));
    if (QFileInfo::exists(installed))
        return installed;
    const QString buildTree = QDir(QStringLiteral(SW_BUILD_TREE)).canonicalPath();
    if (!buildTree.isEmpty() && program.startsWith(buildTree + QLatin1Char('/')))
        return QStringLiteral("%1/lib/%2").arg(buildTree, QString::fromLatin1(pdfreader::kLibrary));
    return installed;
}

// Loaded once for the process.
const Reader& reader()
{
    static const Reader loaded = [] {
        Reader result;
        const QString path = modulePath();
        void* library = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            result.failure = QStringLiteral("the PDF reader (%1) cannot be loaded: %2")
                                 .arg(path, QString::fromLocal8Bit(::dlerror()));
            SW_LOG() << result.failure;
            return result;
        }
        using Entry = const pdfreader::Functions* (*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(library, pdfreader::kEntry));
        const pdfreader::Functions* functions = entry ? entry() : nullptr;
        if (!functions || functions->version != pdfreader::kVersion) {
            result.failure = QStringLiteral("the PDF reader (%1) is of another version")
                                 .arg(QString::fromLatin1(pdfreader::kLibrary));
            SW_LOG() << result.failure;
            return result;
        }
        functions->setMessageHandler(&popplerMessage);
        result.functions = functions;
        return result;
    }();
    return loaded;
}

// Both drawings are made at this size (the longer side, pixels) and compared
// in cells of this many pixels a side, each a colour averaged over its area,
// so that edges the two renderers smooth differently count for little. More
// than one cell in a hundred off by more than the tolerance is a different
// picture: a fade painted opaque, a shading laid in bands, a part left out.
constexpr int kCompareSide = 128;
constexpr int kCell = 8;
constexpr int kCellTolerance = 32;
constexpr double kCellsOff = 0.01;

int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

bool sameInCells(const QImage& a, const QImage& b)
{
    const QSize cells(std::max(1, a.width() / kCell), std::max(1, a.height() / kCell));
    const QImage x = a.scaled(cells, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage y = b.scaled(cells, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int off = 0;
    for (int row = 0; row < cells.height(); ++row)
        for (int column = 0; column < cells.width(); ++column)
            off += channelDistance(x.pixel(column, row), y.pixel(column, row)) > kCellTolerance;
    return off <= kCellsOff * cells.width() * cells.height();
}

} // namespace

PdfVectorImage::~PdfVectorImage()
{
    if (m_page)
        m_reader->close(m_page);
}

std::unique_ptr<VectorImage> PdfVectorImage::decode(const QByteArray& data, QString* error)
{
    auto fail = [error](const QString& reason) -> std::unique_ptr<VectorImage> {
        if (error)
            *error = reason;
        return nullptr;
    };
    const PdfImageScan::Result images = PdfImageScan::scan(data);
    if (images.unchecked)
        return fail(QStringLiteral("the PDF picture gives the size of an image where it cannot be checked"));
    if (images.largestPixels > PdfBudget::kMaxImagePixels)
        return fail(QStringLiteral("the PDF picture holds an image of %1 × %2 pixels, more than %3 million")
                        .arg(images.largest.width())
                        .arg(images.largest.height())
                        .arg(PdfBudget::kMaxImagePixels / (1024 * 1024)));
    const Reader& module = reader();
    if (!module.functions)
        return fail(module.failure);
    pdfreader::Page* page = module.functions->open(data, error);
    if (!page)
        return nullptr;
    std::unique_ptr<PdfVectorImage> image(new PdfVectorImage);
    image->m_reader = module.functions;
    image->m_page = page;
    image->m_size = module.functions->size(page);
    pdfreader::Spent spent;
    image->m_firstLook =
        image->rasterizeWithin(image->comparisonSize(), PdfBudget::kFirstLookSeconds, &spent);
    if (spent.stopped)
        return fail(QStringLiteral("the PDF picture takes more than %1 s of work to draw")
                        .arg(PdfBudget::kFirstLookSeconds));
    image->m_recordable = spent.checks <= PdfBudget::kMaxRecordedChecks &&
                          images.totalPixels <= PdfBudget::kMaxRecordedImagePixels;
    return image;
}

QSize PdfVectorImage::comparisonSize() const
{
    const double k = kCompareSide / std::max(m_size.width(), m_size.height());
    return QSize(std::max(kCell, int(std::ceil(m_size.width() * k))),
                 std::max(kCell, int(std::ceil(m_size.height() * k))));
}

QSizeF PdfVectorImage::size() const
{
    return m_size;
}

void PdfVectorImage::render(QPainter& painter, const QRectF& target) const
{
    if (target.isEmpty())
        return;
    if (!m_recordable) {
        // Pixels at the device's resolution, no more than a cache may hold.
        const QTransform device = painter.deviceTransform();
        QSizeF pixels(target.width() * std::hypot(device.m11(), device.m12()),
                      target.height() * std::hypot(device.m21(), device.m22()));
        const double area = pixels.width() * pixels.height();
        if (!(area > 0) || !std::isfinite(area))
            return;
        if (area > double(Image::kMaxRasterizedPixels))
            pixels *= std::sqrt(double(Image::kMaxRasterizedPixels) / area);
        const QImage drawn = rasterize(
            QSize(std::max(1, int(std::ceil(pixels.width()))), std::max(1, int(std::ceil(pixels.height())))));
        if (!drawn.isNull())
            painter.drawImage(target, drawn);
        return;
    }
    if (!m_recorded) {
        m_recorded = true;
        QPainter recorder(&m_commands);
        m_reader->record(m_page, recorder);
    }
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_size.width(), target.height() / m_size.height());
    // A recording replays scaled by the device's resolution over its own.
    if (const QPaintDevice* device = painter.device())
        painter.scale(double(m_commands.logicalDpiX()) / device->logicalDpiX(),
                      double(m_commands.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(0, 0, m_commands);
    painter.restore();
}

QImage PdfVectorImage::rasterize(const QSize& pixels) const
{
    pdfreader::Spent spent;
    QImage page = rasterizeWithin(pixels, PdfBudget::kDrawingSeconds, &spent);
    if (spent.stopped)
        SW_LOG() << "PDF: a drawing of" << pixels << "pixels was stopped after" << PdfBudget::kDrawingSeconds
                 << "s of work";
    return page;
}

QImage PdfVectorImage::rasterizeWithin(const QSize& pixels, double seconds, pdfreader::Spent* spent) const
{
    if (pixels.isEmpty())
        return QImage();
    const double xres = 72.0 * pixels.width() / m_size.width();
    const double yres = 72.0 * pixels.height() / m_size.height();
    QImage page = m_reader->rasterize(m_page, xres, yres, pixels.width(), pixels.height(),
                                      pdfreader::Allowance{.cpuSeconds = seconds}, spent);
    if (page.isNull())
        return QImage();
    if (page.size() != pixels)
        page = page.copy(0, 0, pixels.width(), pixels.height());
    return page.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool PdfVectorImage::vectorsFaithful() const
{
    if (m_faithful)
        return *m_faithful;
    // Beyond what a recording holds cheaply the renderer's pixels are the look.
    if (!m_recordable)
        return *(m_faithful = false);
    const QSize pixels = comparisonSize();
    const QImage& rendered = m_firstLook;
    // Without the renderer's picture the vectors are all there is.
    if (rendered.isNull())
        return *(m_faithful = true);
    QImage replayed(pixels, QImage::Format_ARGB32_Premultiplied);
    replayed.fill(Qt::transparent);
    {
        QPainter painter(&replayed);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        render(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    m_faithful = sameInCells(rendered, replayed);
    return *m_faithful;
}

} // namespace sw
