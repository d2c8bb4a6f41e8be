/*
 * Builds SVG text in memory from fixed formulas, giving benchmarks pictures of known size and
 * cost. The map and the blurred polygons draw their numbers from a Numbers object made afresh in
 * the call, while the other pictures compute theirs from the index alone; nothing is kept between
 * calls. The text is a template filled by chained QString::arg calls, where a call replaces the
 * lowest-numbered marker left, so the order of the calls must follow the markers' numbers. The
 * finished text is returned as UTF-8 bytes.
 */
#include "PictureGenerator.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QString>

#include <array>
#include <cmath>

namespace bench {

namespace {

// Width and height serve both as the drawing's size and as its viewBox, so one map unit is one
// pixel at the map's own size.
constexpr int kMapWidth = 4000;
constexpr int kMapHeight = 3000;
constexpr int kAreas = 5000;
constexpr int kBuildings = 52000;
constexpr int kLabels = 6000;
// In pixels. photoSvg() places its hills at absolute rows, around 1500 and 1950, so a much smaller
// side would cut them off at the bottom.
constexpr int kPhotoSide = 2800;

// The same numbers on every run and every machine.
class Numbers
{
public:
    // A linear congruential step: the multiplication wraps modulo 2^64, which unsigned arithmetic
    // defines. A call advances the state once, so a call added or removed in a picture shifts the
    // numbers after it and changes its bytes.
    double next(double from, double to)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator are its weakest, so the top 53 are taken, as many as a
        // double holds exactly. Divided by 2^53 they give a fraction from 0 to just below 1: with
        // a fraction of 0.5, next(15, 90) gives 52.5.
        return from + (to - from) * double(m_state >> 11) / double(1ULL << 53);
    }

private:
    // A fixed start that callers cannot seed, so two Numbers objects give the same sequence.
    quint64 m_state = 0x5eed;
};

// QString::number writes a decimal point whatever the locale, as SVG needs; a comma would be read
// as a separator. 12.34 becomes 12.3.
QString number(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

QByteArray mapSvg()
{
    Numbers random;
    QString out =
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                       "viewBox=\"0 0 %1 %2\">\n<rect width=\"%1\" height=\"%2\" fill=\"#f2efe9\"/>\n")
            .arg(kMapWidth)
            .arg(kMapHeight);
    // Room for the whole text up front, so that appending some 63,000 elements does not keep
    // copying a growing string.
    out.reserve(5'200'000);
    // Land use in five kinds, each a group of its own as exports write them.
    const std::array<const char*, 5> areaFills{"#c8facc", "#add19e", "#e0dfdf", "#aad3df", "#f5dcba"};
    for (int kind = 0; kind < int(areaFills.size()); ++kind) {
        out += QStringLiteral("<g id=\"landuse-%1\" fill=\"%2\" stroke=\"#9b9b9b\" stroke-width=\"0.6\">\n")
                   .arg(kind)
                   .arg(QLatin1String(areaFills[kind]));
        // Stepping by the number of fills deals the areas out among the groups: kind 2 writes a2,
        // a7, a12 up to a4997. No id comes twice, and a group gets 1,000 areas.
        for (int i = kind; i < kAreas; i += int(areaFills.size())) {
            const double cx = random.next(0, kMapWidth), cy = random.next(0, kMapHeight);
            const double radius = random.next(15, 90);
            out += QStringLiteral("<path id=\"a%1\" d=\"M").arg(i);
            constexpr int kCorners = 12;
            for (int c = 0; c < kCorners; ++c) {
                const double angle = 2 * M_PI * c / kCorners;
                // The angle goes round in equal steps of 30 degrees and only the distance varies,
                // so the outline is an uneven blob that does not cross itself.
                const double r = radius * random.next(0.6, 1.0);
                out += number(cx + r * std::cos(angle)) + QLatin1Char(' ') +
                       number(cy + r * std::sin(angle)) +
                       (c + 1 < kCorners ? QStringLiteral(" ") : QStringLiteral("Z\"/>\n"));
            }
        }
        out += QStringLiteral("</g>\n");
    }
    out += QStringLiteral("<g id=\"buildings\" fill=\"#d9d0c9\" stroke=\"#b9aca0\" stroke-width=\"0.4\">\n");
    for (int i = 0; i < kBuildings; ++i) {
        const double x = random.next(0, kMapWidth), y = random.next(0, kMapHeight);
        const double w = random.next(4, 16), h = random.next(4, 14), skew = random.next(-1.5, 1.5);
        // Relative steps from one corner make a slightly turned four-sided house. With w 10, h 8
        // and skew 1 the corners lie at (0, 0), (10, 1), (9, 9) and (-1, 8) from the start, and z
        // draws the last side.
        out += QStringLiteral("<path id=\"b%1\" d=\"m%2 %3l%4 %5 %6 %7 %8 %9z\"/>\n")
                   .arg(i)
                   .arg(number(x), number(y), number(w), number(skew), number(-skew), number(h), number(-w),
                        number(-skew));
    }
    out +=
        QStringLiteral("</g>\n<g id=\"labels\" font-family=\"DejaVu Sans\" font-size=\"7\" fill=\"#333\">\n");
    const std::array<const char*, 8> streets{"Mill",    "Harbour", "Station", "Church",
                                             "Orchard", "Bridge",  "Market",  "Castle"};
    const std::array<const char*, 4> kinds{"Street", "Road", "Lane", "Way"};
    // The three divisors keep the names distinct: the street changes with every label, the kind
    // every 8, the number every 32. Label 41 is "Harbour Road 2", from 41 % 8 = 1, 41 / 8 % 4 = 1
    // and 41 / 32 + 1 = 2.
    for (int i = 0; i < kLabels; ++i) {
        out += QStringLiteral(
                   "<text id=\"t%1\" x=\"%2\" y=\"%3\" transform=\"rotate(%4 %2 %3)\">%5 %6 %7</text>\n")
                   .arg(i)
                   .arg(number(random.next(0, kMapWidth)), number(random.next(0, kMapHeight)),
                        number(random.next(-60, 60)), QLatin1String(streets[i % streets.size()]),
                        QLatin1String(kinds[(i / 8) % kinds.size()]))
                   .arg(i / 32 + 1);
    }
    out += QStringLiteral("</g>\n</svg>\n");
    return out.toUtf8();
}

// The filter blurs a noise three times, displaces it by a second noise, turns its hue and mixes it
// with that second noise; both the rectangle and the circle go through it. Index 10 gives a first
// base frequency of 0.0180, a first blur of 7.70 and a hue turn of 10 degrees (370 modulo 360).
QByteArray costlySvg(int index)
{
    const int i = index;
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\" viewBox=\"0 0 1000 "
               "1000\">\n<title>Costly picture %1: turbulence under chained blurs, "
               "displaced</title>\n<defs>\n"
               "<filter id=\"f\" x=\"0\" y=\"0\" width=\"1\" height=\"1\" "
               "color-interpolation-filters=\"sRGB\">\n"
               "<feTurbulence type=\"fractalNoise\" baseFrequency=\"%2\" numOctaves=\"10\" seed=\"%3\" "
               "result=\"n\"/>\n"
               "<feGaussianBlur in=\"n\" stdDeviation=\"%4\" result=\"b1\"/>\n"
               "<feGaussianBlur in=\"b1\" stdDeviation=\"%5\" result=\"b2\"/>\n"
               "<feGaussianBlur in=\"b2\" stdDeviation=\"%6\" result=\"b3\"/>\n"
               "<feTurbulence type=\"turbulence\" baseFrequency=\"%7\" numOctaves=\"9\" seed=\"%8\" "
               "result=\"m\"/>\n"
               "<feDisplacementMap in=\"b3\" in2=\"m\" scale=\"%9\" xChannelSelector=\"R\" "
               "yChannelSelector=\"G\" result=\"d\"/>\n"
               "<feColorMatrix in=\"d\" type=\"hueRotate\" values=\"%10\" result=\"c\"/>\n"
               "<feComposite in=\"c\" in2=\"m\" operator=\"arithmetic\" k1=\"0.3\" k2=\"0.6\" k3=\"0.4\" "
               "k4=\"0\"/>\n</filter>\n"
               "<radialGradient id=\"g\"><stop offset=\"0\" stop-color=\"%11\"/><stop offset=\"1\" "
               "stop-color=\"#224\"/></radialGradient>\n</defs>\n"
               "<rect width=\"1000\" height=\"1000\" fill=\"url(#g)\" filter=\"url(#f)\"/>\n"
               "<circle cx=\"%12\" cy=\"%13\" r=\"%14\" fill=\"#fff\" fill-opacity=\"0.3\" "
               "filter=\"url(#f)\"/>\n</svg>\n")
        .arg(i)
        .arg(QString::number(0.011 + i * 0.0007, 'f', 4))
        .arg(i * 7 + 3)
        .arg(QString::number(4 + i * 0.37, 'f', 2))
        .arg(QString::number(9 + i * 0.21, 'f', 2))
        .arg(QString::number(3 + i * 0.13, 'f', 2))
        .arg(QString::number(0.027 + i * 0.0005, 'f', 4))
        .arg(i * 11 + 5)
        .arg(40 + i)
        .arg((i * 37) % 360)
        .arg(QStringLiteral("#%1").arg((quint64(i) * 2654435761ULL) % 0xffffff, 6, 16, QLatin1Char('0')))
        .arg(300 + i * 5)
        .arg(400 + i * 3)
        .arg(200 + i)
        .toUtf8();
}

QByteArray blurredSvg(int index)
{
    Numbers numbers;
    // Index n starts n numbers into the one sequence, so the same numbers fall on other corners
    // and colours.
    for (int skip = 0; skip < index; ++skip)
        numbers.next(0, 1);
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"600\" "
                                 "viewBox=\"0 0 800 600\">\n<defs><filter id=\"b\"><feGaussianBlur "
                                 "stdDeviation=\"%1\"/></filter></defs>\n<g filter=\"url(#b)\">\n")
                      .arg(20 + index % 5);
    // The text is plain ASCII, so its length in characters is its size in bytes. The last polygon
    // and the closing tags go a little past the limit.
    while (svg.size() < 47 * 1024) {
        QString points;
        for (int corner = 0; corner < 6; ++corner)
            points += number(numbers.next(0, 800)) + u',' + number(numbers.next(0, 600)) + u' ';
        svg += QStringLiteral("<polygon points=\"%1\" fill=\"#%2\" fill-opacity=\"0.6\"/>\n")
                   .arg(points.trimmed())
                   .arg(int(numbers.next(0, 0xffffff)), 6, 16, QLatin1Char('0'));
    }
    return (svg + QStringLiteral("</g>\n</svg>\n")).toUtf8();
}

QByteArray translucentSvg(int index)
{
    const auto colour = [index](int salt) {
        // Widened to 64 bits before the multiplication, which would overflow an int. The remainder
        // stays below 0xffffff and is padded with zeros, so there are six digits: index 0 with
        // salt 1 gives #377a4f, and a product of 0 gives #000000.
        return QStringLiteral("#%1").arg((quint64(index * 2 + salt) * 2654435761ULL) % 0xffffff, 6, 16,
                                         QLatin1Char('0'));
    };
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\" "
                          "viewBox=\"0 0 200 200\">\n<g opacity=\"0.5\">\n"
                          "<rect x=\"%1\" y=\"20\" width=\"110\" height=\"110\" fill=\"%2\"/>\n"
                          "<circle cx=\"120\" cy=\"%3\" r=\"60\" fill=\"%4\" stroke=\"#222\"/>\n"
                          "<path d=\"M20 190 L100 %5 L190 190 Z\" fill=\"%6\"/>\n</g>\n</svg>\n")
        .arg(10 + index % 30)
        .arg(colour(0))
        .arg(110 + index % 20)
        .arg(colour(1))
        .arg(130 + index % 40)
        .arg(colour(2))
        .toUtf8();
}

// Paints the photo row by row, packs it as a PNG in memory and embeds that as base64. The result
// is empty when the PNG cannot be written.
QByteArray photoSvg(int index)
{
    QImage photo(kPhotoSide, kPhotoSide, QImage::Format_RGB888);
    const double phase = index * 0.7;
    for (int y = 0; y < kPhotoSide; ++y) {
        uchar* line = photo.scanLine(y);
        const int down = y * 255 / kPhotoSide;
        for (int x = 0; x < kPhotoSide; ++x) {
            // The far ridge stays within rows 1360 to 1640 and the near one within 1750 to 2150,
            // so they never meet. The phase is added in one and subtracted in the other, so the
            // index moves them in opposite directions.
            const int far = int(1500 + 140 * std::sin(x / 410.0 + phase));
            const int near = int(1950 + 200 * std::sin(x / 260.0 - phase));
            uchar* pixel = line + 3 * x;
            // The near hill must be tested first: its rows also lie below the far ridge, and would
            // otherwise take the far hill's colour.
            if (y > near) {
                pixel[0] = uchar(70 + down / 10), pixel[1] = 105, pixel[2] = 40;
            } else if (y > far) {
                pixel[0] = 95, pixel[1] = uchar(120 + index % 40), pixel[2] = 150;
            } else {
                pixel[0] = uchar(110 + down / 3), pixel[1] = uchar(160 + down / 4),
                pixel[2] = uchar(235 - index % 20);
            }
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0); // the most compression
    if (!writer.write(photo))
        return {};
    // Base64 has no percent sign, so the marker still to be filled after it cannot be mistaken.
    // The frame's 40-wide stroke is centred on a square from 20 to 2780, so its outer edge meets
    // the picture's.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"%1\" height=\"%1\" "
                          "viewBox=\"0 0 %1 %1\">\n<image width=\"%1\" height=\"%1\" "
                          "xlink:href=\"data:image/png;base64,%2\"/>\n"
                          "<rect x=\"20\" y=\"20\" width=\"%3\" height=\"%3\" fill=\"none\" stroke=\"#fff\" "
                          "stroke-width=\"40\"/>\n</svg>\n")
        .arg(kPhotoSide)
        .arg(QString::fromLatin1(png.toBase64()))
        .arg(kPhotoSide - 40)
        .toUtf8();
}

} // namespace bench
