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
} // namespace pdfreader

class PdfVectorImage : public VectorImage
{
public:
    // Null with a reason for bytes that are no readable, unlocked PDF with a page,
    // or when the reader module cannot be loaded.
    static std::unique_ptr<VectorImage> decode(const QByteArray& data, QString* error);
    ~PdfVectorImage() override;

    QSizeF size() const override;
    void render(QPainter& painter, const QRectF& target) const override;
    QImage rasterize(const QSize& pixels) const override;
    // Both drawings of the page compared once, small.
    bool vectorsFaithful() const override;

private:
    PdfVectorImage() = default;

    const pdfreader::Functions* m_reader = nullptr;
    pdfreader::Page* m_page = nullptr;
    QSizeF m_size;
    // The page's drawing commands in points, recorded on first use: poppler
    // sets the painter's transform itself, a recording replays under ours.
    mutable QPicture m_commands;
    mutable bool m_recorded = false;
    mutable std::optional<bool> m_faithful;
};

} // namespace sw
