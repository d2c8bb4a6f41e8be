#pragma once
// Bitmap helpers of the kernel: mask pictures and JPEG export.

class QByteArray;
class QImage;

// Turns an opaque picture with 8-bit samples (grey, palette or RGB) into a
// black picture whose alpha is each pixel's first sample (the grey level, or
// red), in place. A null pointer or image, a picture that already has alpha,
// and other sample sizes (1-bit, 16-bit, 5-6-5 ...) are left alone.
void convertMaskImage(QImage* image);

// The picture on opaque white, encoded as JPEG at quality 90. When both maxima
// are non-zero it is scaled, aspect kept, to the largest size that fits within
// maxWidth x maxHeight; otherwise it keeps its own size. Empty for a null picture.
QByteArray convertImageToJPEGData(const QImage& image, unsigned int maxWidth, unsigned int maxHeight);
