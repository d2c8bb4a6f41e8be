#pragma once
// The first page of a PDF document as a picture: drawn as vectors through
// poppler's painter output, or, for a page that output does not draw as
// poppler's own renderer does (soft masks, fades, smooth shadings are beyond
// it), as that renderer's pixels. Poppler lives in a module loaded on the
// first read (PdfReaderModule.h).

#include "platform/Image.h"

#include <QPicture>

#include <memory>
#include <optional>

namespace sw {

namespace pdfreader {
struct Functions;
struct Page;
struct Spent;
} // namespace pdfreader

// What a PDF picture may cost. A page is refused when it is read (the reason
// then names what was beyond) if one of its images has more pixels than a
// bitmap drawn from it may, or if a first drawing of it as pixels, 128 pixels
// a side, takes more than a second of the reading thread's time. A page of
// more drawing operators or image pixels than a recording holds cheaply is
// drawn as pixels everywhere, never recorded as vectors. Later drawings as
// pixels are stopped after three seconds and show nothing. The memory a page
// takes follows: images within the bitmaps' bound, drawings of at most
// Image::kMaxRasterizedPixels, recordings of no more than the counts below.
struct PdfBudget
{
    static constexpr qint64 kMaxImagePixels = 16LL * 1024 * 1024;
    static constexpr double kFirstLookSeconds = 1.0;
    static constexpr double kDrawingSeconds = 3.0;
    // Checks of the renderer: about one per ten operators, so some 100,000
    // operators; recorded, they take a second and 16 MB.
    static constexpr qint64 kMaxRecordedChecks = 10'000;
    // A recording keeps a compressed copy of each image, slow to make.
    static constexpr qint64 kMaxRecordedImagePixels = 4LL * 1024 * 1024;
};

class PdfVectorImage : public VectorImage
{
public:
    // Null with a reason for bytes that are no readable, unlocked PDF with a page,
    // for a page beyond PdfBudget, or when the reader module cannot be loaded.
    static std::unique_ptr<VectorImage> decode(const QByteArray& data, QString* error);
    ~PdfVectorImage() override;

    QSizeF size() const override;
    void render(QPainter& painter, const QRectF& target) const override;
    QImage rasterize(const QSize& pixels) const override;
    // Both drawings of the page compared once, small.
    bool vectorsFaithful() const override;

private:
    PdfVectorImage() = default;
    QImage rasterizeWithin(const QSize& pixels, double seconds, pdfreader::Spent* spent) const;

    const pdfreader::Functions* m_reader = nullptr;
    pdfreader::Page* m_page = nullptr;
    QSizeF m_size;
    // The first, small drawing: the look vectors are compared with.
    QImage m_firstLook;
    bool m_recordable = true;
    // The page's drawing commands in points, recorded on first use: poppler
    // sets the painter's transform itself, a recording replays under ours.
    mutable QPicture m_commands;
    mutable bool m_recorded = false;
    mutable std::optional<bool> m_faithful;
};

} // namespace sw
