#pragma once
// The first page of a PDF document as a picture, read and drawn by poppler in
// a picture helper (RemoteVectorImage.h): drawn as vectors through poppler's
// painter output, or, for a page that output does not draw as poppler's own
// renderer does (soft masks, fades, smooth shadings are beyond it), as that
// renderer's pixels.

#include "platform/picture/RemoteVectorImage.h"

namespace sw {

// What a PDF picture may cost beyond the time every picture from outside is
// given (PictureHelper::Budget). A page is refused when it is read (the reason
// then names what was beyond) if one of its images has more pixels than a
// bitmap drawn from it may. A page of more drawing operators or image pixels
// than a recording holds cheaply is drawn as pixels everywhere, never recorded
// as vectors. The memory a page takes follows: images within the bitmaps'
// bound, drawings of at most Image::kMaxRasterizedPixels, recordings of no
// more than the counts below.
struct PdfBudget
{
    static constexpr qint64 kMaxImagePixels = 16LL * 1024 * 1024;
    // Checks of the renderer: about one per ten operators, so some 100,000
    // operators; recorded, they take a second and 16 MB.
    static constexpr qint64 kMaxRecordedChecks = 10'000;
    // A recording keeps a compressed copy of each image, slow to make.
    static constexpr qint64 kMaxRecordedImagePixels = 4LL * 1024 * 1024;
};

class PdfVectorImage : public RemoteVectorImage
{
public:
    // Null with a reason for bytes that are no readable, unlocked PDF with a page,
    // for a page beyond PdfBudget, or when the picture helper cannot read it.
    static std::unique_ptr<VectorImage> decode(const QByteArray& data, QString* error);

private:
    explicit PdfVectorImage(const QByteArray& data);
    bool recordable() const override { return m_recordable; }

    bool m_recordable = true;
};

} // namespace sw
