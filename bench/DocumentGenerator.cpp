/*
 * Builds synthetic documents from a shape of three counts and can save them as packages. Photos
 * are generated as JPEG files first, then loaded once each and shared by the pictures that show
 * them. Pages are filled one after another, the first in the element the new document already has,
 * later ones in elements that are added once filled. Positions, sizes and colours follow from the
 * loop counters alone, and the photo grain comes from fixed seeds.
 */
#include "DocumentGenerator.h"

#include "foundation/CDDPicture.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTDefComponentText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/Defaults.h"
#include "platform/picture/Image.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cmath>

namespace sw::bench {

namespace {

// Sizes both arrays in makeDocument and sets the cycle in which pictures take their photos.
constexpr int kPhotos = 4;

// A photo-like JPEG: soft colour fields with grain, so that it compresses as photos do.
QString photo(const QString& folder, int n)
{
    // A file already at this path is returned unread, so after changing the pattern below, use a
    // fresh folder or the old photos stay in use.
    const QString path = QDir(folder).filePath(QStringLiteral("photo%1.jpg").arg(n));
    if (QFileInfo::exists(path))
        return path;
    QImage image(1000, 750, QImage::Format_RGB32);
    QRandomGenerator random(quint32(17 + n));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double u = x / 1000.0, v = y / 750.0;
            // The grain runs from -12 to 11. Red therefore spans 16 to 239, and the clamps below
            // take effect only if the amplitudes are raised.
            const int grain = int(random.bounded(24)) - 12;
            const int r = int(128 + 100 * std::sin(6 * u + n) * std::cos(4 * v)) + grain;
            const int g = int(128 + 90 * std::cos(5 * v + 2 * u + n)) + grain;
            const int b = int(128 + 80 * std::sin(9 * u * v + n)) + grain;
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    image.save(path, "JPG", 85);
    return path;
}

} // namespace

std::unique_ptr<CCDDocument> makeDocument(const DocumentShape& shape, const QString& folder)
{
    std::array<QString, kPhotos> paths;
    std::array<std::shared_ptr<sw::Image>, kPhotos> images;
    for (int i = 0; i < kPhotos; ++i) {
        paths[size_t(i)] = photo(folder, i);
        images[size_t(i)] = sw::Image::fromFile(paths[size_t(i)]);
    }
    auto document = std::make_unique<CCDDocument>();
    CFTDefComponentText style;
    style.Init();
    // Counts across pages, not within one: with one picture per page, pages 0 to 3 show photos 0
    // to 3 and page 4 starts again at photo 0.
    int pictureCount = 0;
    for (int page = 0; page < shape.pages; ++page) {
        CFTCDDocument* element = page == 0 ? document->ftDocument() : nullptr;
        // Owns the element of a later page until the end of the loop body; it stays null when the
        // document's own element is filled.
        std::unique_ptr<CFTCDDocument> added;
        if (!element) {
            added = std::make_unique<CFTCDDocument>();
            element = added.get();
        }
        for (int i = 0; i < shape.picturesPerPage; ++i, ++pictureCount) {
            const size_t which = size_t(pictureCount % kPhotos);
            CDDPicture data(images[which]);
            data.setDataRef(CDDString(paths[which]));
            auto* picture = new CFTPicture(data);
            // Five columns, 50 apart, in rows 100 apart: picture 7 stands at (140, 160). At 200 x
            // 150 neighbours overlap.
            picture->SetOrigin(40 + (i % 5) * 50, 60 + (i / 5) * 100);
            picture->SetSize(200, 150);
            element->AddObject(picture, 0, false);
        }
        for (int i = 0; i < shape.othersPerPage; ++i) {
            // The steps 37 and 53 share no factor with 260 and 280, which scatters the objects:
            // number 8 lands at x = 20 + 296 % 260 = 56, y = 20 + 424 % 280 = 164.
            const double x = 20 + (i * 37) % 260, y = 20 + (i * 53) % 280;
            switch (i % 3) {
            case 0: {
                auto* text = new CFTAText(x, y, 120, 14, &style);
                text->SetString(CDDString(QStringLiteral("Track %1 of page %2").arg(i + 1).arg(page + 1)));
                element->AddObject(text, 0, false);
                break;
            }
            case 1: {
                auto* box = new CFTFilledBasicShape(x, y, 30, 24, nullptr);
                const CDDColor fill(0.1 + (i % 7) / 10.0, 0.5, 0.8, 1);
                box->SetFilled(true);
                box->SetFillColor(&fill);
                element->AddObject(box, 0, false);
                break;
            }
            default: {
                auto* circle = new CFTACircleText(170, 170, &style);
                // One of five sizes from 300 down to 180, so number 8 measures 210.
                circle->SetSize(300 - (i % 5) * 30, 300 - (i % 5) * 30);
                element->AddObject(circle, 0, false);
                break;
            }
            }
        }
        if (added)
            document->addDesignElement(std::move(added));
    }
    return document;
}

bool writeDocumentPackage(const DocumentShape& shape, const QString& folder, const QString& path)
{
    // Both settings must stand before the first write, and they are not put back afterwards.
    sw::Defaults::standard().setBool(false, QStringLiteral("FTSaveAsFile"));
    sw::Defaults::standard().setBool(true, QStringLiteral("FTSaveDocumentPreview"));
    if (!makeDocument(shape, folder)->writeToPath(path))
        return false;
    // The generated document is already destroyed here, so the second write depends only on what
    // was read back from the file.
    CCDDocument reopened;
    return reopened.readFromPath(path) && reopened.writeToPath(path);
}

} // namespace sw::bench
