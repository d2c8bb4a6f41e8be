// What an output tells the user of its pictures from outside is what it will
// be drawn with: a picture read from its backup in place of its own file,
// which its reader refused, is drawn and not named. A picture whose drawing at
// the output's size goes beyond its bound of work is drawn at the largest size
// the bound allows (not its first look), each size tried having at most a
// quarter of the pixels of the one before, and is named as drawn at lower
// resolution: Cancel ends the output, Stop ends it and its steps, and a
// second output of that size goes straight to the drawing that was made.
// However many pictures it draws, an output holds at once no more of their
// drawings than the bounds of what is kept and held, and the one it paints;
// and it looks its page over once for all it takes of its pictures, and once
// more to find nothing lacking, asking for vectors only where it plays them. Drawn on the window's thread
// past a second, it shows how many of its pictures are drawn, and Stop there ends it: the pictures left are
// not drawn, and it is not made. A drawing two askers want at once (a screen and an output of one size) is
// made once.
#include "HeldHelper.h"
#include "TestSupport.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureCache.h"
#include "platform/picture/PictureDifference.h"
#include "platform/picture/PictureMemory.h"
#include "platform/picture/PictureNeeds.h"
#include "platform/picture/PictureOutput.h"
#include "platform/picture/PictureWork.h"
#include "platform/picture/RemoteDrawings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <malloc.h>

namespace {

// Drawings of more pixels than this go beyond the bound of work of the helper below.
constexpr qint64 kBoundPixels = 100000;
// The output's own size: the picture over a page of 1200 x 800 pixels.
constexpr QSize kPage(1200, 800);
const QSizeF kPicturePoints(30, 20);

qint64 pixelsOf(const QSize& size)
{
    return qint64(size.width()) * size.height();
}

QByteArray pictureBytes(const QString& said)
{
    static int made = 0;
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\"><rect "
                          "width=\"30\" height=\"20\" fill=\"red\"/><!-- %1 %2 %3 --></svg>")
        .arg(said)
        .arg(++made)
        .arg(QCoreApplication::applicationPid())
        .toUtf8();
}

QColor middleOf(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool isRed(const QColor& colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

// A reader that refuses bytes that say "damaged", and draws the others red.
sw::PictureProtocol::Reply refusingTheDamaged(const sw::PictureProtocol::Request& request)
{
    if (request.op != sw::PictureProtocol::Op::Open || !request.bytes.contains("damaged"))
        return sw::test::redPicture(request);
    sw::PictureProtocol::Reply reply;
    reply.reason = QStringLiteral("the SVG picture cannot be read: it holds no drawing");
    return reply;
}

// Pictures of 30 x 20 points answered in this process: their first look green, their drawings red,
// those of more than kBoundPixels beyond their bound. It keeps what it was asked to draw and what it
// drew; held, an overrun is answered once it is let go.
class BoundedHelper
{
public:
    BoundedHelper()
    {
        sw::test::serveInProcess(
            [this](const sw::PictureProtocol::Request& request) { return serve(request); });
    }
    ~BoundedHelper()
    {
        letGo();
        for (int i = 0; i < 2000 && sw::PictureWork::pending() > 0; ++i)
            QTest::qWait(10);
        sw::test::serveInProcess(nullptr);
    }
    BoundedHelper(const BoundedHelper&) = delete;
    BoundedHelper& operator=(const BoundedHelper&) = delete;

    void holdOverruns()
    {
        const std::lock_guard lock(m_mutex);
        m_holding = true;
    }
    void letGo()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_holding = false;
        }
        m_changed.notify_all();
    }
    std::vector<QSize> asked() const
    {
        const std::lock_guard lock(m_mutex);
        return m_asked;
    }
    std::vector<QSize> drawn() const
    {
        const std::lock_guard lock(m_mutex);
        return m_drawn;
    }
    int overruns() const
    {
        const std::lock_guard lock(m_mutex);
        return m_overruns;
    }

private:
    sw::PictureProtocol::Reply serve(const sw::PictureProtocol::Request& request)
    {
        sw::PictureProtocol::Reply reply = sw::test::redPicture(request);
        if (request.op == sw::PictureProtocol::Op::Open && !reply.image.isNull())
            reply.image.fill(Qt::green);
        if (request.op != sw::PictureProtocol::Op::Rasterize)
            return reply;
        std::unique_lock lock(m_mutex);
        m_asked.push_back(request.pixels);
        if (pixelsOf(request.pixels) <= kBoundPixels) {
            m_drawn.push_back(request.pixels);
            return reply;
        }
        ++m_overruns;
        m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return !m_holding; });
        sw::PictureProtocol::Reply overran;
        overran.stopped = true;
        overran.reason = QStringLiteral("the drawing was stopped at its allowance");
        return overran;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    int m_overruns = 0;
    std::vector<QSize> m_asked;
    std::vector<QSize> m_drawn;
};

// A PDF page at 300 dpi of these pixels, written into the buffer.
std::unique_ptr<QPdfWriter> pdfPage(QBuffer& buffer, const QSize& page)
{
    buffer.open(QIODevice::WriteOnly);
    auto writer = std::make_unique<QPdfWriter>(&buffer);
    writer->setResolution(300);
    writer->setPageLayout(QPageLayout(QPageSize(QSizeF(page) * 72 / 300, QPageSize::Point),
                                      QPageLayout::Portrait, QMarginsF()));
    return writer;
}

// The picture over the whole of an image, or of a PDF page at 300 dpi, of these pixels, made as an
// output is.
sw::PictureOutput::Outcome madeWith(const sw::Image& picture, bool pdf, QImage* image,
                                    const QSize& page = kPage)
{
    const auto over = [&picture, page](QPainter& painter) {
        picture.draw(painter, QRectF(QPointF(0, 0), QSizeF(page)));
    };
    if (!pdf) {
        *image = QImage(page, QImage::Format_ARGB32_Premultiplied);
        image->fill(Qt::white);
        return sw::PictureOutput::drawOnto(*image, over, QStringLiteral("the test")).outcome();
    }
    QBuffer buffer;
    const std::unique_ptr<QPdfWriter> writer = pdfPage(buffer, page);
    const sw::PictureOutput prepared = sw::PictureOutput::prepare(*writer, over, QStringLiteral("the test"));
    if (prepared.ready()) {
        QPainter painter(writer.get());
        over(painter);
    }
    return prepared.outcome();
}

// Bytes the process has allocated and not freed.
qint64 allocated()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

QString namesOf(const std::vector<sw::PictureOutput::LeftOut>& named)
{
    QStringList names;
    for (const sw::PictureOutput::LeftOut& left : named)
        names << left.picture + QStringLiteral(": ") + left.why;
    return names.join(u'\n');
}

} // namespace

class TestPictureOutput : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::vector<sw::PictureOutput::LeftOut> m_named;
    bool m_madeAnyway = true;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        sw::PictureCache::useFolder(m_dir.filePath(QStringLiteral("cache")));
        sw::PictureCache::clear();
        m_named.clear();
        m_madeAnyway = true;
        sw::PictureOutput::setConfirmation(
            [this](const std::vector<sw::PictureOutput::LeftOut>& leftOut, const QString&) {
                m_named = leftOut;
                return m_madeAnyway;
            });
    }
    void cleanup()
    {
        sw::PictureOutput::setConfirmation({});
        sw::PictureWork::setWaiter({});
    }
    void cleanupTestCase() { sw::PictureCache::useFolder(QString()); }

    // Its own file refused (the alert named it "cannot be read" though the backup's was drawn),
    // in the output's wait or before it.
    void aPictureReadFromItsBackupIsNotNamed_data()
    {
        QTest::addColumn<bool>("refusedBefore");
        QTest::newRow("its own file refused in the output's wait") << false;
        QTest::newRow("its own file refused before the output") << true;
    }
    void aPictureReadFromItsBackupIsNotNamed()
    {
        QFETCH(bool, refusedBefore);
        const sw::test::AsTheWindow window;
        // Its own file read once a wait has begun: in the output's, refused there.
        sw::test::HeldHelper helper(&refusingTheDamaged);
        sw::PictureWork::setWaiter([&helper](const sw::PictureWork::Wait& wait) {
            helper.release();
            while (!wait.done())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return true;
        });
        // As a document reads its picture: its own file's bytes, the backup's file to fall back on.
        const QString folder = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()));
        const QString own = folder + QStringLiteral("/Cover.slvdoc/art.svg");
        const QString backup = folder + QStringLiteral("/Cover~.slvdoc/art.svg");
        const QByteArray whole = pictureBytes(QStringLiteral("whole"));
        QVERIFY(QDir().mkpath(QFileInfo(backup).path()));
        QFile file(backup);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(whole) == whole.size());
        file.close();
        const std::shared_ptr<sw::Image> picture =
            sw::Image::fromDataSoon(pictureBytes(QStringLiteral("damaged")), nullptr, own);
        QVERIFY(picture);
        picture->setFallbackFile(backup);
        if (refusedBefore)
            QVERIFY(picture->waitForLook(QStringLiteral("Reading the picture")));

        QImage made;
        QCOMPARE(int(madeWith(*picture, false, &made, QSize(300, 200))),
                 int(sw::PictureOutput::Outcome::Ready));
        QVERIFY2(m_named.empty(), qPrintable(namesOf(m_named)));
        QVERIFY(picture->isValid());
        QVERIFY2(isRed(middleOf(made)), qPrintable(middleOf(made).name()));
    }

    void anOutputDrawsAsSharpAsItsBoundAllows_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("ending");
        for (const bool pdf : {false, true})
            for (const char* ending : {"Make It Anyway", "Cancel", "Stop"})
                QTest::addRow("%s, %s", pdf ? "a PDF" : "an image", ending)
                    << pdf << QString::fromLatin1(ending);
    }
    void anOutputDrawsAsSharpAsItsBoundAllows()
    {
        QFETCH(bool, pdf);
        QFETCH(QString, ending);
        const sw::test::AsTheWindow window;
        BoundedHelper helper;
        m_madeAnyway = ending == QLatin1String("Make It Anyway");
        // Stop pressed while its drawing is beyond its bound: what is asked after it is nothing.
        size_t askedBeforeStop = 0;
        if (ending == QLatin1String("Stop")) {
            helper.holdOverruns();
            sw::PictureWork::setWaiter([&](const sw::PictureWork::Wait& wait) {
                while (!wait.done() && helper.overruns() == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                if (wait.done())
                    return true;
                wait.stop->stop();
                askedBeforeStop = helper.asked().size();
                helper.letGo();
                return false;
            });
        }
        const std::shared_ptr<sw::Image> picture =
            sw::Image::fromDataSoon(pictureBytes(QStringLiteral("plain")));
        QVERIFY(picture && picture->waitForLook(QStringLiteral("Reading the picture")) && picture->isValid());

        QImage made;
        const sw::PictureOutput::Outcome outcome = madeWith(*picture, pdf, &made);
        const std::vector<QSize> asked = helper.asked();
        QVERIFY(!asked.empty());
        // Its own size first, then each at most a quarter of the one before.
        QCOMPARE(asked.front(), kPage);
        for (size_t i = 1; i < asked.size(); ++i)
            QVERIFY2(pixelsOf(asked[i]) * 4 <= pixelsOf(asked[i - 1]),
                     qPrintable(QStringLiteral("%1 × %2 after %3 × %4")
                                    .arg(asked[i].width())
                                    .arg(asked[i].height())
                                    .arg(asked[i - 1].width())
                                    .arg(asked[i - 1].height())));
        if (ending == QLatin1String("Stop")) {
            QCOMPARE(int(outcome), int(sw::PictureOutput::Outcome::Stopped));
            QTRY_COMPARE_WITH_TIMEOUT(sw::PictureWork::pending(), 0, 20000);
            QCOMPARE(helper.asked().size(), askedBeforeStop);
            QVERIFY(helper.drawn().empty());
            return;
        }
        // The largest its bound allows, more than its first look, and named as such.
        const std::vector<QSize> drawn = helper.drawn();
        QCOMPARE(drawn.size(), size_t(1));
        QCOMPARE(drawn.front(), asked.back());
        QVERIFY(pixelsOf(drawn.front()) * 4 > kBoundPixels);
        QVERIFY(pixelsOf(drawn.front()) >
                pixelsOf(sw::PictureDifference::cellComparisonSize(kPicturePoints)));
        QCOMPARE(m_named.size(), size_t(1));
        QVERIFY2(m_named.front().lowered, qPrintable(namesOf(m_named)));
        QVERIFY2(m_named.front().why.contains(
                     QStringLiteral("%1 × %2 pixels").arg(drawn.front().width()).arg(drawn.front().height())),
                 qPrintable(namesOf(m_named)));
        if (ending == QLatin1String("Cancel")) {
            QCOMPARE(int(outcome), int(sw::PictureOutput::Outcome::Cancelled));
            return;
        }
        QCOMPARE(int(outcome), int(sw::PictureOutput::Outcome::Ready));
        // Its drawing, not its first look.
        if (!pdf)
            QVERIFY2(isRed(middleOf(made)), qPrintable(middleOf(made).name()));

        // Known beyond its bound at that size: the next output asks nothing, and names it again.
        m_named.clear();
        QCOMPARE(int(madeWith(*picture, pdf, &made)), int(sw::PictureOutput::Outcome::Ready));
        QCOMPARE(helper.asked().size(), asked.size());
        QCOMPARE(m_named.size(), size_t(1));
        QVERIFY(m_named.front().lowered);
        if (!pdf)
            QVERIFY2(isRed(middleOf(made)), qPrintable(middleOf(made).name()));
    }

    void anOutputIsLookedOverOnceAndChecked_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("looksKnown");
        QTest::addColumn<int>("lookOvers");
        // A PDF asks for vectors first; these have none, so it takes their pixels.
        QTest::newRow("a PDF of pictures read") << true << true << 2;
        QTest::newRow("an image of pictures read") << false << true << 2;
        QTest::newRow("a PDF of pictures still being read") << true << false << 2;
        QTest::newRow("an image of pictures still being read") << false << false << 2;
    }
    void anOutputIsLookedOverOnceAndChecked()
    {
        QFETCH(bool, pdf);
        QFETCH(bool, looksKnown);
        QFETCH(int, lookOvers);
        const sw::test::AsTheWindow window;
        // Vectors are asked for only where they are played: not for pixels on the window's thread.
        std::atomic<int> vectorsAsked{0};
        sw::test::serveInProcess([&vectorsAsked](const sw::PictureProtocol::Request& request) {
            vectorsAsked += request.op == sw::PictureProtocol::Op::Vectors ? 1 : 0;
            return sw::test::redPicture(request);
        });
        const auto served = qScopeGuard([] { sw::test::serveInProcess(nullptr); });
        std::vector<std::shared_ptr<sw::Image>> pictures;
        for (int i = 0; i < 6; ++i)
            pictures.push_back(sw::Image::fromDataSoon(pictureBytes(QStringLiteral("looked over"))));
        if (looksKnown)
            QVERIFY(sw::Image::waitForLooks(pictures, QStringLiteral("Reading the pictures")));
        QImage image(kPage, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QBuffer buffer;
        const std::unique_ptr<QPdfWriter> writer = pdfPage(buffer, kPage);
        int looked = 0;
        const auto draw = [&](QPainter& painter) {
            looked += sw::PictureNeeds::of(painter) ? 1 : 0;
            for (size_t i = 0; i < pictures.size(); ++i)
                pictures[i]->draw(painter, QRectF(QPointF(200.0 * double(i), 0), QSizeF(200, 200)));
        };
        const sw::PictureOutput made = sw::PictureOutput::drawOnto(
            pdf ? static_cast<QPaintDevice&>(*writer) : image, draw, QStringLiteral("the test"));
        QVERIFY(made.ready());
        QCOMPARE(looked, lookOvers);
        QCOMPARE(vectorsAsked > 0, pdf);
        if (!pdf)
            QVERIFY2(isRed(image.pixelColor(1100, 100)), qPrintable(image.pixelColor(1100, 100).name()));
    }

    void aDrawingAskedTwiceAtOnceIsMadeOnce()
    {
        const QSize pixels(640, 480);
        std::mutex mutex;
        std::condition_variable changed;
        int asked = 0;
        bool released = false;
        sw::test::serveInProcess([&](const sw::PictureProtocol::Request& request) {
            if (request.op == sw::PictureProtocol::Op::Rasterize && request.pixels == pixels) {
                std::unique_lock lock(mutex);
                ++asked;
                changed.notify_all();
                // Held until the second asker has come.
                changed.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
            }
            return sw::test::redPicture(request);
        });
        const auto served = qScopeGuard([] { sw::test::serveInProcess(nullptr); });
        const std::shared_ptr<sw::Image> picture =
            sw::Image::fromDataSoon(pictureBytes(QStringLiteral("twice")));
        QVERIFY(picture && picture->waitForLook(QStringLiteral("Reading the picture")));
        QImage first, second;
        std::thread one([&] { first = picture->drawnFor(pixels, QStringLiteral("Drawing the picture")); });
        {
            std::unique_lock lock(mutex);
            QVERIFY(changed.wait_for(lock, std::chrono::seconds(60), [&] { return asked == 1; }));
        }
        std::thread two([&] { second = picture->drawnFor(pixels, QStringLiteral("Drawing the picture")); });
        // The second asker is under way, waiting for the first or asking anew.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        {
            const std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        one.join();
        two.join();
        QCOMPARE(asked, 1);
        QCOMPARE(first.size(), pixels);
        QCOMPARE(second.size(), pixels);
        QVERIFY(isRed(middleOf(first)) && isRed(middleOf(second)));
    }

    void aLongDrawingShowsItsProgressAndStops_data()
    {
        QTest::addColumn<int>("eachMilliseconds"); // what drawing each picture takes
        QTest::addColumn<bool>("stopped");         // Stop pressed as it shows
        QTest::newRow("quick: shown nothing") << 0 << false;
        QTest::newRow("long, left to end") << 150 << false;
        QTest::newRow("long, stopped") << 150 << true;
    }
    void aLongDrawingShowsItsProgressAndStops()
    {
        QFETCH(int, eachMilliseconds);
        QFETCH(bool, stopped);
        const sw::test::AsTheWindow window;
        sw::test::serveInProcess(&sw::test::redPicture);
        const auto served = qScopeGuard([] {
            sw::test::serveInProcess(nullptr);
            sw::PictureOutput::setProgressShower({});
        });
        const int pictures = 12;
        std::vector<std::shared_ptr<sw::Image>> drawn;
        for (int i = 0; i < pictures; ++i)
            drawn.push_back(sw::Image::fromDataSoon(pictureBytes(QStringLiteral("slow"))));
        std::vector<sw::PictureOutput::Progress> shown;
        sw::PictureOutput::setProgressShower([&](const sw::PictureOutput::Progress& progress) {
            shown.push_back(progress);
            return stopped;
        });
        const auto draw = [&](QPainter& painter) {
            const bool looking = sw::PictureNeeds::of(painter) != nullptr;
            for (const std::shared_ptr<sw::Image>& picture : drawn) {
                picture->draw(painter, QRectF(0, 0, 300, 200));
                if (looking)
                    continue;
                QTest::qSleep(eachMilliseconds);
            }
        };
        QImage image(QSize(300, 200), QImage::Format_ARGB32_Premultiplied);
        const sw::PictureOutput made = sw::PictureOutput::drawOnto(image, draw, QStringLiteral("the test"));

        if (eachMilliseconds == 0) {
            QVERIFY(made.ready());
            QVERIFY(shown.empty());
            return;
        }
        QVERIFY(!shown.empty());
        QVERIFY2(shown.front().what.contains(QStringLiteral("the test")), qPrintable(shown.front().what));
        QCOMPARE(shown.front().total, pictures);
        // Past its quiet second: some pictures were drawn first.
        QVERIFY(shown.front().drawn > 1);
        QVERIFY(shown.back().ended);
        if (!stopped) {
            QVERIFY(made.ready());
            QCOMPARE(shown[shown.size() - 2].drawn, pictures);
            return;
        }
        QCOMPARE(int(made.outcome()), int(sw::PictureOutput::Outcome::Stopped));
        QVERIFY(!made.refusal().isEmpty());
        // What the drawing reached after Stop draws no picture: nothing more was drawn of them.
        QCOMPARE(shown.size(), size_t(2));
        QVERIFY(shown.front().drawn < pictures);
    }

    // Each over a whole page of 1400 x 1400 pixels, together more than the bounds: all were held
    // at once until the page was drawn.
    void anOutputHoldsNoMoreThanItsBound_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("pictures");
        QTest::newRow("an image of many pictures") << false << 48;
        QTest::newRow("a PDF of many pictures") << true << 48;
        QTest::newRow("an image of one picture") << false << 1;
    }
    void anOutputHoldsNoMoreThanItsBound()
    {
        QFETCH(bool, pdf);
        QFETCH(int, pictures);
        const sw::test::AsTheWindow window;
        sw::test::serveInProcess(&sw::test::redPicture);
        const auto served = qScopeGuard([] { sw::test::serveInProcess(nullptr); });
        std::vector<std::shared_ptr<sw::Image>> drawn;
        for (int i = 0; i < pictures; ++i) {
            drawn.push_back(sw::Image::fromDataSoon(pictureBytes(QStringLiteral("held"))));
            QVERIFY(drawn.back() && drawn.back()->waitForLook(QStringLiteral("Reading the picture")));
        }
        const QSize page(1400, 1400);
        const qint64 drawing = qint64(page.width()) * page.height() * 4;
        QImage image(page, QImage::Format_ARGB32_Premultiplied);
        QBuffer buffer;
        const std::unique_ptr<QPdfWriter> writer = pdfPage(buffer, page);
        QPaintDevice& device = pdf ? static_cast<QPaintDevice&>(*writer) : image;

        const qint64 before = allocated();
        qint64 most = 0;
        int red = 0;
        const auto draw = [&](QPainter& painter) {
            const bool looking = sw::PictureNeeds::of(painter) != nullptr;
            for (const std::shared_ptr<sw::Image>& picture : drawn) {
                if (!looking && !pdf)
                    painter.fillRect(QRect(QPoint(0, 0), page), Qt::white);
                picture->draw(painter, QRectF(QPointF(0, 0), QSizeF(page)));
                if (looking)
                    continue;
                most = std::max(most, allocated() - before);
                red += pdf || isRed(middleOf(image)) ? 1 : 0;
            }
        };
        const sw::PictureOutput prepared =
            sw::PictureOutput::prepare(device, draw, QStringLiteral("the test"));
        QVERIFY(prepared.ready());
        {
            QPainter painter(&device);
            draw(painter);
        }
        QCOMPARE(red, pictures);
        // Kept among all pictures, held for outputs, kept with the answers in memory, and the one
        // drawn with what reads it back.
        const qint64 bound = sw::PictureMemory::kBytes + sw::RemoteDrawings::kHeldBytes + 64LL * 1024 * 1024 +
                             3 * drawing + 16LL * 1024 * 1024;
        QVERIFY2(most <= bound, qPrintable(QStringLiteral("%1 MB held at once, %2 MB allowed")
                                               .arg(most / (1024 * 1024))
                                               .arg(bound / (1024 * 1024))));
    }
};

SW_TEST(TestPictureOutput)
#include "tst_pictureoutput.moc"
