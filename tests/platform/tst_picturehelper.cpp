// The picture helper as the program uses it: pictures read and drawn from
// several threads at once, each answered; a picture decided once, whose
// answers a later process finds in the cache folder without asking the helper;
// answers checked before they are used, wherever they come from: a stand-in
// helper, a planted or damaged cache entry, a cache folder that links
// elsewhere; and pictures decided beside the window: a screen's drawing never
// waits (a stand-in, then the drawing once it came, told to the main thread)
// and the window's thread asks no helper; what was refused or drawn beyond its
// bound stays so for the same bytes in the next process, and a machine too
// busy to give the helpers their time changes no outcome; a document's budget of wasted work ends its
// drawings; Stop ends what runs, and a request stopped before its turn starts nothing; an export with the
// answers kept asks no helper at all; a helper started ahead has its readers loaded and waits for its
// first picture; and replies and frames that are no answer are refused.
#include "HeldHelper.h"
#include "HeldPictureThreads.h"
#include "HelperProcesses.h"
#include "PdfOutput.h"
#include "TestSupport.h"
#include "platform/NotificationCenter.h"
#include "platform/picture/Image.h"
#include "platform/picture/PictureBudget.h"
#include "platform/picture/PictureCache.h"
#include "platform/picture/PictureHelper.h"
#include "platform/picture/PictureKinds.h"
#include "platform/picture/PictureOutput.h"
#include "platform/picture/PictureWork.h"
#include "platform/picture/Recording.h"
#include "platform/picture/RemotePicture.h"
#include "platform/picture/RemoteVectorImage.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <QBuffer>
#include <QDataStream>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using sw::test::helperProcesses;

QByteArray blurredSvg(int colour)
{
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\"><filter id=\"b\">"
               "<feGaussianBlur stdDeviation=\"1\"/></filter><rect x=\"5\" y=\"5\" width=\"20\" "
               "height=\"10\" fill=\"#%1\" filter=\"url(#b)\"/></svg>")
        .arg(colour, 6, 16, QLatin1Char('0'))
        .toUtf8();
}

using sw::test::pdfOf;

QByteArray plainSvg(int colour)
{
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\"><rect x=\"5\" "
               "y=\"5\" width=\"20\" height=\"10\" fill=\"#%1\"/></svg>")
        .arg(colour, 6, 16, QLatin1Char('0'))
        .toUtf8();
}

// A fixture of the review's, told apart from its twin by what it says in a comment.
QByteArray outside(const QString& file, int variant = 0)
{
    return sw::test::readFixture(QStringLiteral("outside/") + file) +
           QStringLiteral("<!-- %1 -->").arg(variant).toUtf8();
}

// Its middle pixel's red: the stand-in is light grey, a drawing of a blurred blue square has none.
int redInTheMiddle(const QImage& image)
{
    return qRed(image.pixel(image.width() / 2, image.height() / 2));
}

QByteArray pdfOfSquare()
{
    return pdfOf([](QPainter& painter) { painter.fillRect(QRectF(5, 5, 20, 10), Qt::darkGreen); });
}

QByteArray printed(const sw::Image& image)
{
    return pdfOf([&image](QPainter& painter) { image.draw(painter, QRectF(0, 0, 30, 20)); });
}

bool coloured(const QImage& image)
{
    return !image.isNull() && qAlpha(image.pixel(image.width() / 2, image.height() / 2)) > 0;
}

// The review's reproducer: a recording whose polygon says it has 0x7fffffff points.
QByteArray hostileRecording()
{
    QByteArray bytes;
    const auto put = [&bytes](const auto& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
    };
    put(quint32(0x53575243));
    put(quint32(1));
    put(30.0);
    put(20.0);
    put(quint8(14)); // a polygon
    put(quint8(0));
    put(quint32(0x7fffffff));
    return bytes + QByteArray(109, '\0');
}

// A helper that answers everything well but its vectors.
sw::PictureProtocol::Reply standIn(const sw::PictureProtocol::Request& request)
{
    if (request.op != sw::PictureProtocol::Op::Vectors)
        return sw::test::redPicture(request);
    sw::PictureProtocol::Reply reply;
    reply.done = true;
    reply.data = hostileRecording();
    return reply;
}

QString entryPath(const QString& folder, const QByteArray& bytes)
{
    const sw::ImageKind kind = sw::PictureKinds::sniff(bytes);
    return folder + u'/' + QString::fromLatin1(sw::PictureCache::key(kind, bytes).toHex());
}

enum class Harm { StandInHelper, PlantedEntry, FlippedByte };

// How a reply's drawing comes beside its message.
enum class PixelFile { None, Sealed, Unsealed, Short };

// A reply with a drawing of these pixels, red.
sw::PictureProtocol::Reply drawnReply(const QSize& pixels)
{
    sw::PictureProtocol::Reply reply;
    reply.done = true;
    reply.size = QSizeF(30, 20);
    if (!pixels.isEmpty()) {
        reply.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        reply.image.fill(Qt::red);
    }
    return reply;
}

// Large enough that its pixels travel in a file.
constexpr QSize kFilePixels(200, 200);

QByteArray encoded(const sw::PictureProtocol::Reply& reply)
{
    return sw::PictureProtocol::encode(reply);
}

// The message of a reply whose pixels travel in a file, saying another size of them (its last 8 bytes).
QByteArray withPixelSize(qint32 width, qint32 height)
{
    QByteArray message = encoded(drawnReply(kFilePixels));
    QByteArray size;
    QDataStream out(&size, QIODevice::WriteOnly);
    out << width << height;
    return message.replace(message.size() - 8, 8, size);
}

// A memory file of the bytes, as the helper hands pixels over: sealed, or not.
int memoryFile(const QByteArray& bytes, bool sealed)
{
    const int file = ::memfd_create("sw-test", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (file < 0 || ::write(file, bytes.constData(), size_t(bytes.size())) != bytes.size() ||
        (sealed && ::fcntl(file, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0))
        qFatal("no memory file");
    return file;
}

// What the program reads for a frame whose header is written by hand: its length
// and marks (1: the message is in a file, 2: pixels are), a file passed beside it
// when one is given, then the bytes; the helper's end closed after them.
bool readHandmadeFrame(quint32 length, quint32 marks, int file, const QByteArray& bytes, int milliseconds)
{
    int sockets[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        qFatal("no socket pair");
    const auto closeSockets = qScopeGuard([&sockets] {
        ::close(sockets[0]);
        if (sockets[1] >= 0)
            ::close(sockets[1]);
    });
    quint32 header[2] = {length, marks};
    iovec part{header, sizeof(header)};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr out{};
    out.msg_iov = &part;
    out.msg_iovlen = 1;
    if (file >= 0) {
        out.msg_control = control;
        out.msg_controllen = sizeof(control);
        cmsghdr* descriptors = CMSG_FIRSTHDR(&out);
        descriptors->cmsg_level = SOL_SOCKET;
        descriptors->cmsg_type = SCM_RIGHTS;
        descriptors->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(descriptors), &file, sizeof(int));
    }
    if (::sendmsg(sockets[1], &out, MSG_NOSIGNAL) != qsizetype(sizeof(header)) ||
        ::send(sockets[1], bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) != bytes.size())
        qFatal("the frame was not sent");
    if (milliseconds == 0) {
        ::close(sockets[1]);
        sockets[1] = -1;
    }
    QByteArray message;
    int pixels = -1;
    const bool read = sw::PictureProtocol::readFrame(sockets[0], &message, &pixels,
                                                     QDeadlineTimer(milliseconds ? milliseconds : 5000));
    if (pixels >= 0)
        ::close(pixels);
    return read;
}

} // namespace

Q_DECLARE_METATYPE(Harm)
Q_DECLARE_METATYPE(PixelFile)

class TestPictureHelper : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_cache.isValid());
        sw::PictureCache::useFolder(m_cache.path());
        sw::PictureCache::clear();
    }
    void cleanupTestCase() { sw::PictureCache::useFolder(QString()); }

    // The catalogues decode pictures on a pool of threads while the window draws its own.
    void manyThreadsAtOnce()
    {
        std::atomic<int> drawn{0};
        std::vector<std::thread> workers;
        for (int thread = 0; thread < 4; ++thread)
            workers.emplace_back([thread, &drawn] {
                for (int i = 0; i < 6; ++i) {
                    const auto image =
                        sw::Image::fromData(i % 2 ? pdfOfSquare() : blurredSvg(thread * 64 + i));
                    drawn += image && coloured(image->rasterized(QSize(60, 40)));
                }
            });
        for (int i = 0; i < 6; ++i) {
            const auto image = sw::Image::fromData(blurredSvg(0xff0000 + i));
            QVERIFY(image && coloured(image->rasterized(QSize(30, 20))));
        }
        for (std::thread& worker : workers)
            worker.join();
        QCOMPARE(drawn.load(), 24);
    }

    // The catalogues' pool lets its threads go when idle: a helper started by one
    // serves the next thread's pictures as they come (it was ended with that thread,
    // and a picture asked meanwhile was taken for one beyond its bound).
    void helperOutlivesTheThreadThatStartedIt()
    {
        std::shared_ptr<sw::Image> image;
        std::thread([&image] { image = sw::Image::fromData(pdfOfSquare()); }).join();
        QVERIFY(image);
        const int started = sw::PictureHelper::started();
        QTest::qWait(200); // the started thread's end reaches the helper
        QTest::failOnWarning(QRegularExpression(QStringLiteral("could not be drawn")));
        bool drawn = false;
        std::thread([&] { drawn = coloured(image->rasterized(QSize(60, 40))); }).join();
        QVERIFY(drawn);
        QCOMPARE(sw::PictureHelper::started(), started);
    }

    // Read, shown and printed once, a picture's answers are kept by its bytes:
    // a later process (its memory empty) reads and prints it without a request.
    void decidedOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("SVG") << blurredSvg(0x3366cc);
        QTest::newRow("PDF") << pdfOfSquare();
    }
    void decidedOnce()
    {
        QFETCH(QByteArray, bytes);
        {
            const auto image = sw::Image::fromData(bytes);
            QVERIFY(image);
            QVERIFY(!printed(*image).isEmpty());
        }
        sw::PictureCache::clearMemory();
        const int asked = sw::PictureHelper::requests();
        const auto again = sw::Image::fromData(bytes);
        QVERIFY(again);
        QVERIFY(again->keepsLookInPdf());
        QVERIFY(!printed(*again).isEmpty());
        QCOMPARE(sw::PictureHelper::requests(), asked);
    }

    // Whatever the helper or the cache hands back is checked before it is
    // used: a bad answer costs that picture's vectors, which are then drawn as
    // pixels or asked for again, never the program.
    // A kept look is held to what the helper's answer is: one planted without a sound size is decided
    // again, and the picture shows at its own.
    void plantedLookDecidedAgain_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("infinitely wide") << QSizeF(std::numeric_limits<double>::infinity(), 20);
        QTest::newRow("not a number high") << QSizeF(40, std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("none") << QSizeF(0, 0);
    }
    void plantedLookDecidedAgain()
    {
        QFETCH(QSizeF, size);
        const QByteArray bytes = plainSvg(0x304050 + int(size.width() > 1e9) + 2 * int(size.isNull()));
        sw::PictureCache::keepLook(sw::PictureCache::key(sw::ImageKind::Svg, bytes), {.size = size});
        sw::PictureCache::clearMemory();
        const auto image = sw::Image::fromData(bytes);
        QVERIFY(image);
        QCOMPARE(image->size(), QSizeF(30, 20));
    }

    void answersAreChecked_data()
    {
        QTest::addColumn<Harm>("harm");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("vectorsInTheEnd");
        QTest::newRow("a stand-in helper's recording of 0x7fffffff points")
            << Harm::StandInHelper << blurredSvg(0x102030) << false;
        QTest::newRow("a cache entry planted with it, SVG")
            << Harm::PlantedEntry << blurredSvg(0x405060) << true;
        QTest::newRow("a cache entry planted with it, PDF") << Harm::PlantedEntry << pdfOfSquare() << true;
        QTest::newRow("a kept answer with one byte flipped")
            << Harm::FlippedByte << blurredSvg(0x708090) << true;
    }
    void answersAreChecked()
    {
        QFETCH(Harm, harm);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, vectorsInTheEnd);
        const auto inProcess = qScopeGuard([] { sw::test::serveInProcess(nullptr); });
        const QByteArray key = sw::PictureCache::key(sw::PictureKinds::sniff(bytes), bytes);
        switch (harm) {
        case Harm::StandInHelper:
            sw::test::serveInProcess(&standIn);
            break;
        case Harm::PlantedEntry:
            sw::PictureCache::keepVectors(key, {.recording = hostileRecording()});
            sw::PictureCache::clearMemory();
            break;
        case Harm::FlippedByte: {
            {
                const auto image = sw::Image::fromData(bytes);
                QVERIFY(image && image->keepsLookInPdf());
            }
            QFile entry(entryPath(m_cache.path(), bytes));
            QVERIFY(entry.open(QIODevice::ReadWrite));
            const qint64 middle = entry.size() / 2;
            entry.seek(middle);
            const char byte = entry.read(1).at(0);
            entry.seek(middle);
            entry.write(QByteArray(1, char(byte ^ 0x10)));
            entry.close();
            sw::PictureCache::clearMemory();
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is damaged")));
            break;
        }
        }
        const int asked = sw::PictureHelper::requests();
        const auto image = sw::Image::fromData(bytes);
        QVERIFY(image);
        QCOMPARE(image->keepsLookInPdf(), vectorsInTheEnd);
        QVERIFY(!printed(*image).isEmpty());
        QVERIFY(coloured(image->rasterized(QSize(30, 20))));
        if (harm != Harm::StandInHelper) {
            // Decided again, and kept well this time.
            QVERIFY(sw::PictureHelper::requests() > asked);
            sw::PictureCache::clearMemory();
            const std::optional<sw::PictureCache::Vectors> kept = sw::PictureCache::vectors(key);
            QVERIFY(kept && sw::Recording::read(kept->recording));
        }
    }

    // Only the cache's own entries are ever deleted, and nothing through a link.
    void deletesOnlyItsOwnEntries_data()
    {
        QTest::addColumn<bool>("folderIsALink");
        QTest::newRow("a photo folder beside the entries") << false;
        QTest::newRow("the cache folder a link to a photo folder") << true;
    }
    void deletesOnlyItsOwnEntries()
    {
        QFETCH(bool, folderIsALink);
        QTemporaryDir home;
        const QString photos = home.filePath(QStringLiteral("Photos"));
        QVERIFY(QDir().mkpath(photos));
        QStringList kept;
        for (int i = 0; i < 30; ++i) {
            QFile photo(QStringLiteral("%1/IMG_%2.jpg").arg(photos).arg(i, 4, 10, QLatin1Char('0')));
            QVERIFY(photo.open(QIODevice::WriteOnly));
            photo.write(QByteArray(1000, 'p'));
            kept << photo.fileName();
        }
        const QString folder = home.filePath(QStringLiteral("pictures"));
        if (folderIsALink) {
            QVERIFY(QFile::link(photos, folder));
        } else {
            QVERIFY(QDir().mkpath(folder));
            // A photo in the folder's place of an entry, and a link named as one.
            const QString named = folder + u'/' + QString(64, u'a');
            QVERIFY(QFile::link(kept.first(), named));
            // What a process that ended while writing left, long ago and just now.
            for (const char* left : {".writing-Ab12Cd", ".writing-Ef34Gh"}) {
                QFile file(folder + u'/' + QLatin1String(left));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("part");
            }
            QFile stale(folder + QStringLiteral("/.writing-Ab12Cd"));
            QVERIFY(stale.open(QIODevice::ReadWrite));
            QVERIFY(stale.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1),
                                      QFileDevice::FileModificationTime));
        }
        sw::PictureCache::useFolder(folder);
        const QByteArray bytes = blurredSvg(0xa0b0c0);
        {
            const auto image = sw::Image::fromData(bytes);
            QVERIFY(image && !printed(*image).isEmpty());
        }
        QCOMPARE(QFileInfo::exists(entryPath(folder, bytes)), !folderIsALink);
        sw::PictureCache::clear();
        QVERIFY(!QFileInfo::exists(entryPath(folder, bytes)) || folderIsALink);
        if (!folderIsALink) {
            QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/.writing-Ab12Cd")));
            QVERIFY(QFileInfo::exists(folder + QStringLiteral("/.writing-Ef34Gh")));
        }
        for (const QString& photo : std::as_const(kept))
            QVERIFY2(QFileInfo::exists(photo), qPrintable(photo));
        QCOMPARE(QDir(photos).entryList(QDir::Files).size(), 30);
    }

    void screenDrawingWaitsForNothing()
    {
        const sw::test::AsTheWindow window;
        int arrived = 0;
        sw::NotificationCenter::defaultCenter().addObserver(
            this, QString::fromLatin1(sw::PictureWork::kPictureArrived), nullptr,
            [&arrived](const sw::Notification&) { ++arrived; });
        const int mainThread = sw::PictureHelper::requestsFromMainThread();
        // Held, so that a warm helper cannot answer before the screen asks.
        sw::test::HeldPictureThreads held;
        const auto image = sw::Image::fromDataSoon(blurredSvg(0x0000ff));
        QVERIFY(image);
        const auto onScreen = [&image] { return image->rasterized(QSize(60, 40)); };
        // Asked before it came: a stand-in of the size asked, light grey.
        const QImage first = onScreen();
        QCOMPARE(first.size(), QSize(60, 40));
        QVERIFY(redInTheMiddle(first) > 200);
        held.release();
        QTRY_VERIFY_WITH_TIMEOUT(redInTheMiddle(onScreen()) < 60, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(arrived > 0, 5000);
        QCOMPARE(sw::PictureHelper::requestsFromMainThread(), mainThread);
        sw::NotificationCenter::defaultCenter().removeObserver(this);
    }

    // The same bytes in the next process: refused, or not drawn beyond the bound on screen, without a
    // helper. The bound a drawing overran is a hint: an output tries it again.
    void remembered_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused at its first look")
            << outside(QStringLiteral("turbulence.svg")) << QSize() << true;
        QTest::newRow("a drawing beyond its bound")
            << outside(QStringLiteral("blur-layers.svg")) << QSize(2400, 2400) << false;
    }
    void remembered()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, pixels);
        QFETCH(bool, refused);
        if (!refused)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be drawn")));
        QString first;
        {
            const auto image = sw::Image::fromData(bytes, &first);
            QCOMPARE(!image, refused);
            if (image)
                (void)image->rasterized(pixels);
        }
        sw::PictureCache::clearMemory();
        const int asked = sw::PictureHelper::requests();
        QString again;
        const auto image = sw::Image::fromData(bytes, &again);
        QCOMPARE(!image, refused);
        QCOMPARE(again, first);
        if (refused) {
            // Remembered for its cost, not as unreadable: its folder's backup is no better.
            const auto kept = sw::Image::fromDataSoon(bytes);
            QVERIFY(kept && kept->waitForLook(QStringLiteral("Reading the picture")));
            QCOMPARE(int(kept->refusalCause()), int(sw::PictureRefusal::Costly));
            QCOMPARE(sw::PictureHelper::requests(), asked);
            return;
        }
        {
            const sw::test::AsTheWindow window;
            QVERIFY(!image->rasterized(pixels).isNull());
            QTRY_VERIFY(!sw::PictureWork::pending());
        }
        QCOMPARE(sw::PictureHelper::requests(), asked);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be drawn")));
        QVERIFY(!image->rasterized(pixels).isNull());
        QVERIFY(sw::PictureHelper::requests() > asked);
    }

    // Once its budget of work is spent (the first looks fit in it, a drawing beyond its bound spends it),
    // a document's pictures ask the helper nothing more: no drawing, vectors or PDF. What was not drawn
    // is not held against the pictures: only the one that overran its own bound is remembered so.
    void documentBudget()
    {
        auto budget = std::make_shared<sw::PictureBudget>(2.0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be drawn")));
        const QByteArray firstBytes = outside(QStringLiteral("blur-layers.svg"), 1);
        const QByteArray secondBytes = outside(QStringLiteral("blur-layers.svg"), 2);
        std::shared_ptr<sw::Image> first, second;
        {
            const sw::PictureBudget::Scope scope(budget);
            first = sw::Image::fromData(firstBytes);
            second = sw::Image::fromData(secondBytes);
        }
        QVERIFY(first && second);
        (void)first->rasterized(QSize(2400, 2400));
        QVERIFY(budget->spent());
        const int asked = sw::PictureHelper::requests();
        QVERIFY(!second->rasterized(QSize(2400, 2400)).isNull());
        QVERIFY(!second->keepsLookInPdf());
        const auto* remote = dynamic_cast<const sw::RemoteVectorImage*>(second->vector());
        QVERIFY(remote);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be written as PDF")));
        QVERIFY(remote->pdf().isEmpty());
        QCOMPARE(sw::PictureHelper::requests(), asked);
        sw::PictureCache::clearMemory();
        const auto overran = [](const QByteArray& bytes) {
            const auto look = sw::PictureCache::look(sw::PictureCache::key(sw::ImageKind::Svg, bytes));
            return look ? look->overranAt : -1;
        };
        QVERIFY(overran(firstBytes) > 0);
        QCOMPARE(overran(secondBytes), 0);
    }

    // Stop in a document's strip ends the reading of its pictures under way, not another document's:
    // a stopped picture is not refused nor remembered so, its screen asks nothing more of it, and it is
    // read when a command next needs it.
    void stopped()
    {
        const sw::test::AsTheWindow window;
        const QByteArray bytes = outside(QStringLiteral("turbulence.svg"), 3);
        auto document = std::make_shared<sw::PictureBudget>();
        auto other = std::make_shared<sw::PictureBudget>();
        const int asked = sw::PictureHelper::requests();
        std::shared_ptr<sw::Image> image, bystander;
        {
            const sw::PictureBudget::Scope scope(document);
            image = sw::Image::fromDataSoon(bytes);
        }
        {
            const sw::PictureBudget::Scope scope(other);
            bystander = sw::Image::fromDataSoon(blurredSvg(0x00ff00));
        }
        QVERIFY(image && bystander);
        QTRY_VERIFY_WITH_TIMEOUT(sw::PictureHelper::requests() > asked, 10000);
        QCOMPARE(document->unread(), 1);
        document->stopReading();
        QTRY_COMPARE_WITH_TIMEOUT(document->unread(), 0, 10000);
        QVERIFY(image->isValid());
        QVERIFY(!image->decided());
        QVERIFY(image->errorString().isEmpty());
        // Its screen asks nothing more of it; the other document's reading goes on.
        (void)image->rasterized(QSize(30, 20));
        QCOMPARE(document->unread(), 0);
        QVERIFY(bystander->waitForLook(QStringLiteral("Reading the picture")));
        QVERIFY(bystander->isValid());
        // Needed by a command, it is read: turbulence goes beyond its bound.
        QVERIFY(image->waitForLook(QStringLiteral("Reading the picture")));
        QVERIFY(!image->isValid());
        QVERIFY2(image->errorString().contains(QStringLiteral("work to draw")),
                 qPrintable(image->errorString()));
    }

    // Stop while an output's pictures are made ends the output at once: nothing of it is drawn, no
    // second wait comes, and nothing it would have taken is asked for.
    void stopWhileAnOutputIsMade()
    {
        const sw::test::AsTheWindow window;
        sw::test::HeldHelper helper(&standIn);
        int waits = 0;
        // As the window's sheet does when Stop is pressed.
        sw::PictureWork::setWaiter([&](const sw::PictureWork::Wait& wait) {
            ++waits;
            while (helper.opened() == 0 && !wait.done())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (wait.done())
                return true;
            helper.release();
            return false;
        });
        const auto plainly = qScopeGuard([] { sw::PictureWork::setWaiter({}); });
        std::vector<std::shared_ptr<sw::Image>> images;
        for (int i = 0; i < 3 * sw::PictureHelper::count() + 2; ++i)
            images.push_back(sw::Image::fromDataSoon(plainSvg(0x400000 + i)));
        sw::PictureOutput::Outcome outcome = sw::PictureOutput::Outcome::Ready;
        const QByteArray pdf = pdfOf(
            [&images](QPainter& painter) {
                for (const auto& image : images)
                    image->draw(painter, QRectF(0, 0, 30, 20));
            },
            {.outcome = &outcome});
        QCOMPARE(int(outcome), int(sw::PictureOutput::Outcome::Stopped));
        QVERIFY(pdf.isEmpty());
        QCOMPARE(waits, 1);
        // The pictures' reading for their document goes on; nothing the output would have taken is asked.
        QTRY_COMPARE_WITH_TIMEOUT(sw::PictureWork::pending(), 0, 20000);
        QCOMPARE(helper.otherwise(), 0);
        QVERIFY(helper.opened() > 0);
    }

    // An output stopped while its picture's drawing waited for a thread: the next output asks for the
    // drawing again, and is not made with the picture's first look in silence.
    void anOutputAfterAStoppedOneHasItsDrawing()
    {
        const sw::test::AsTheWindow window;
        sw::test::serveInProcess([](const sw::PictureProtocol::Request& request) {
            sw::PictureProtocol::Reply reply = sw::test::redPicture(request);
            if (request.op == sw::PictureProtocol::Op::Open && !reply.image.isNull())
                reply.image.fill(Qt::blue);
            return reply;
        });
        const auto inProcess = qScopeGuard([] { sw::test::serveInProcess(nullptr); });
        std::function<bool()> answer;
        sw::PictureWork::setWaiter([&answer](const sw::PictureWork::Wait& wait) {
            if (answer && !answer())
                return false;
            while (!wait.done())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return true;
        });
        const auto plainly = qScopeGuard([] { sw::PictureWork::setWaiter({}); });
        const auto image = sw::Image::fromDataSoon(plainSvg(0x600000));
        QVERIFY(image && image->waitForLook(QStringLiteral("Reading the picture")));
        const auto output = [&image](QImage* made) {
            *made = QImage(300, 200, QImage::Format_ARGB32_Premultiplied);
            made->fill(Qt::white);
            return sw::PictureOutput::drawOnto(
                       *made,
                       [&image](QPainter& painter) {
                           painter.scale(10, 10);
                           image->draw(painter, QRectF(0, 0, 30, 20));
                       },
                       QStringLiteral("the test"))
                .outcome();
        };
        QImage first, second;
        {
            sw::test::HeldPictureThreads held;
            answer = [] { return false; };
            QCOMPARE(int(output(&first)), int(sw::PictureOutput::Outcome::Stopped));
            answer = [&held] {
                held.release();
                return true;
            };
            QCOMPARE(int(output(&second)), int(sw::PictureOutput::Outcome::Ready));
        }
        const QColor middle = second.pixelColor(150, 100);
        QVERIFY2(middle.red() > 200 && middle.blue() < 60, qPrintable(middle.name()));
    }

    // A wait names the picture's file as the user knows it, not the reference its document keeps.
    void waitNamesTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("said");
        QTest::newRow("a file dropped") << "PREFIX_FILE/home/someone/Pictures/cover.svg"
                                        << "Reading the picture cover.svg";
        QTest::newRow("a web picture")
            << "PREFIX_URL_LOADED https://example.org/art/cover.svg https://example.org/page"
            << "Reading the picture cover.svg";
        QTest::newRow("an embedded picture") << "PREFIX_EMBEDDED_0a1b2c3d.svg"
                                             << "Reading the picture";
    }
    void waitNamesTheFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, said);
        const sw::test::AsTheWindow window;
        sw::test::HeldHelper helper(&standIn);
        QString what;
        sw::PictureWork::setWaiter([&](const sw::PictureWork::Wait& wait) {
            what = wait.what;
            helper.release();
            while (!wait.done())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return true;
        });
        const auto plainly = qScopeGuard([] { sw::PictureWork::setWaiter({}); });
        const auto image = sw::Image::fromDataSoon(plainSvg(0x500000));
        QVERIFY(image && image->setName(name));
        QVERIFY(image->waitForLook(QStringLiteral("Reading the picture")));
        QVERIFY(!image->size().isEmpty());
        QCOMPARE(what, said);
    }

    // A request stopped while it waited for its slot sends nothing and starts no helper only to end it.
    void stoppedBeforeItsTurn()
    {
        const auto stopped = [] { return true; };
        const int started = sw::PictureHelper::started();
        const int asked = sw::PictureHelper::requests();
        for (int slot = 0; slot < sw::PictureHelper::count(); ++slot) {
            sw::PictureHelper::Session session(slot);
            const sw::PictureHelper::Answer answer = session
                                                         .calls({{.op = sw::PictureProtocol::Op::Open,
                                                                  .kind = sw::ImageKind::Svg,
                                                                  .bytes = plainSvg(0x102030),
                                                                  .seconds = 1}},
                                                                stopped)
                                                         .front();
            QCOMPARE(int(answer.outcome), int(sw::PictureHelper::Outcome::Stopped));
        }
        sw::RemotePicture picture(sw::ImageKind::Svg, plainSvg(0x102030));
        QCOMPARE(int(picture.open(true, 1, stopped).outcome), int(sw::PictureHelper::Outcome::Stopped));
        QCOMPARE(sw::PictureHelper::requests(), asked);
        QCOMPARE(sw::PictureHelper::started(), started);
    }

    // A machine too busy to give a helper its time (the helpers stopped here, past the while the
    // program once waited by the clock, then let go) changes no picture's outcome: each is read,
    // refused for its cost, or its reader's failure, as on a quiet machine, and remembered as such.
    // Only a helper that does no work and cannot (stopped for good) is ended, for that, and the next
    // process asks again.
    void aBusyMachineChangesNoOutcome_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("pixels"); // none: its first look
        QTest::addColumn<bool>("resumed");
        QTest::addColumn<QString>("refusal"); // what it says; none: read
        QTest::addColumn<int>("cause");
        QTest::addColumn<bool>("remembered");
        const int none = int(sw::PictureRefusal::None);
        QTest::newRow("its first look") << plainSvg(0x305070) << QSize() << true << QString() << none << true;
        QTest::newRow("a drawing") << plainSvg(0x507030) << QSize(90, 60) << true << QString() << none
                                   << true;
        QTest::newRow("a reader that crashes")
            << outside(QStringLiteral("convolve-order21.svg"), 5) << QSize() << true
            << "the SVG picture cannot be read: its reader failed on it"
            << int(sw::PictureRefusal::Unreadable) << true;
        QTest::newRow("beyond its bound of work")
            << outside(QStringLiteral("turbulence.svg"), 5) << QSize() << true
            << "the SVG picture takes more than 1 s of work to draw" << int(sw::PictureRefusal::Costly)
            << true;
        QTest::newRow("a helper stopped for good") << plainSvg(0x703050) << QSize() << false
                                                   << "the SVG picture cannot be read: its reader stopped "
                                                      "responding"
                                                   << int(sw::PictureRefusal::Unreadable) << false;
    }
    void aBusyMachineChangesNoOutcome()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, pixels);
        QFETCH(bool, resumed);
        QFETCH(QString, refusal);
        QFETCH(int, cause);
        QFETCH(bool, remembered);
        std::shared_ptr<sw::Image> image;
        if (!pixels.isEmpty()) {
            image = sw::Image::fromData(bytes);
            QVERIFY(image);
            QTest::failOnWarning(QRegularExpression(QStringLiteral("could not be drawn")));
        }
        for (int slot = 0; slot < sw::PictureHelper::count(); ++slot)
            QVERIFY(sw::PictureHelper::Session(slot).generation() != 0);
        const std::vector<pid_t> helpers = helperProcesses();
        QCOMPARE(int(helpers.size()), sw::PictureHelper::count());
        const double stall = sw::PictureHelper::setStallSeconds(resumed ? 30 : 0.5);
        const auto resume = [&helpers, stall] {
            for (const pid_t helper : helpers)
                ::kill(helper, SIGCONT);
            sw::PictureHelper::setStallSeconds(stall);
        };
        // Let go a second after the program would once have ended it by the clock: twice its seconds
        // of work and two more from its request.
        const double seconds = pixels.isEmpty() ? sw::PictureHelper::Budget::firstLook(bytes.size())
                                                : sw::PictureHelper::Budget::drawing(bytes.size());
        const int asked = sw::PictureHelper::requests();
        std::atomic<bool> over{false};
        std::thread letGo;
        const auto resumeNow = qScopeGuard([&] {
            over = true;
            if (letGo.joinable())
                letGo.join();
            resume();
        });
        for (const pid_t helper : helpers)
            QVERIFY(::kill(helper, SIGSTOP) == 0);
        if (resumed)
            letGo = std::thread([&over, asked, seconds, resume] {
                while (sw::PictureHelper::requests() == asked && !over)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (!over)
                    std::this_thread::sleep_for(std::chrono::duration<double>(2 * seconds + 3));
                resume();
            });
        if (!pixels.isEmpty()) {
            QVERIFY(redInTheMiddle(image->rasterized(pixels)) < 0x60); // the picture's, not the stand-in
            return;
        }
        const auto decided = [](const QByteArray& bytes) {
            const auto look = sw::Image::fromDataSoon(bytes);
            return look && look->waitForLook(QStringLiteral("Reading the picture")) ? look : nullptr;
        };
        image = decided(bytes);
        QVERIFY(image);
        QCOMPARE(image->errorString().isEmpty(), refusal.isEmpty());
        QVERIFY2(image->errorString().startsWith(refusal, Qt::CaseInsensitive),
                 qPrintable(image->errorString()));
        QCOMPARE(int(image->refusalCause()), cause);
        const QString said = image->errorString();
        // The next process: what was decided of the picture is kept, or it is asked again and read.
        image.reset();
        sw::PictureCache::clearMemory();
        over = true;
        if (letGo.joinable())
            letGo.join();
        resume();
        const int before = sw::PictureHelper::requests();
        const auto again = decided(bytes);
        QVERIFY(again);
        QCOMPARE(sw::PictureHelper::requests() == before, remembered);
        QCOMPARE(again->errorString(), remembered ? said : QString());
    }

    // A reply is bytes from another process: one altered anywhere is refused
    // whole. The replies as sent are read, so each refusal is the alteration's.
    void repliesAreChecked_data()
    {
        using sw::PictureProtocol::Reply;
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<PixelFile>("file");
        QTest::addColumn<bool>("read");
        const QSize inMessage(8, 8);
        QTest::newRow("as sent, pixels in the message")
            << encoded(drawnReply(inMessage)) << PixelFile::None << true;
        QTest::newRow("as sent, pixels in a file")
            << encoded(drawnReply(kFilePixels)) << PixelFile::Sealed << true;
        QByteArray otherMark = encoded(drawnReply(inMessage));
        otherMark[0] = char(otherMark[0] ^ 1);
        QTest::newRow("another mark") << otherMark << PixelFile::None << false;
        QTest::newRow("cut short") << encoded(drawnReply(inMessage)).chopped(1) << PixelFile::None << false;
        QTest::newRow("a byte beyond its end")
            << encoded(drawnReply(inMessage)) + QByteArray(1, '\0') << PixelFile::None << false;
        for (const double spent : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
            Reply reply = drawnReply(QSize());
            reply.spent = spent;
            QTest::addRow("spent %g s", spent) << encoded(reply) << PixelFile::None << false;
        }
        Reply sizeless = drawnReply(QSize());
        sizeless.size = QSizeF(std::nan(""), 20);
        QTest::newRow("a size that is no number") << encoded(sizeless) << PixelFile::None << false;
        QTest::newRow("pixels wider than any")
            << withPixelSize(sw::Image::kMaxPixelsPerSide + 1, 1) << PixelFile::Sealed << false;
        QTest::newRow("pixels of a negative width") << withPixelSize(-1, 200) << PixelFile::Sealed << false;
        QTest::newRow("more pixels than any drawing")
            << withPixelSize(sw::Image::kMaxPixelsPerSide, sw::Image::kMaxPixelsPerSide) << PixelFile::Sealed
            << false;
        QTest::newRow("pixels in a file not sealed")
            << encoded(drawnReply(kFilePixels)) << PixelFile::Unsealed << false;
        QTest::newRow("pixels in a file shorter than they")
            << encoded(drawnReply(kFilePixels)) << PixelFile::Short << false;
        QTest::newRow("pixels said to be in a file, none passed")
            << encoded(drawnReply(kFilePixels)) << PixelFile::None << false;
        QTest::newRow("a file beside pixels in the message")
            << encoded(drawnReply(inMessage)) << PixelFile::Sealed << false;
        QTest::newRow("a file beside no drawing")
            << encoded(drawnReply(QSize())) << PixelFile::Sealed << false;
    }
    void repliesAreChecked()
    {
        QFETCH(QByteArray, message);
        QFETCH(PixelFile, file);
        QFETCH(bool, read);
        QImage drawing = drawnReply(kFilePixels).image;
        const QByteArray pixels(reinterpret_cast<const char*>(drawing.constBits()), drawing.sizeInBytes());
        int pixelFile = -1;
        switch (file) {
        case PixelFile::None:
            break;
        case PixelFile::Sealed:
            pixelFile = memoryFile(pixels, true);
            break;
        case PixelFile::Unsealed:
            pixelFile = memoryFile(pixels, false);
            break;
        case PixelFile::Short:
            pixelFile = memoryFile(pixels.left(pixels.size() / 2), true);
            break;
        }
        const auto closeFile = qScopeGuard([pixelFile] {
            if (pixelFile >= 0)
                ::close(pixelFile);
        });
        const std::optional<sw::PictureProtocol::Reply> reply =
            sw::PictureProtocol::decodeReply(message, pixelFile);
        QCOMPARE(bool(reply), read);
        if (reply)
            QCOMPARE(reply->image.pixel(0, 0), qRgb(255, 0, 0));
    }

    // A frame is read whole, as its header says, or refused.
    void framesAreChecked_data()
    {
        QTest::addColumn<quint32>("length");
        QTest::addColumn<quint32>("marks");
        QTest::addColumn<bool>("fileBeside");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("milliseconds"); // 0: the helper's end closes after the bytes
        QTest::addColumn<bool>("read");
        QTest::newRow("as sent") << quint32(4) << quint32(0) << false << QByteArray("abcd") << 0 << true;
        QTest::newRow("longer than any frame") << quint32(sw::PictureProtocol::kMaxFrameBytes + 1)
                                               << quint32(0) << false << QByteArray("abcd") << 0 << false;
        QTest::newRow("its message in a file, none passed")
            << quint32(4) << quint32(1) << false << QByteArray() << 0 << false;
        QTest::newRow("its pixels in a file, none passed")
            << quint32(4) << quint32(2) << false << QByteArray("abcd") << 0 << false;
        QTest::newRow("a file passed, none said")
            << quint32(4) << quint32(0) << true << QByteArray("abcd") << 0 << false;
        QTest::newRow("ends inside its message")
            << quint32(100) << quint32(0) << false << QByteArray("abcd") << 0 << false;
        QTest::newRow("the rest never comes")
            << quint32(100) << quint32(0) << false << QByteArray("abcd") << 100 << false;
    }
    void framesAreChecked()
    {
        QFETCH(quint32, length);
        QFETCH(quint32, marks);
        QFETCH(bool, fileBeside);
        QFETCH(QByteArray, bytes);
        QFETCH(int, milliseconds);
        QFETCH(bool, read);
        const int file = fileBeside ? memoryFile(QByteArray("abcd"), true) : -1;
        const auto closeFile = qScopeGuard([file] {
            if (file >= 0)
                ::close(file);
        });
        QCOMPARE(readHandmadeFrame(length, marks, file, bytes, milliseconds), read);
    }

    // Decided and exported once, the pictures go into the next export from what was kept.
    void exportWithTheAnswersKept()
    {
        const std::vector<QByteArray> bytes = {plainSvg(0x2060a0), blurredSvg(0xa02060)};
        const auto exported = [](const std::vector<std::shared_ptr<sw::Image>>& images,
                                 int* drawingAsked = nullptr) {
            return pdfOf(
                [&images](QPainter& painter) {
                    double x = 0;
                    for (const auto& image : images) {
                        image->draw(painter, QRectF(x, 0, 15, 10));
                        x += 15;
                    }
                },
                {.drawingAsked = drawingAsked});
        };
        QByteArray first;
        {
            std::vector<std::shared_ptr<sw::Image>> images;
            for (const QByteArray& picture : bytes)
                images.push_back(sw::Image::fromDataSoon(picture));
            // Made beforehand, all of it: the export's own drawing asks for nothing.
            int drawingAsked = -1;
            first = exported(images, &drawingAsked);
            QCOMPARE(drawingAsked, 0);
        }
        QVERIFY(first.startsWith("%PDF"));
        sw::PictureCache::clearMemory();
        const int started = sw::PictureHelper::started();
        const int asked = sw::PictureHelper::requests();
        std::vector<std::shared_ptr<sw::Image>> images;
        for (const QByteArray& picture : bytes)
            images.push_back(sw::Image::fromDataSoon(picture));
        const QByteArray again = exported(images);
        QCOMPARE(sw::PictureHelper::requests(), asked);
        QCOMPARE(sw::PictureHelper::started(), started);
        QCOMPARE(again.size(), first.size());
    }

    // Helpers asked nothing for a while end; a picture asked afterwards is opened again in a new one, as
    // after any helper's end, and drawn: it is not refused, and no failure is told.
    void idleHelpersEnd()
    {
        const auto image = sw::Image::fromData(blurredSvg(0x0000ff));
        QVERIFY(image);
        const std::vector<pid_t> helpers = helperProcesses();
        QVERIFY(!helpers.empty());
        const double idle = sw::PictureHelper::setIdleSeconds(0.2);
        const auto restore = qScopeGuard([idle] { sw::PictureHelper::setIdleSeconds(idle); });
        QTRY_COMPARE_WITH_TIMEOUT(sw::PictureHelper::alive(), 0, 20000);
        for (const pid_t helper : helpers) // reaped, not left a zombie
            QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(helper)));
        (void)sw::PictureHelper::takeLastFailure();
        QTest::failOnWarning(QRegularExpression(QStringLiteral("picture")));
        const int started = sw::PictureHelper::started();
        const int asked = sw::PictureHelper::requests();
        QVERIFY(redInTheMiddle(image->rasterized(QSize(90, 60))) < 0x60);
        QVERIFY(sw::PictureHelper::requests() > asked);
        QCOMPARE(sw::PictureHelper::started(), started + 1);
        QVERIFY(image->isValid() && image->errorString().isEmpty());
        QCOMPARE(sw::PictureHelper::takeLastFailure(), QString());
    }

    // A helper whose answer is long in coming (stopped here) is not idle: it answers when it can.
    void busyHelperIsNotIdle()
    {
        const double idle = sw::PictureHelper::setIdleSeconds(0.2);
        const auto restore = qScopeGuard([idle] { sw::PictureHelper::setIdleSeconds(idle); });
        QTRY_COMPARE_WITH_TIMEOUT(sw::PictureHelper::alive(), 0, 20000);
        const int started = sw::PictureHelper::started();
        const int asked = sw::PictureHelper::requests();
        std::vector<pid_t> helpers;
        sw::PictureHelper::Answer answer;
        std::thread asking([&] {
            sw::PictureHelper::Session session(0);
            if (session.generation() == 0)
                return;
            helpers = helperProcesses();
            for (const pid_t helper : helpers)
                ::kill(helper, SIGSTOP);
            answer = session.call({.op = sw::PictureProtocol::Op::Open,
                                   .id = sw::PictureHelper::newPictureId(),
                                   .kind = sw::ImageKind::Svg,
                                   .bytes = plainSvg(0x203040),
                                   .seconds = 5});
        });
        const auto resume = [&] {
            for (const pid_t helper : helpers)
                ::kill(helper, SIGCONT);
            asking.join();
        };
        auto resumeAtAnyEnd = qScopeGuard(resume);
        QTRY_VERIFY_WITH_TIMEOUT(sw::PictureHelper::requests() > asked, 10000);
        QCOMPARE(int(helpers.size()), 1);
        QTest::qWait(1000); // idle five times over, had it not been asked
        QCOMPARE(sw::PictureHelper::alive(), 1);
        QVERIFY(QFileInfo::exists(QStringLiteral("/proc/%1").arg(helpers.front())));
        resume();
        resumeAtAnyEnd.dismiss();
        QCOMPARE(int(answer.outcome), int(sw::PictureHelper::Outcome::Answered));
        QVERIFY(answer.reply.done);
        QCOMPARE(sw::PictureHelper::started(), started + 1);
    }

    // The helper the first window starts ahead has every reader loaded and waits for its first picture,
    // whatever its kind, however long: idle past the bound that ends a helper asked once meanwhile, it
    // is not ended; it answers that picture with no helper started for it and no reader loaded in the
    // request's path (loaded before, in the same process), and is ended as idle after it.
    void startedAheadWaitsForItsFirstPicture_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::newRow("SVG") << blurredSvg(0x306090);
        QTest::newRow("PDF") << pdfOfSquare();
    }
    void startedAheadWaitsForItsFirstPicture()
    {
        QFETCH(QByteArray, picture);
        const double idle = sw::PictureHelper::setIdleSeconds(0.2);
        const auto restore = qScopeGuard([idle] { sw::PictureHelper::setIdleSeconds(idle); });
        QTRY_COMPARE_WITH_TIMEOUT(sw::PictureHelper::alive(), 0, 20000);
        const auto exists = [](pid_t pid) { return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)); };
        const auto opening = [](const QByteArray& bytes) {
            return sw::PictureProtocol::Request{.op = sw::PictureProtocol::Op::Open,
                                                .id = sw::PictureHelper::newPictureId(),
                                                .kind = sw::PictureKinds::sniff(bytes),
                                                .firstLook = true,
                                                .bytes = bytes,
                                                .seconds = 5};
        };
        const int slot = sw::PictureHelper::leastBusySlot();
        const int started = sw::PictureHelper::started();
        bool ahead = false;
        std::thread([&ahead] { ahead = sw::PictureHelper::startAhead(); }).join();
        // Asked, should the test end before its picture: no helper waits ahead for the tests after.
        const auto askedAtAnyEnd = qScopeGuard([slot] {
            if (sw::PictureHelper::alive() > 0)
                std::thread([slot] {
                    sw::PictureHelper::Session(slot).call(
                        {.op = sw::PictureProtocol::Op::Close, .id = sw::PictureHelper::newPictureId()});
                }).join();
        });
        QVERIFY(ahead);
        QCOMPARE(sw::PictureHelper::started(), started + 1);
        const std::vector<pid_t> helpers = helperProcesses();
        QCOMPARE(int(helpers.size()), 1);
        QCOMPARE(sw::test::readersNotLoadedIn(helpers.front()), QStringList());

        // Another slot's helper, asked once, is ended as idle; the one started ahead, idle longer, is not.
        pid_t other = 0;
        sw::PictureHelper::Answer answer;
        std::thread([&] {
            sw::PictureHelper::Session session((slot + 1) % sw::PictureHelper::count());
            answer = session.call(opening(plainSvg(0x102030)));
            for (const pid_t helper : helperProcesses())
                other = helper == helpers.front() ? other : helper;
        }).join();
        QCOMPARE(int(answer.outcome), int(sw::PictureHelper::Outcome::Answered));
        QVERIFY(other != 0);
        QTRY_VERIFY_WITH_TIMEOUT(!exists(other), 20000);
        QVERIFY(exists(helpers.front()));
        QCOMPARE(sw::PictureHelper::alive(), 1);

        std::thread([&] {
            sw::PictureHelper::Session session(slot);
            answer = session.call(opening(picture));
        }).join();
        QCOMPARE(int(answer.outcome), int(sw::PictureHelper::Outcome::Answered));
        QVERIFY2(answer.reply.done, qPrintable(answer.reply.reason));
        QCOMPARE(sw::PictureHelper::started(), started + 2);
        QCOMPARE(helperProcesses(), helpers);
        QTRY_VERIFY_WITH_TIMEOUT(!exists(helpers.front()), 20000);
        QCOMPARE(sw::PictureHelper::alive(), 0);
    }

private:
    QTemporaryDir m_cache;
};

SW_TEST(TestPictureHelper)
#include "tst_picturehelper.moc"
