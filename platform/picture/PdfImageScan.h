#pragma once
// The images a PDF file holds, told from its bytes before poppler draws any:
// a drawing cannot be stopped inside one image, and poppler's painter output
// makes each image whole in memory. An image is a stream, and streams are
// never packed into object streams, so every image's dictionary lies in the
// file as written; its width and height are read there, or from the objects
// they refer to. Stream data is stepped over, not read.

#include <QByteArrayView>
#include <QSize>

namespace sw {

class PdfImageScan
{
public:
    // A page is refused when one of its images has more pixels than a bitmap
    // drawn from it may; one of more image pixels than a recording holds
    // cheaply is drawn as pixels everywhere, never recorded as vectors (a
    // recording keeps a copy of each image).
    static constexpr qint64 kMaxImagePixels = 16LL * 1024 * 1024;
    static constexpr qint64 kMaxRecordedImagePixels = 4LL * 1024 * 1024;

    struct Result
    {
        QSize largest; // the image of most pixels
        qint64 largestPixels = 0;
        qint64 totalPixels = 0; // all images once each
        bool unchecked = false; // an image whose size the file does not state where it can be read
    };
    static Result scan(QByteArrayView pdf);
};

} // namespace sw
