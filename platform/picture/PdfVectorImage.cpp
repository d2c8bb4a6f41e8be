/*
 * Refuses or accepts a PDF by the image sizes scanned from its bytes, then has the page recalled
 * or read and settles whether it may be recorded as vectors.
 */
#include "platform/picture/PdfVectorImage.h"

#include "platform/picture/PdfImageScan.h"
#include "platform/picture/PictureCache.h"

#include <QLocale>

namespace sw {

PdfVectorImage::PdfVectorImage(const QByteArray& data)
    : RemoteVectorImage(ImageKind::Pdf, PictureCache::key(ImageKind::Pdf, data),
                        [data] { return std::optional<QByteArray>(data); })
{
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
    // The limit is 16,777,216 pixels, so an image of 5000 × 4000, 20,000,000 pixels, is refused
    // here before recall() or read() is reached.
    if (images.largestPixels > PdfBudget::kMaxImagePixels)
        return fail(QStringLiteral("the PDF picture holds an image of %1 × %2 pixels, more than %3")
                        .arg(images.largest.width())
                        .arg(images.largest.height())
                        .arg(QLocale(QLocale::English).toString(PdfBudget::kMaxImagePixels)));
    std::unique_ptr<PdfVectorImage> image(new PdfVectorImage(data));
    if (!image->recall() && !image->read(error))
        return nullptr;
    // The sum counts here, not the largest image: three of 2000 × 1000 pass the check above but
    // make 6,000,000, over the 4,194,304 allowed.
    image->m_recordable = image->m_checks <= PdfBudget::kMaxRecordedChecks &&
                          images.totalPixels <= PdfBudget::kMaxRecordedImagePixels;
    return image;
}

} // namespace sw
