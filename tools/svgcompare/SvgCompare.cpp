// Draws SVG pictures as the picture reader draws them on screen and as
// rsvg-convert does, at one pixel size, and counts the pixels that differ (both
// laid on white; a pixel differs when a channel is off by more than the
// tolerance). Run by hand, to hold our SVG drawing against the one other
// programs on the desktop show:
//
//   sw_svgcompare [--side N] [--tolerance T] [--over P] [--sheets DIR] [--print]
//                 [--manifest FILE --sources DIR] [FILE.svg ...]
//
// One line per picture (differing pixels, pixels, percent, RMSE, path), then
// the totals. --sheets writes, for each picture over P percent, ours beside
// rsvg-convert's. --print draws ours as a print or a PDF export receives it
// (onto a device that keeps vectors) and counts the pictures kept as vectors.
#include "ClipartManifest.h"

#include "platform/picture/Image.h"
#include "platform/picture/PictureDifference.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <QProcess>

#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>

namespace {

struct Drawings
{
    QImage ours;
    QImage theirs;
    QString failure;
};

QSize pixelsFor(const QSizeF& size, int side)
{
    const double k = side / std::max(size.width(), size.height());
    return QSize(std::max(1, int(std::lround(size.width() * k))),
                 std::max(1, int(std::lround(size.height() * k))));
}

// The picture as the canvas's cache receives it, drawn whole into its
// pixels; or recorded as a print receives it and played back.
QImage ourDrawing(const sw::Image& image, const QSize& pixels, bool print)
{
    const QRectF all(QPointF(0, 0), QSizeF(pixels));
    if (!print)
        return sw::PictureDifference::drawing(
            pixels, [&](QPainter& painter, const QRectF&) { image.draw(painter, all); });
    QPicture recorded;
    {
        QPainter recorder(&recorded);
        image.draw(recorder, all);
    }
    return sw::PictureDifference::drawing(
        pixels, [&](QPainter& painter, const QRectF&) { painter.drawPicture(0, 0, recorded); });
}

struct Job
{
    QString path;
    QSize pixels;
    std::shared_ptr<sw::Image> image;
    QString failure;
    std::unique_ptr<QProcess> convert;
};

void start(Job& job, int side)
{
    QString error;
    job.image = sw::Image::fromFile(job.path, &error);
    if (!job.image) {
        job.failure = QStringLiteral("ours: ") + error;
        return;
    }
    job.pixels = pixelsFor(job.image->size(), side);
    job.convert = std::make_unique<QProcess>();
    job.convert->start(QStringLiteral("rsvg-convert"),
                       {QStringLiteral("-f"), QStringLiteral("png"), QStringLiteral("-w"),
                        QString::number(job.pixels.width()), QStringLiteral("-h"),
                        QString::number(job.pixels.height()), job.path});
}

Drawings finish(Job& job, bool print)
{
    Drawings result;
    if (!job.convert) {
        result.failure = job.failure;
        return result;
    }
    result.ours = ourDrawing(*job.image, job.pixels, print);
    if (!job.convert->waitForFinished(120000) || job.convert->exitCode() != 0) {
        result.failure = QStringLiteral("rsvg-convert: ") +
                         QString::fromLocal8Bit(job.convert->readAllStandardError()).trimmed();
        return result;
    }
    result.theirs = QImage::fromData(job.convert->readAllStandardOutput(), "PNG")
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (result.theirs.size() != result.ours.size())
        result.failure = QStringLiteral("rsvg-convert drew %1 x %2 pixels")
                             .arg(result.theirs.width())
                             .arg(result.theirs.height());
    return result;
}

void writeSheet(const QString& folder, const QString& path, const Drawings& drawings)
{
    QImage sheet(drawings.ours.width() * 2 + 4, drawings.ours.height(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        painter.drawImage(0, 0, drawings.ours);
        painter.fillRect(drawings.ours.width(), 0, 4, sheet.height(), Qt::black);
        painter.drawImage(drawings.ours.width() + 4, 0, drawings.theirs);
    }
    QString name = QFileInfo(path).completeBaseName();
    sheet.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption side(QStringLiteral("side"), QStringLiteral("longer side, pixels"),
                                  QStringLiteral("N"), QStringLiteral("200"));
    const QCommandLineOption tolerance(QStringLiteral("tolerance"),
                                       QStringLiteral("channel tolerance, 0-255"), QStringLiteral("T"),
                                       QStringLiteral("32"));
    const QCommandLineOption over(QStringLiteral("over"),
                                  QStringLiteral("percent a picture counts as drawn otherwise"),
                                  QStringLiteral("P"), QStringLiteral("1"));
    const QCommandLineOption sheets(
        QStringLiteral("sheets"), QStringLiteral("folder for side-by-side drawings"), QStringLiteral("DIR"));
    const QCommandLineOption manifest(QStringLiteral("manifest"), QStringLiteral("clip-art manifest"),
                                      QStringLiteral("FILE"));
    const QCommandLineOption sources(QStringLiteral("sources"), QStringLiteral("the manifest's SVG folder"),
                                     QStringLiteral("DIR"), QStringLiteral("/usr/share/openclipart/svg"));
    const QCommandLineOption print(QStringLiteral("print"),
                                   QStringLiteral("draw as a print receives the picture"));
    parser.addOptions({side, tolerance, over, sheets, manifest, sources, print});
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("SVG files"));
    parser.process(app);

    QStringList paths = parser.positionalArguments();
    if (parser.isSet(manifest)) {
        QString error;
        const auto entries = readClipartManifest(parser.value(manifest), error);
        if (!entries) {
            std::fprintf(stderr, "sw_svgcompare: %s\n", qPrintable(error));
            return 1;
        }
        for (const ClipartEntry& entry : *entries)
            paths << QDir(parser.value(sources)).filePath(entry.source);
    }
    const int sidePixels = parser.value(side).toInt();
    const int channelTolerance = parser.value(tolerance).toInt();
    const double overPercent = parser.value(over).toDouble();
    if (parser.isSet(sheets))
        QDir().mkpath(parser.value(sheets));

    qint64 differing = 0, pixels = 0, over1 = 0, over10 = 0, failed = 0, vectors = 0;
    double rmse = 0;
    // rsvg-convert draws the next pictures while ours draws this one.
    std::deque<Job> running;
    qsizetype next = 0;
    while (next < paths.size() || !running.empty()) {
        while (next < paths.size() && running.size() < 4) {
            running.emplace_back();
            running.back().path = paths.at(next++);
            start(running.back(), sidePixels);
        }
        Job job = std::move(running.front());
        running.pop_front();
        const Drawings drawings = finish(job, parser.isSet(print));
        if (!drawings.failure.isEmpty()) {
            ++failed;
            std::printf("-\t-\t-\t-\t%s\t%s\n", qPrintable(job.path), qPrintable(drawings.failure));
            continue;
        }
        const auto count = sw::PictureDifference::count(drawings.ours, drawings.theirs, channelTolerance);
        const double percent = 100 * count.fraction();
        differing += count.differing;
        pixels += count.pixels;
        rmse += count.rmse;
        over1 += percent > 1;
        over10 += percent > 10;
        if (parser.isSet(print))
            vectors += job.image->vector() && job.image->keepsLookInPdf();
        std::printf("%lld\t%lld\t%.2f\t%.1f\t%s\n", count.differing, count.pixels, percent, count.rmse,
                    qPrintable(job.path));
        if (parser.isSet(sheets) && percent > overPercent)
            writeSheet(parser.value(sheets), job.path, drawings);
    }
    const qint64 compared = paths.size() - failed;
    std::printf(
        "# files %lld, compared %lld, not drawn %lld; over 1%% of pixels differing %lld, over 10%% %lld; "
        "pixels differing %lld of %lld (%.2f%%); mean RMSE %.2f; into a PDF as vectors %lld\n",
        qint64(paths.size()), compared, failed, over1, over10, differing, pixels,
        pixels ? 100.0 * differing / pixels : 0.0, compared ? rmse / compared : 0.0, vectors);
    return 0;
}
