// Web pictures against an HTTP server on 127.0.0.1 that the test runs itself:
// the download replaces the placeholder and rescales its crop, is announced
// once, is asked for once per name, and every failure (not a picture, 404,
// too large, a redirection away from http) leaves the placeholder and ends
// the loading state. Deleting a picture mid-download ends the request.
#include "LoopbackServer.h"
#include "PictureTestSupport.h"
#include "TestSupport.h"
#include "foundation/CDDPicture.h"
#include "foundation/CImageURL.h"
#include "foundation/TempCopies.h"
#include "platform/NotificationCenter.h"
#include "platform/picture/Image.h"
#include "platform/picture/ImageRegistry.h"

#include <QFile>
#include <QHash>
#include <QTimer>

using namespace picturetest;
using sw::Image;
using sw::ImageRegistry;
using sw::test::LoopbackServer;

namespace {

constexpr int kWait = 10000; // milliseconds any one network step may take

} // namespace

// Lets a Route be held in a QVariant, which the data table of failuresKeepThePlaceholder needs.
Q_DECLARE_METATYPE(LoopbackServer::Route)

class TestImageURL : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoopbackServer> m_server;
    QStringList m_announced; // objects of "ImageHasLoadedFromInternet"

    // The name carries the state: a prefix, the picture's address and the address of its web page,
    // parted by spaces. A picture given an image with this name starts to load.
    std::shared_ptr<Image> placeholder(const QString& path, const QSize& size = QSize(100, 100))
    {
        std::shared_ptr<Image> image = Image::fromBitmap(filled(size.width(), size.height(), Qt::gray));
        image->setName("PREFIX_URL_NEED_LOAD " + m_server->url(path) + " " + m_server->url("/page"));
        return image;
    }

    // The name the downloaded image bears: the same two addresses behind the other prefix. The
    // failure test also uses it to look in the registry.
    QString loadedName(const QString& path) const
    {
        return "PREFIX_URL_LOADED " + m_server->url(path) + " " + m_server->url("/page");
    }

private slots:
    void init()
    {
        // Downloaded pictures are found again by name, so one left over from an earlier test could
        // answer without any request.
        ImageRegistry::reset();
        m_server = std::make_unique<LoopbackServer>();
        m_server->routes["/a.png"].body = encode(filled(400, 400, Qt::red));
        m_announced.clear();
        // The observer is registered under this and must be removed in cleanup, or the next init
        // would add a second one and each announcement would be counted twice.
        sw::NotificationCenter::defaultCenter().addObserver(
            this, QStringLiteral("ImageHasLoadedFromInternet"), nullptr,
            [this](const sw::Notification& n) { m_announced << n.objectValue.toString(); });
    }
    void cleanup()
    {
        // Undoes the 400 ms set by tricklingServerMeetsTheDeadline, which could otherwise cut
        // later downloads short.
        CImageURL::setDeadlineMilliseconds(0);
        sw::NotificationCenter::defaultCenter().removeObserver(this);
        m_server.reset();
    }

    void downloadReplacesThePlaceholder()
    {
        const auto thumbnail = placeholder("/a.png");
        CDDPicture picture;
        // The crop is given in the placeholder's coordinates and set before the data, so that the
        // download finds it and can rescale it.
        picture.setSrcRect(10, 10, 50, 50);
        picture.setData(thumbnail);
        QVERIFY(picture.isLoading());
        // The wait runs the event loop, which both the download and the server need to make
        // progress.
        QTRY_VERIFY_WITH_TIMEOUT(!picture.isLoading(), kWait);

        QCOMPARE(picture.getData()->size(), QSizeF(400, 400));
        // The picture grew from 100 to 400 on each side, so the crop is multiplied by 4: 10
        // becomes 40 and 50 becomes 200.
        QCOMPARE(picture.srcRect(), QRectF(40, 40, 200, 200));
        QCOMPARE(picture.getData()->name(), loadedName("/a.png"));
        QCOMPARE(picture.getURL(), m_server->url("/a.png"));
        QCOMPARE(picture.getWebSiteURL(), m_server->url("/page"));
        QCOMPARE(m_announced, QStringList{m_server->url("/a.png")});
        // The bytes are kept in the temporary folder, and the picture refers to them.
        const QString kept = picture.getDataRef().string();
        QCOMPARE(QFileInfo(kept).path(), sw::TempCopies::folder());
        QFile file(kept);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds the bytes as they were served, not a newly encoded picture.
        QCOMPARE(file.readAll(), m_server->routes["/a.png"].body);

        // Another picture of the same name takes the download at once.
        CDDPicture again;
        // The thumbnail still bears the name that asks for a download, yet the image already
        // loaded is used, and both pictures share the same object.
        again.setData(thumbnail);
        QVERIFY(!again.isLoading());
        QCOMPARE(again.getData(), picture.getData());
        // Gives a needless second request time to reach the server before the hits are counted.
        QTest::qWait(50);
        QCOMPARE(m_server->hits.value("/a.png"), 1);
    }

    void picturesWaitingForOneNameShareTheRequest()
    {
        // The answer is held back until release, so both pictures are sure to be waiting when the
        // single request is counted.
        m_server->routes["/a.png"].hold = true;
        const auto thumbnail = placeholder("/a.png");
        CDDPicture first, second;
        first.setData(thumbnail);
        second = first; // a copy of a loading picture waits too
        QVERIFY(first.isLoading() && second.isLoading());
        QTRY_COMPARE_WITH_TIMEOUT(m_server->hits.value("/a.png"), 1, kWait);
        m_server->release();
        QTRY_VERIFY_WITH_TIMEOUT(!first.isLoading() && !second.isLoading(), kWait);
        QCOMPARE(first.getData(), second.getData());
        QCOMPARE(first.getData()->size(), QSizeF(400, 400));
        QCOMPARE(m_server->hits.value("/a.png"), 1);
        QCOMPARE(m_announced.size(), 2); // each picture announces its change
    }

    void failuresKeepThePlaceholder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<LoopbackServer::Route>("route");
        LoopbackServer::Route route;
        route.body = "<html>not a picture</html>";
        QTest::newRow("not a picture") << "/page.html" << route;
        QTest::newRow("not found") << "/missing.png" << LoopbackServer::Route::answer(404, "gone");
        route = LoopbackServer::Route();
        route.body = encode(filled(4, 4, Qt::red));
        // Only the declared 30 MiB is over the limit; the body is one small readable picture.
        route.declaredLength = 30 * 1024 * 1024;
        route.stall = true;
        QTest::newRow("larger than the limit") << "/huge.png" << route;
        route = LoopbackServer::Route();
        // A readable picture followed by padding: only the limit can refuse it.
        route.body = encode(filled(4, 4, Qt::red)) + QByteArray(21 * 1024 * 1024, 0);
        // With no declared length, the limit can only take effect by counting the bytes that
        // arrive. The row relies on the limit being below 21 MiB.
        route.undeclared = true;
        QTest::newRow("larger than the limit, length not declared") << "/endless.png" << route;
        route = LoopbackServer::Route::answer(302, "");
        // The target is not a web address, so the redirection must be refused and the file never
        // read.
        route.headers = "Location: file:///etc/passwd\r\n";
        QTest::newRow("redirected to a file") << "/away.png" << route;
        QTest::newRow("eps") << "/a.eps" << LoopbackServer::Route::answer(200, "%!PS-Adobe-3.0 EPSF-3.0\n");
    }
    void failuresKeepThePlaceholder()
    {
        QFETCH(QString, path);
        QFETCH(LoopbackServer::Route, route);
        m_server->routes[path] = route;
        const auto thumbnail = placeholder(path);
        CDDPicture picture;
        picture.setData(thumbnail);
        QVERIFY(picture.isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!picture.isLoading(), kWait);
        // Pointers are compared: the picture must keep the very placeholder it was given.
        QCOMPARE(picture.getData(), thumbnail);
        // A failure is announced once under the requested address, just like a success, so
        // observers learn that loading has ended.
        QCOMPARE(m_announced, QStringList{m_server->url(path)});
        // A failed download must not be registered, or other pictures of that name would take it
        // as loaded.
        QVERIFY(!ImageRegistry::registeredImage(loadedName(path)));
    }

    void redirectionsWithinTheWebAreFollowed()
    {
        LoopbackServer::Route route = LoopbackServer::Route::answer(301, "");
        route.headers = "Location: " + m_server->url("/a.png").toLatin1() + "\r\n";
        m_server->routes["/moved.png"] = route;
        CDDPicture picture;
        picture.setData(placeholder("/moved.png"));
        QTRY_VERIFY_WITH_TIMEOUT(!picture.isLoading(), kWait);
        // The placeholder is 100 x 100, so a size of 400 x 400 shows that the picture came from
        // /a.png.
        QCOMPARE(picture.getData()->size(), QSizeF(400, 400));
    }

    // A download that began on https never goes on over plain http.
    void redirectionsNeverStepDown_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("followed");
        QTest::newRow("https to http") << "https://a.example/p.png"
                                       << "http://a.example/p.png" << false;
        QTest::newRow("https to http elsewhere") << "https://a.example/p.png"
                                                 << "http://b.example/p.png" << false;
        QTest::newRow("https to https") << "https://a.example/p.png"
                                        << "https://b.example/p.png" << true;
        // Moving up to https is allowed, as is a change of host in the other followed rows; what
        // counts is the scheme.
        QTest::newRow("http to https") << "http://a.example/p.png"
                                       << "https://a.example/p.png" << true;
        QTest::newRow("http to http") << "http://a.example/p.png"
                                      << "http://b.example/p.png" << true;
        QTest::newRow("https to a file") << "https://a.example/p.png"
                                         << "file:///etc/passwd" << false;
    }
    void redirectionsNeverStepDown()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, followed);
        // Asks the rule directly, so no request is made to these addresses.
        QCOMPARE(CImageURL::mayFollowRedirect(QUrl(from), QUrl(to)), followed);
    }

    // A server that trickles a byte now and then cannot keep the download alive:
    // it ends at its deadline, the placeholder kept and the connection closed.
    void tricklingServerMeetsTheDeadline()
    {
        LoopbackServer::Route trickle;
        trickle.declaredLength = 100000;
        // At one byte every 50 ms, 100000 bytes would take about 5000 seconds. Data keeps
        // arriving, so a limit on silence alone would not end this download.
        trickle.trickleMs = 50;
        m_server->routes["/trickle.png"] = trickle;
        // Set before setData, which starts the download.
        CImageURL::setDeadlineMilliseconds(400);
        const auto thumbnail = placeholder("/trickle.png");
        CDDPicture picture;
        picture.setData(thumbnail);
        QVERIFY(picture.isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!picture.isLoading(), 5000);
        QCOMPARE(picture.getData(), thumbnail);
        QCOMPARE(m_announced, QStringList{m_server->url("/trickle.png")});
        // The server notices the closed connection only a little later, so the count is waited for
        // and not read at once.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->closedWhileStalled, 1, 5000);
    }

    void deletingThePictureEndsTheRequest()
    {
        LoopbackServer::Route slow;
        slow.body = encode(filled(400, 400, Qt::red)).left(20);
        slow.declaredLength = 100000;
        slow.stall = true;
        m_server->routes["/slow.png"] = slow;
        auto picture = std::make_unique<CDDPicture>();
        picture->setData(placeholder("/slow.png"));
        // The request must have reached the server first; otherwise there would be no open
        // connection whose closing could be counted.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->hits.value("/slow.png"), 1, kWait);
        QTest::qWait(50); // let the partial body arrive
        picture.reset();
        QTRY_COMPARE_WITH_TIMEOUT(m_server->closedWhileStalled, 1, kWait);
        // A destroyed picture makes no announcement, unlike one stopped by onDelete in the next
        // test.
        QVERIFY(m_announced.isEmpty()); // nobody left to tell
    }

    void onDeleteCancelsAndAnnounces()
    {
        LoopbackServer::Route slow;
        slow.body = "partial";
        slow.declaredLength = 100000;
        slow.stall = true;
        m_server->routes["/slow.png"] = slow;
        const auto thumbnail = placeholder("/slow.png");
        CDDPicture picture;
        picture.setData(thumbnail);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->hits.value("/slow.png"), 1, kWait);
        picture.onDelete();
        // No event loop runs between the two lines, so onDelete must end the loading state before
        // it returns. The picture itself lives on, keeps its placeholder and announces the end
        // once.
        QVERIFY(!picture.isLoading());
        QCOMPARE(picture.getData(), thumbnail);
        QCOMPARE(m_announced, QStringList{m_server->url("/slow.png")});
        QTRY_COMPARE_WITH_TIMEOUT(m_server->closedWhileStalled, 1, kWait);
    }
};

SW_TEST(TestImageURL)
#include "tst_imageurl.moc"
