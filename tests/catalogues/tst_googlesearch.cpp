// The internet image search against a loopback server: the page parser, the
// request address, thumbnails fetched one at a time, stopping, failures that do
// not end the chain, and replies that come too late.
#include "CatalogueTesting.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "catalogues/CCGoogleSearch.h"
#include "catalogues/CCImageSearchPage.h"
#include "platform/Defaults.h"

#include <QImage>
#include <QSignalSpy>
#include <QUrlQuery>

using sw::CCGoogleSearch;
using sw::CCGoogleSearchItem;
using sw::CCImageSearchResult;
using sw::test::imageSearchResult;
using sw::test::LoopbackServer;

// Declares the result type to Qt's meta-type system, because parse_data and QFETCH carry lists of
// it as test data. The macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(CCImageSearchResult)

namespace {

// An upper bound, not a delay: the waits poll and return as soon as their condition holds, so the
// full time is spent just when a step fails.
constexpr int kWait = 10000; // milliseconds any one network step may take

} // namespace

// Each test starts with its own server, three thumbnail routes and an empty event log. The
// server's request callback and the search's signals both append to m_events, so comparing that
// one list checks how requests and signals interleave. A test sets its routes first, then calls
// watch, then searches. Waiting runs the event loop, which lets client and server work in the same
// thread of control.
class TestGoogleSearch : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoopbackServer> m_server;
    QStringList m_events; // requests and signals in the order they happened

    // A page of three complete results and a fourth without thumbnail.
    QByteArray page(const QString& third = {})
    {
        // The thumbnail addresses come from m_server, so this can be called after init but not
        // from a _data function. The fourth entry has no image tag and the parser drops it, which
        // is why tests expect three items. A non-empty third replaces the address of the third
        // thumbnail.
        return "<html>" +
               imageSearchResult("http://pictures.example/a%2520b.jpg", "http://a.example/",
                                 m_server->url("/t1")) +
               imageSearchResult("http://pictures.example/2.jpg", "http://b.example/", m_server->url("/t2")) +
               imageSearchResult("http://pictures.example/3.jpg", "http://c.example/",
                                 third.isEmpty() ? m_server->url("/t3") : third) +
               "imgurl=http://pictures.example/4.jpg&imgrefurl=http://d.example/&</html>";
    }

    // Call this before searchWithString: without a server set, the search emits stopped before
    // that call returns, and a later connection would miss it.
    void watch(CCGoogleSearch& search)
    {
        connect(&search, &CCGoogleSearch::cleared, this, [this] { m_events << "cleared"; });
        connect(&search, &CCGoogleSearch::stopped, this, [this] { m_events << "stopped"; });
        // The entry holds the search's current index and whether the item has bytes: "added 1 -"
        // means the second thumbnail was reported without data, "added 1 data" that it arrived.
        connect(&search, &CCGoogleSearch::added, this, [this](CCGoogleSearch* s, CCGoogleSearchItem* item) {
            m_events << QStringLiteral("added %1 %2")
                            .arg(s->current())
                            .arg(item->getData().isEmpty() ? "-" : "data");
        });
    }

    // Looks through the whole log, so an event that came before the call counts too and returns
    // true at once. The result is false when kWait runs out.
    bool waitFor(const QString& event)
    {
        return QTest::qWaitFor([&] { return m_events.contains(event); }, kWait);
    }

private slots:
    void init()
    {
        m_server = std::make_unique<LoopbackServer>();
        m_events.clear();
        // Cuts the query off, so "/images?imgsz=xxlarge&q=..." is logged as "GET /images". Tests
        // that check the query read m_server->requests instead.
        m_server->onRequest = [this](const QString& target) {
            m_events << "GET " + target.section('?', 0, 0);
        };
        // Three different colours let a test tell from a pixel which thumbnail an item received.
        m_server->routes["/t1"] = LoopbackServer::Route::answer(200, sw::test::pngBytes({4, 4}, Qt::red));
        m_server->routes["/t2"] = LoopbackServer::Route::answer(200, sw::test::pngBytes({4, 4}, Qt::green));
        m_server->routes["/t3"] = LoopbackServer::Route::answer(200, sw::test::pngBytes({4, 4}, Qt::blue));
        // Set again for every test, since the server is new each time and noServerNoSearch empties
        // this setting.
        sw::Defaults::standard().setObject(m_server->url(""), "FTImageSearchServer");
    }
    void cleanup() { m_server.reset(); }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QList<CCImageSearchResult>>("results");
        // The field order differs from the helper's arguments: the struct starts with the
        // thumbnail, then picture and site, while imageSearchResult takes picture, site,
        // thumbnail.
        const CCImageSearchResult one{"http://t/1", "http://i/1", "http://s/1"};
        const CCImageSearchResult two{"http://t/2", "http://i/2", "http://s/2"};
        QTest::newRow("two results") << imageSearchResult("http://i/1", "http://s/1", "http://t/1") +
                                            imageSearchResult("http://i/2", "http://s/2", "http://t/2")
                                     << QList{one, two};
        QTest::newRow("without thumbnail marker")
            << imageSearchResult("http://i/1", "http://s/1", "http://t/1") + "imgurl=http://i/2&imgrefurl=x&"
            << QList{one};
        // One level of decoding is expected: %25 stands for a percent sign, so "a%2520b" becomes
        // "a%20b" and stays a valid encoded address rather than "a b".
        QTest::newRow("escaped space")
            << imageSearchResult("http://i/a%2520b", "http://s/1", "http://t/1")
            << QList{CCImageSearchResult{"http://t/1", "http://i/a%20b", "http://s/1"}};
        // The marker is found at position 0, which a parser must not confuse with "not found".
        QTest::newRow("page starts with a marker")
            << QByteArray("imgurl=http://i/1&imgrefurl=http://s/1&<img src=http://t/1 x") << QList{one};
        QTest::newRow("white space before a value skipped")
            << QByteArray("imgurl=  http://i/1&imgrefurl=\nhttp://s/1&<img src=http://t/1 x") << QList{one};
        // The empty value costs that one result; parsing goes on and still finds the complete one
        // behind it.
        QTest::newRow("empty value abandons the result")
            << "imgurl=&" + imageSearchResult("http://i/1", "http://s/1", "http://t/1") << QList{one};
        // The space makes the first picture address unusable, so its result is left out and the
        // next one is read as usual.
        QTest::newRow("white space inside a value")
            << "imgurl=http://i/x y&imgrefurl=a&<img src=http://t/x z" +
                   imageSearchResult("http://i/1", "http://s/1", "http://t/1")
            << QList{one};
        // Results with a file: address must not reach the list, whether it is the thumbnail here
        // or the picture in the next row. The web result behind it shows that parsing continues.
        QTest::newRow("file thumbnail left out")
            << imageSearchResult("http://i/9", "http://s/9", "file:///etc/passwd") +
                   imageSearchResult("http://i/1", "http://s/1", "http://t/1")
            << QList{one};
        QTest::newRow("file picture left out")
            << imageSearchResult("file:///etc/passwd", "http://s/9", "http://t/9") +
                   imageSearchResult("http://i/1", "http://s/1", "http://t/1")
            << QList{one};
        QTest::newRow("oversized value")
            << imageSearchResult("http://i/" + QString(9000, 'x'), "http://s/9", "http://t/9") +
                   imageSearchResult("http://i/1", "http://s/1", "http://t/1")
            << QList{one};
        // No & closes the value, so the parser runs into the end of the page and has to finish
        // with an empty list.
        QTest::newRow("no end character") << QByteArray("imgurl=http://i/1") << QList<CCImageSearchResult>{};
        QTest::newRow("empty page") << QByteArray() << QList<CCImageSearchResult>{};
    }
    void parse()
    {
        QFETCH(QByteArray, page);
        QFETCH(QList<CCImageSearchResult>, results);
        QCOMPARE(sw::CCImageSearchPage::parse(page), results);
    }

    void parseStopsAtTheResultLimit()
    {
        QByteArray page;
        // The 600 results are identical, so the test also shows that duplicates are counted and
        // not merged. It needs kMaxResults to be no larger than 600.
        for (int i = 0; i < 600; ++i)
            page += imageSearchResult("http://i/1", "http://s/1", "http://t/1");
        QCOMPARE(sw::CCImageSearchPage::parse(page).size(), sw::CCImageSearchPage::kMaxResults);
    }

    void requestUrl_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("sizeType");
        QTest::addColumn<QString>("address"); // decoded: QUrl sends %61 as a
        QTest::newRow("extra large") << "http://host:8080" << 1
                                     << "http://host:8080/images?imgsz=xxlarge&ie=UTF-8&oe=UTF-8&q=a b";
        // Size type 2 keeps the imgsz key with an empty value, and the server's trailing slash
        // must not lead to "//images".
        QTest::newRow("any size, trailing slash")
            << "https://host/" << 2 << "https://host/images?imgsz=&ie=UTF-8&oe=UTF-8&q=a b";
        // This row and the next two expect an empty address: without an http or https server that
        // has a host there is nothing to request.
        QTest::newRow("none") << "" << 1 << "";
        QTest::newRow("not the web") << "file:///tmp" << 1 << "";
        QTest::newRow("no host") << "http://" << 1 << "";
    }
    void requestUrl()
    {
        QFETCH(QString, server);
        QFETCH(int, sizeType);
        QFETCH(QString, address);
        const QUrl url = CCGoogleSearch::requestUrl(server, "a b", sizeType);
        // Decoding makes the comparison independent of which characters QUrl chose to encode. A
        // plus sign in place of the space would still fail, since fromPercentEncoding leaves it
        // alone.
        QCOMPARE(QUrl::fromPercentEncoding(url.toEncoded()), address);
        // The decoded text alone can't show where one query item ends, so the search words are
        // read back as an item of their own. An empty address has no query to read.
        if (!address.isEmpty())
            QCOMPARE(QUrlQuery(url).queryItemValue("q", QUrl::FullyDecoded), "a b");
    }

    void thumbnailsOneAtATime()
    {
        m_server->routes["/images"] = LoopbackServer::Route::answer(200, page());
        CCGoogleSearch search;
        watch(search);
        search.searchWithString("a b");
        QVERIFY(waitFor("added 2 data"));
        // Each thumbnail request follows the added signal of the one before, so no two are under
        // way together. The cleared signal comes after the page request and before the first
        // thumbnail.
        QCOMPARE(m_events, QStringList({"GET /images", "cleared", "GET /t1", "added 0 data", "GET /t2",
                                        "added 1 data", "GET /t3", "added 2 data"}));
        QCOMPARE(search.itemCount(), 3);
        // Encoded: the address goes into a space-separated picture name.
        QCOMPARE(search.itemAtIndex(0)->urlImage().toEncoded(), "http://pictures.example/a%20b.jpg");
        QCOMPARE(search.itemAtIndex(1)->getWebSite(), "http://b.example/");
        QCOMPARE(QImage::fromData(search.itemAtIndex(2)->getData()).pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(QUrlQuery(QUrl(m_server->requests.first())).queryItemValue("q", QUrl::FullyDecoded), "a b");
        // The test sets no size, so this is what a new search asks for by itself.
        QCOMPARE(QUrlQuery(QUrl(m_server->requests.first())).queryItemValue("imgsz"), "xxlarge");
    }

    void stopDuringTheThird()
    {
        m_server->routes["/images"] = LoopbackServer::Route::answer(200, page());
        // A held route counts the hit but keeps the reply back until release, which fixes the
        // moment of stopping: two thumbnails have arrived and the third is pending.
        m_server->routes["/t3"].hold = true;
        CCGoogleSearch search;
        watch(search);
        search.searchWithString("a b");
        // Waits on the server's hit count, because the held reply produces no signal to wait for.
        QVERIFY(QTest::qWaitFor([&] { return m_server->hits.value("/t3") == 1; }, kWait));
        search.stop();
        m_server->release();
        // Nothing announces that a signal did not come, so the test gives the released reply a
        // fixed time to show up.
        QTest::qWait(100);
        QCOMPARE(m_events.filter("added"), QStringList({"added 0 data", "added 1 data"}));
        // The results stay; the owner clears what did not arrive.
        QCOMPARE(search.itemCount(), 3);
        // Stopping leaves the search in use with its items; it is free that empties it.
        QVERIFY(search.isInUse());
        search.free();
        QCOMPARE(search.itemCount(), 0);
    }

    void failuresDoNotEndTheChain_data()
    {
        QTest::addColumn<QString>("third"); // the third result's thumbnail
        QTest::addColumn<int>("status");    // of the second thumbnail
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<QStringList>("added");
        // A failed thumbnail is still reported, without data, and the chain moves on to the third.
        QTest::newRow("second fails")
            << QString() << 404 << QByteArray() << QStringList{"added 0 data", "added 1 -", "added 2 data"};
        // The redirect leads from http to a file address. It must count as a failure like the 404,
        // not deliver the file's bytes.
        QTest::newRow("second sent on to a file")
            << QString() << 302 << QByteArray("Location: file:///etc/hostname\r\n")
            << QStringList{"added 0 data", "added 1 -", "added 2 data"};
        // The parser drops the third result, so two remain and the last expected event is "added 1
        // data".
        QTest::newRow("file address left out")
            << "file:///etc/passwd" << 200 << QByteArray() << QStringList{"added 0 data", "added 1 data"};
    }
    void failuresDoNotEndTheChain()
    {
        QFETCH(QString, third);
        QFETCH(int, status);
        QFETCH(QByteArray, headers);
        QFETCH(QStringList, added);
        m_server->routes["/images"] = LoopbackServer::Route::answer(200, page(third));
        // Changes the route that init made and keeps its PNG body. In the 404 row a readable
        // picture is therefore sent, and the status alone decides that the item stays empty.
        m_server->routes["/t2"].status = status;
        m_server->routes["/t2"].headers = headers;
        CCGoogleSearch search;
        watch(search);
        search.searchWithString("cars");
        QVERIFY(waitFor(added.last()));
        // Time for a surplus added or stopped signal to turn up after the last expected one.
        QTest::qWait(50);
        QCOMPARE(m_events.filter("added"), added);
        QVERIFY(!m_events.contains("stopped"));
    }

    void oversizedThumbnailArrivesWithoutData()
    {
        m_server->routes["/images"] = LoopbackServer::Route::answer(200, page());
        // Ten bytes over the limit, so the reply is refused for its size; waiting for "added 2
        // data" shows that the other two thumbnails were still fetched.
        m_server->routes["/t1"] =
            LoopbackServer::Route::answer(200, QByteArray(CCGoogleSearch::kMaxReplyBytes + 10, 'x'));
        CCGoogleSearch search;
        watch(search);
        search.searchWithString("cars");
        QVERIFY(waitFor("added 2 data"));
        QCOMPARE(m_events.filter("added").first(), "added 0 -");
    }

    void pageWithoutResults_data()
    {
        QTest::addColumn<int>("status");
        // "results" and "large" are keys that the test turns into real bodies, because page needs
        // the server's address and init has not yet run when the rows are made.
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("failed");
        QTest::newRow("no result") << 200 << "<html>nothing</html>" << false;
        QTest::newRow("server error") << 500 << "results" << true;
        QTest::newRow("too large") << 200 << "large" << true;
    }
    void pageWithoutResults()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, failed);
        QByteArray bytes = body.toLatin1();
        // With status 500 the body still holds three good results, and none may be used. The large
        // body starts with results as well and exceeds the limit by the length of the page.
        if (body == "results")
            bytes = page();
        else if (body == "large")
            bytes = page() + QByteArray(CCGoogleSearch::kMaxReplyBytes, ' ');
        m_server->routes["/images"] = LoopbackServer::Route::answer(status, bytes);
        CCGoogleSearch search;
        watch(search);
        // Has to be set up before the search logs. QTest also fails the test if the announced
        // message never comes, so this checks that the warning is given.
        if (failed)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Image search failed: .*"));
        search.searchWithString("cars");
        QVERIFY(waitFor("stopped"));
        QCOMPARE(m_events.filter("added"), QStringList());
        QCOMPARE(search.itemCount(), 0);
    }

    void noServerNoSearch()
    {
        sw::Defaults::standard().setObject(QVariant(), "FTImageSearchServer");
        CCGoogleSearch search;
        watch(search);
        QTest::ignoreMessage(QtWarningMsg, "No image-search server is set: nothing searched");
        search.searchWithString("cars");
        // Compared without waiting: stopped must have been emitted when searchWithString returns,
        // with no request made and nothing cleared.
        QCOMPARE(m_events, QStringList({"stopped"}));
    }

    void lateRepliesChangeNothing_data()
    {
        QTest::addColumn<bool>("replace"); // a new search, else free
        QTest::newRow("replaced") << true;
        QTest::newRow("freed") << false;
    }
    void lateRepliesChangeNothing()
    {
        QFETCH(bool, replace);
        m_server->routes["/images"] = LoopbackServer::Route::answer(200, page());
        m_server->routes["/images"].hold = true;
        CCGoogleSearch search;
        watch(search);
        search.searchWithString("first");
        QVERIFY(QTest::qWaitFor([&] { return m_server->hits.value("/images") == 1; }, kWait));
        // Applies to requests from here on; the first one is already held with its three results.
        // The second search gets an empty page at once.
        m_server->routes["/images"].hold = false;
        m_server->routes["/images"].body = "<html>nothing</html>";
        if (replace) {
            search.searchWithString("second");
            QVERIFY(waitFor("stopped"));
        } else {
            search.free();
        }
        m_server->release(); // the first page, with its results, arrives now
        QTest::qWait(200);
        QCOMPARE(m_events.filter("added"), QStringList());
        // A page without results ends in stopped alone, so a cleared signal here could come from
        // nothing but the late first page.
        QVERIFY(!m_events.contains("cleared"));
        QCOMPARE(search.itemCount(), 0);
    }
};

SW_TEST(TestGoogleSearch)
#include "tst_googlesearch.moc"
