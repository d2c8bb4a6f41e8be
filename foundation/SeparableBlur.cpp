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

// The standard deviation of a kernel, which the box passes reproduce.
double deviationOf(const std::vector<float>& kernel)
{
    const int half = int(kernel.size() / 2);
    double variance = 0;
    for (int i = -half; i <= half; ++i)
        variance += double(kernel[i + half]) * i * i;
    return std::sqrt(variance);
}

// A box pass: the mean over 2r + 1 pixels with the next pixel on either side
// weighted by end. Integer widths alone (the usual sigma-to-box conversion)
// miss the variance by up to a width's step, which showed as 10 levels of 255
// on a small shape; the end weights meet it exactly (Gwosdek et al., 2011).
struct Box
{
    int r;
    float end, scale;
};

Box boxFor(double variance)
{
    const int r = std::max(0, int(std::floor(0.5 * std::sqrt(12 * variance + 1) - 0.5)));
    const double end = (2 * r + 1) * (r * (r + 1) - 3 * variance) / (6 * (variance - (r + 1.0) * (r + 1.0)));
    return {r, float(end), float(1 / (2 * r + 1 + 2 * end))};
}

// One box pass along each row; outside counts as zero.
void boxRows(const float* in, float* out, int width, int height, const Box& box)
{
    const int r = box.r;
    const auto at = [width](const float* line, int x) { return x >= 0 && x < width ? line[x] : 0.0f; };
    for (int y = 0; y < height; ++y) {
        const float* line = in + size_t(y) * width;
        float* target = out + size_t(y) * width;
        float sum = 0;
        for (int x = 0; x < std::min(r, width); ++x)
            sum += line[x];
        for (int x = 0; x < width; ++x) {
            sum += at(line, x + r) - at(line, x - r - 1);
            target[x] = (sum + box.end * (at(line, x - r - 1) + at(line, x + r + 1))) * box.scale;
        }
    }
}

// The same down each column, a row at a time so that memory is read in order.
void boxColumns(const float* in, float* out, int width, int height, const Box& box, std::vector<float>& sums)
{
    const int r = box.r;
    sums.assign(size_t(width), 0.0f);
    const auto row = [&](int y) { return in + size_t(y) * width; };
    for (int y = 0; y < std::min(r, height); ++y)
        for (int x = 0; x < width; ++x)
            sums[x] += row(y)[x];
    for (int y = 0; y < height; ++y) {
        if (y + r < height)
            for (int x = 0; x < width; ++x)
                sums[x] += row(y + r)[x];
        if (y - r - 1 >= 0)
            for (int x = 0; x < width; ++x)
                sums[x] -= row(y - r - 1)[x];
        float* target = out + size_t(y) * width;
        for (int x = 0; x < width; ++x)
            target[x] = sums[x];
        for (int end : {y - r - 1, y + r + 1})
            if (end >= 0 && end < height)
                for (int x = 0; x < width; ++x)
                    target[x] += box.end * row(end)[x];
        for (int x = 0; x < width; ++x)
            target[x] *= box.scale;
    }
}

// The mean of each n x n block of the alpha; blocks past the edge count the missing pixels as zero.
std::vector<float> reduced(const QImage& alpha, int n, int width, int height)
{
    std::vector<float> plane(size_t(width) * height, 0.0f);
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* line = alpha.constScanLine(y);
        float* target = plane.data() + size_t(y / n) * width;
        for (int x = 0; x < alpha.width(); ++x)
            target[x / n] += line[x];
    }
    const float scale = 1.0f / float(n * n);
    for (float& v : plane)
        v *= scale;
    return plane;
}

// Where output pixel i falls between the reduced pixels: the lower one and the upper one's weight.
struct Tap
{
    int lower, upper;
    float weight;
};

std::vector<Tap> taps(int length, int reducedLength, int n)
{
    std::vector<Tap> result(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        const double at = (i + 0.5) / n - 0.5;
        const int lower = int(std::floor(at));
        result[i] = {std::clamp(lower, 0, reducedLength - 1), std::clamp(lower + 1, 0, reducedLength - 1),
                     float(at - lower)};
    }
    return result;
}

// The reduced plane enlarged n times into alpha, bilinearly.
void enlarge(const std::vector<float>& plane, int width, int height, int n, QImage& alpha)
{
    const std::vector<Tap> across = taps(alpha.width(), width, n), down = taps(alpha.height(), height, n);
    std::vector<float> line(static_cast<size_t>(width));
    for (int y = 0; y < alpha.height(); ++y) {
        const Tap& t = down[y];
        const float* a = plane.data() + size_t(t.lower) * width;
        const float* b = plane.data() + size_t(t.upper) * width;
        for (int x = 0; x < width; ++x)
            line[x] = a[x] + (b[x] - a[x]) * t.weight;
        uchar* target = alpha.scanLine(y);
        for (int x = 0; x < alpha.width(); ++x) {
            const Tap& s = across[x];
            const float v = line[s.lower] + (line[s.upper] - line[s.lower]) * s.weight;
            target[x] = uchar(std::clamp(v + 0.5f, 0.0f, 255.0f));
        }
    }
}

// Below this radius in pixels boxes of odd widths are too coarse, and the exact kernel is short.
constexpr double kExactRadius = 3.0;
// The widest radius the box passes run at, in pixels; a wider blur runs on a copy reduced to fit.
constexpr double kWorkingRadius = 16.0;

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
        QImage output = sw::boxBlurredAlpha(alpha, radius);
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

QImage sw::boxBlurredAlpha(const QImage& image, double radius)
{
    if (!(radius > kExactRadius))
        return blurredAlpha(image, radius);
    QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
    if (alpha.isNull())
        return alpha;
    const int n = int(std::ceil(radius / kWorkingRadius));
    const int width = (alpha.width() + n - 1) / n, height = (alpha.height() + n - 1) / n;
    std::vector<float> plane = reduced(alpha, n, width, height), scratch(plane.size()), sums;
    // Reducing by block means and enlarging bilinearly blur too, by (n² - 1) / 12 and
    // (n² - 1) / 6 in variance: the boxes make up the rest.
    const double sigma = deviationOf(gaussianKernel(radius));
    const double rest = std::sqrt(std::max(0.0, sigma * sigma - (n * n - 1) / 4.0)) / n;
    const Box box = boxFor(rest * rest / 3);
    for (int pass = 0; pass < 3; ++pass) {
        boxRows(plane.data(), scratch.data(), width, height, box);
        boxColumns(scratch.data(), plane.data(), width, height, box, sums);
    }
    enlarge(plane, width, height, n, alpha);
    return alpha;
}
