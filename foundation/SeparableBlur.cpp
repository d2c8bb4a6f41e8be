#include "foundation/SeparableBlur.h"

#include <QByteArrayView>
#include <QHashFunctions>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <list>
#include <tuple>
#include <vector>

namespace {

std::vector<float> gaussianKernel(double radius)
{
    const int half = int(std::ceil(radius));
    const double sigma = radius / 2.0;
    std::vector<float> kernel(2 * half + 1);
    double sum = 0;
    for (int i = -half; i <= half; ++i) {
        const double v = std::exp(-(i * i) / (2.0 * sigma * sigma));
        kernel[i + half] = float(v);
        sum += v;
    }
    for (float& v : kernel)
        v = float(v / sum);
    return kernel;
}

// One pass over rows (horizontal) or columns (vertical) of a float plane.
void blurPass(const std::vector<float>& in, std::vector<float>& out, int width, int height, bool horizontal,
              const std::vector<float>& kernel)
{
    const int half = int(kernel.size() / 2);
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const int step = horizontal ? 1 : width;
    for (int line = 0; line < lines; ++line) {
        const int base = horizontal ? line * width : line;
        for (int i = 0; i < length; ++i) {
            const int from = std::max(0, i - half), to = std::min(length - 1, i + half);
            float acc = 0;
            for (int j = from; j <= to; ++j)
                acc += in[base + j * step] * kernel[j - i + half];
            out[base + i * step] = acc;
        }
    }
}

// Recent blurs by their input: least recently used first out, bounded in bytes.
class BlurMemory
{
public:
    QImage blurred(const QImage& alpha, double radius)
    {
        const Key key = keyOf(alpha, radius);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->key == key && it->input == alpha) {
                m_entries.splice(m_entries.begin(), m_entries, it);
                return it->output;
            }
        }
        QImage output = sw::blurredAlpha(alpha, radius);
        const qsizetype bytes = alpha.sizeInBytes() + output.sizeInBytes();
        if (bytes > kMaxBytes / 4)
            return output;
        m_entries.push_front({key, alpha, output, bytes});
        m_bytes += bytes;
        while (m_bytes > kMaxBytes) {
            m_bytes -= m_entries.back().bytes;
            m_entries.pop_back();
        }
        return output;
    }

private:
    using Key = std::tuple<size_t, int, int, double>;
    static constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;
    struct Entry
    {
        Key key;
        QImage input; // compared in full: equal hashes are not enough
        QImage output;
        qsizetype bytes;
    };
    static Key keyOf(const QImage& alpha, double radius)
    {
        return {qHash(QByteArrayView(alpha.constBits(), alpha.sizeInBytes())), alpha.width(), alpha.height(),
                radius};
    }
    std::list<Entry> m_entries;
    qsizetype m_bytes = 0;
};

} // namespace

QImage sw::sharedBlurredAlpha(const QImage& image, double radius)
{
    static BlurMemory memory;
    const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
    if (alpha.isNull() || !(radius >= 0.5))
        return alpha;
    return memory.blurred(alpha, radius);
}

QImage sw::blurredAlpha(const QImage& image, double radius)
{
    QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
    if (alpha.isNull() || !(radius >= 0.5))
        return alpha;
    const int width = alpha.width(), height = alpha.height();
    std::vector<float> plane(size_t(width) * height), scratch(plane.size());
    for (int y = 0; y < height; ++y) {
        const uchar* line = alpha.constScanLine(y);
        for (int x = 0; x < width; ++x)
            plane[size_t(y) * width + x] = line[x];
    }
    const std::vector<float> kernel = gaussianKernel(radius);
    blurPass(plane, scratch, width, height, true, kernel);
    blurPass(scratch, plane, width, height, false, kernel);
    for (int y = 0; y < height; ++y) {
        uchar* line = alpha.scanLine(y);
        for (int x = 0; x < width; ++x)
            line[x] = uchar(std::clamp(std::lround(plane[size_t(y) * width + x]), 0L, 255L));
    }
    return alpha;
}
