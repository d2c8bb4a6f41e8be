// CDDB lookups against a loopback HTTP/1.1 server speaking the CDDB reply
// format: the bodies sent, the stored result, and failures that keep the disc
// stored before.
#include "CddbServer.h"
#include "TestSupport.h"
#include "import/CCDCDDBRequest.h"
#include "import/CddbReply.h"
#include "import/DiscId.h"
#include "platform/Defaults.h"

using namespace sw;
using Responses = QList<CddbServer::Response>;

// addColumn and QFETCH carry values through the meta-type system, so the type must be declared at
// global scope, outside any namespace, and before the test class uses it. A QList of a declared
// type, here Responses, is then usable as a column without a declaration of its own.
Q_DECLARE_METATYPE(CddbServer::Response)

namespace {

constexpr int kWait = 10000; // milliseconds a lookup may take in these tests

// The tail that query and read bodies share when the settings keep their default user and host
// names. A change to those defaults therefore breaks the body comparisons built on it.
const QByteArray kHello = "&hello=anonymous+localhost+xmcd+2.1&proto=6";

// Positions are in blocks of 1/75 second, so the tracks start at 0, 200 and 400 seconds and the
// leadout lies at 600. Each track lasts 15000 / 75 = 200 seconds, the "3:20" of the expected
// songs. The disc ID follows from the same numbers: digit sums 0 + 2 + 4 give 06, the length 600
// is 0258 in hex, and three tracks give 03, together 06025803.
QVariantMap threeTrackDisc()
{
    QVariantList tracks;
    for (int start : {0, 15000, 30000})
        tracks.append(QVariantMap{{"Start Block", start}, {"Data", false}});
    const QVariantMap session{{"Leadout Block", 45000}, {"Track Array", tracks}};
    // If the table of contents were rejected, the empty map would have no tracks, and the QVERIFY
    // around startCDDBQueryReqest in the calling test would fail.
    return fillTOCData(QVariant(QVariantMap{{"Sessions", QVariantList{session}}})).value_or(QVariantMap());
}

// The matches argument holds whole "category id title" lines, each with its own CRLF. When it is
// empty the terminating dot follows the heading directly, which makes a well-formed list with no
// match in it.
QByteArray queryList(int code, const QByteArray& matches)
{
    return QByteArray::number(code) + " Found matches, list follows (until terminating `.')\r\n" + matches +
           ".\r\n";
}

// Wraps the given lines as a complete read reply: the 210 status line, xmcd comment lines, two
// empty fields and the closing dot. Tests that need an incomplete reply spell it out instead,
// because this helper always ends it properly.
QByteArray entry(const QByteArray& categoryAndId, const QByteArray& lines)
{
    return "210 " + categoryAndId + " CD database entry follows (until terminating `.')\r\n# xmcd\r\n#\r\n" +
           lines + "EXTD=\r\nPLAYORDER=\r\n.\r\n";
}

// Whole maps are compared, so the key set must match the stored song exactly, including the empty
// "Composer". "PlayList Name" takes the full disc title, while artist and album are its parts
// around the slash.
QVariant song(const QString& name, const QString& time, const QString& artist, const QString& album,
              const QString& playlist, const QString& year, int id)
{
    return QVariantMap{{"Name", name},   {"Total Time", time},        {"Artist", artist},
                       {"Album", album}, {"PlayList Name", playlist}, {"Year", year},
                       {"Composer", ""}, {"Track ID", qlonglong(id)}};
}

// The ID is the one named by the server's match, which can differ from the ID calculated for the
// disc. The list has a single element because a successful lookup replaces the earlier disc and
// does not add to it.
QVariantList storedDisc(const QString& name, const QString& id)
{
    return {QVariantMap{{"Name", name}, {"CDDisc", true}, {"DISC CDDB ID", id}}};
}

// "FTCDDBSongs" holds one list of songs per stored disc. The element is spelt out as a
// QVariant: GCC and clang read a braced list of one list of its own type differently.
QVariantList storedSongs(const QVariantList& songs)
{
    return {QVariant(songs)};
}

} // namespace

class TestCddbRequest : public QObject
{
    Q_OBJECT
    std::unique_ptr<CddbServer> m_server;

    // Reads the address of the running server, so it can only be called after init(). User and
    // host names stay at their defaults, which is what kHello expects.
    CCDCDDBRequest::Settings settings(int timeoutMs = kWait) const
    {
        CCDCDDBRequest::Settings settings;
        settings.server = m_server->address();
        settings.timeoutMs = timeoutMs;
        return settings;
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so no row sees the
    // requests or the stored disc of the one before. The "Earlier" disc gives a successful lookup
    // something to replace and a failed one something to keep.
    void init()
    {
        m_server = std::make_unique<CddbServer>();
        m_server->start();
        Defaults& defaults = Defaults::standard();
        defaults.setObject(storedDisc("Earlier", "01020304"), "FTCDDBDiscs");
        defaults.setObject(storedSongs({song("Old", "1:00", "", "", "Earlier", "", 0)}), "FTCDDBSongs");
    }
    // The request is a local of the test function and is already destroyed here, so it never
    // outlives the server it talks to.
    void cleanup() { m_server.reset(); }

    void queryBodyAndHeaders()
    {
        // A 202 reply ends the lookup after the query, which leaves exactly one request to
        // examine.
        m_server->responses = {CddbServer::Response::ok("202 No match for disc ID 06025803.\r\n")};
        CCDCDDBRequest request;
        CCDCDDBRequest::Settings custom = settings();
        custom.userName = "Jo Doe";
        // Each of these signs has a meaning in a form body: & would start a new field, = would end
        // a key and + would read as a space. They must arrive as %26, %3D and %2B.
        custom.hostName = "a&b=c+d";
        request.setSettings(custom);
        QVERIFY(request.startCDDBQueryReqest(threeTrackDisc()));
        // The start returns before any reply is handled. The wait below runs the event loop,
        // without which the lookup could not proceed.
        QVERIFY(!request.isFinished());
        QTRY_VERIFY_WITH_TIMEOUT(request.isFinished(), kWait);

        QCOMPARE(m_server->requests.size(), 1);
        const CddbServer::Request& sent = m_server->requests.first();
        // The query holds the ID, the track count, the start blocks and the length in seconds.
        // Plus signs separate the words of the command, so the space inside the user name has to
        // be %20 or the hello would gain an extra word.
        QCOMPARE(sent.body, QByteArray("cmd=cddb+query+06025803+3+0+15000+30000+600"
                                       "&hello=Jo%20Doe+a%26b%3Dc%2Bd+xmcd+2.1&proto=6"));
        QVERIFY(sent.head.startsWith("POST /~cddb/cddb.cgi HTTP/1.1\r\n"));
        // Header names are case-insensitive in HTTP, so the head is lowered before the search. The
        // leading CRLF makes the match begin at the start of a header line.
        QVERIFY(sent.head.toLower().contains("\r\ncontent-type: application/x-www-form-urlencoded"));
    }

    // The data track counts for the disc ID and the query but yields no song. Starts at 2, 202 and
    // 402 seconds have digit sums 2 + 4 + 6 = 12, hex 0c; the length is 602 - 2 = 600, hex 0258;
    // with three tracks the ID is 0c025803.
    void mixedModeDiscCountsItsDataTrack()
    {
        // Data track 1, then two audio tracks of 3:20.
        QVariantList tracks;
        // Only the first pair is spelt out: the list's element type is deduced from it and the
        // other braces convert to that type.
        for (const auto& [start, data] : {std::pair{150, true}, {15150, false}, {30150, false}})
            tracks.append(QVariantMap{{"Start Block", start}, {"Data", data}});
        const QVariantMap session{{"Leadout Block", 45150}, {"Track Array", tracks}};
        const std::optional<QVariantMap> disc =
            fillTOCData(QVariant(QVariantMap{{"Sessions", QVariantList{session}}}));
        QVERIFY(disc);
        m_server->responses = {CddbServer::Response::ok("200 misc 0c025803 Band / Record\r\n"),
                               CddbServer::Response::ok(
                                   entry("misc 0c025803", "TTITLE0=Data\r\nTTITLE1=One\r\nTTITLE2=Two\r\n"))};
        CCDCDDBRequest request;
        request.setSettings(settings());
        QVERIFY(request.startCDDBQueryReqest(*disc));
        QTRY_VERIFY_WITH_TIMEOUT(request.isFinished(), kWait);

        QCOMPARE(m_server->requests.size(), 2);
        // The last number is the leadout position, 45150 / 75 = 602, and not the 600 seconds from
        // first start to leadout that go into the ID.
        QCOMPARE(m_server->requests.first().body, "cmd=cddb+query+0c025803+3+150+15150+30150+602" + kHello);
        // Titles are matched by position on the disc, so TTITLE0 belongs to the data track and is
        // dropped. Track IDs count the stored songs, so "One" gets 0 although its title is number
        // 1. The title is cut at the slash without trimming, hence "Band " and " Record".
        QCOMPARE(Defaults::standard().arrayForKey("FTCDDBSongs"),
                 (storedSongs({song("One", "3:20", "Band ", " Record", "Band / Record", "", 0),
                               song("Two", "3:20", "Band ", " Record", "Band / Record", "", 1)})));
    }

    // Each row gives the query reply and the read reply in order, then the expected body of the
    // second request and the expected contents of both stored lists.
    void lookup_data()
    {
        QTest::addColumn<Responses>("responses");
        QTest::addColumn<QByteArray>("readBody");
        QTest::addColumn<QVariantList>("discs");
        QTest::addColumn<QVariantList>("songs");

        // TTITLE1 comes twice because long values may be spread over several lines. The pieces are
        // joined with nothing between them; the space in "one and two" is the one after the second
        // equals sign.
        const QByteArray titles = "DTITLE=Some Artist / Some Album\r\nDYEAR=1999\r\nTTITLE0=First\r\n"
                                  "TTITLE1=Second part one\r\nTTITLE1= and two\r\nTTITLE2=Third\r\n";
        // The read asks for the category and ID of the first match, not for the calculated
        // 06025803, and the disc is stored under that ID as well.
        QTest::newRow("inexact, two matches: the first")
            << Responses{CddbServer::Response::ok(queryList(211, "rock 0a0b0c0d Some Artist / Some Album\r\n"
                                                                 "blues 11111111 Other / Thing\r\n")),
                         CddbServer::Response::ok(entry("rock 0a0b0c0d", titles))}
            << "cmd=cddb+read+rock+0a0b0c0d" + kHello << storedDisc("Some Artist / Some Album", "0a0b0c0d")
            << storedSongs({song("First", "3:20", "Some Artist ", " Some Album", "Some Artist / Some Album",
                                 "1999", 0),
                            song("Second part one and two", "3:20", "Some Artist ", " Some Album",
                                 "Some Artist / Some Album", "1999", 1),
                            song("Third", "3:20", "Some Artist ", " Some Album", "Some Artist / Some Album",
                                 "1999", 2)});
        // With no titles in the entry at all, every track still gets a song with an empty name. A
        // disc title without a slash becomes the album and leaves the artist empty.
        QTest::newRow("single-line 200, no titles, no year")
            << Responses{CddbServer::Response::ok("200 jazz 06025803 Solo Record\r\n"),
                         CddbServer::Response::ok(entry("jazz 06025803", "DTITLE=Solo Record\r\n"))}
            << "cmd=cddb+read+jazz+06025803" + kHello << storedDisc("Solo Record", "06025803")
            << storedSongs({song("", "3:20", "", "Solo Record", "Solo Record", "", 0),
                            song("", "3:20", "", "Solo Record", "Solo Record", "", 1),
                            song("", "3:20", "", "Solo Record", "Solo Record", "", 2)});
        // Once some titles exist, a track lacking one is left out, and the IDs run on without a
        // gap: "z" is TTITLE2 but gets 1. The entry has no DTITLE, so the name comes from the
        // query's match. Of "A/B/C" only the first two parts become artist and album.
        QTest::newRow("exact list, a track without a title, an empty year")
            << Responses{CddbServer::Response::ok(queryList(210, "misc 06025803 A/B/C\r\n")),
                         CddbServer::Response::ok(
                             entry("misc 06025803", "DYEAR=\r\nTTITLE0=x\r\nTTITLE2=z\r\n"))}
            << "cmd=cddb+read+misc+06025803" + kHello << storedDisc("A/B/C", "06025803")
            << storedSongs({song("x", "3:20", "A", "B", "A/B/C", "", 0),
                            song("z", "3:20", "A", "B", "A/B/C", "", 1)});

        // Decoding each piece as it arrives would spoil the character, so the reply has to be
        // gathered before it is turned into text.
        CddbServer::Response split = CddbServer::Response::ok(entry("rock 0a0b0c0d", "TTITLE0=Grüße\r\n"));
        split.splitAt = split.body.indexOf("ü") + 1; // between the two bytes of ü
        QTest::newRow("UTF-8 character split over two writes")
            << Responses{CddbServer::Response::ok("200 rock 0a0b0c0d Chor / Lieder\r\n"), split}
            << "cmd=cddb+read+rock+0a0b0c0d" + kHello << storedDisc("Chor / Lieder", "0a0b0c0d")
            << storedSongs({song("Grüße", "3:20", "Chor ", " Lieder", "Chor / Lieder", "", 0)});
        // The byte E9 is é in Latin-1, but in UTF-8 it would have to be followed by two
        // continuation bytes. Here a carriage return follows, so the reply is not valid UTF-8.
        // Both the query and the read reply must take the fallback.
        QTest::newRow("Latin-1 when not UTF-8")
            << Responses{CddbServer::Response::ok("200 rock 0a0b0c0d Caf\xE9\r\n"),
                         CddbServer::Response::ok(entry("rock 0a0b0c0d", "TTITLE0=Caf\xE9\r\n"))}
            << "cmd=cddb+read+rock+0a0b0c0d" + kHello << storedDisc("Café", "0a0b0c0d")
            << storedSongs({song("Café", "3:20", "", "Café", "Café", "", 0)});
    }
    void lookup()
    {
        QFETCH(Responses, responses);
        QFETCH(QByteArray, readBody);
        QFETCH(QVariantList, discs);
        QFETCH(QVariantList, songs);

        m_server->responses = responses;
        CCDCDDBRequest request;
        request.setSettings(settings());
        QVERIFY(request.startCDDBQueryReqest(threeTrackDisc()));
        QTRY_VERIFY_WITH_TIMEOUT(request.isFinished(), kWait);

        // One query and one read, with nothing repeated.
        QCOMPARE(m_server->requests.size(), 2);
        QCOMPARE(m_server->requests.at(1).body, readBody);
        Defaults& defaults = Defaults::standard();
        QCOMPARE(defaults.arrayForKey("FTCDDBDiscs"), discs);
        QCOMPARE(defaults.arrayForKey("FTCDDBSongs"), songs);
        // Synchronised: a fresh store reads the same.
        Defaults reread(defaults.filePath());
        QCOMPARE(reread.arrayForKey("FTCDDBDiscs"), discs);
        QCOMPARE(reread.arrayForKey("FTCDDBSongs"), songs);
    }

    // The requests column tells where a row fails: 1 means the query reply ended the lookup, 2
    // means a usable match was followed by a bad read.
    void failureKeepsTheStoredDisc_data()
    {
        QTest::addColumn<Responses>("responses");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("timeoutMs");
        using R = CddbServer::Response;
        const R match = R::ok("200 rock 0a0b0c0d Artist / Album\r\n");
        R truncated = R::ok("210 rock 0a0b0c0d CD database entry follows\r\nTTITLE0=A");
        // The header promises 4000 bytes while the body has fewer than a hundred, so the reply
        // stays incomplete although it starts with a good 210 line.
        truncated.declaredLength = 4000;

        QTest::newRow("no match (202)")
            << Responses{R::ok("202 No match for disc ID 06025803.\r\n")} << 1 << kWait;
        QTest::newRow("empty match list") << Responses{R::ok(queryList(211, ""))} << 1 << kWait;
        QTest::newRow("HTTP 500 with a page")
            << Responses{R::with(500, "<html><body>Server Error</body></html>")} << 1 << kWait;
        QTest::newRow("an HTML page") << Responses{R::ok("<html><body>Welcome</body></html>")} << 1 << kWait;
        QTest::newRow("query error code") << Responses{R::ok("409 No handshake\r\n")} << 1 << kWait;
        // Copied into the read's form unchanged, this ID would add a second cmd field, so the
        // match is refused and no read is sent.
        QTest::newRow("bad id") << Responses{R::ok(queryList(211, "rock 0a0b0c0d&cmd=x Artist / Album\r\n"))}
                                << 1 << kWait;
        // The plus would split the category into two words of the read command.
        QTest::newRow("bad category")
            << Responses{R::ok("200 Rock+x 0a0b0c0d Artist / Album\r\n")} << 1 << kWait;
        // Without the closing dot a shortened entry cannot be told from a whole one, so even the
        // title that did arrive is not stored.
        QTest::newRow("read without its end line")
            << Responses{match, R::ok("210 rock 0a0b0c0d CD database entry follows\r\nTTITLE0=A\r\n")} << 2
            << kWait;
        QTest::newRow("read cut by the connection") << Responses{match, truncated} << 2 << kWait;
        QTest::newRow("read error code")
            << Responses{match, R::ok("401 rock 0a0b0c0d No such CD entry in database.\r\n")} << 2 << kWait;
        // The filler alone is as long as the limit and the lines around it push the reply over.
        // The entry is otherwise complete, with its closing dot, so only its size can make it
        // fail.
        QTest::newRow("read over the size limit")
            << Responses{match, R::ok(entry("rock 0a0b0c0d", QByteArray(CCDCDDBRequest::kMaxReplySize, 'x')))}
            << 2 << kWait;
        R silent;
        silent.silent = true;
        QTest::newRow("silence past the time-out") << Responses{silent} << 1 << 300;
        // The query is answered and only the read hangs, so the time-out has to cover the second
        // request too.
        QTest::newRow("read silent past the time-out") << Responses{match, silent} << 2 << 300;
    }
    void failureKeepsTheStoredDisc()
    {
        QFETCH(Responses, responses);
        QFETCH(int, requests);
        QFETCH(int, timeoutMs);

        // The snapshot covers the whole store, so a half-finished update, such as a new disc with
        // the old songs, would also be noticed.
        const QVariantMap before = Defaults::standard().storedValues();
        m_server->responses = responses;
        CCDCDDBRequest request;
        request.setSettings(settings(timeoutMs));
        // The start succeeds even in the failing rows, because the failure is only known once the
        // server has answered or the time is up.
        QVERIFY(request.startCDDBQueryReqest(threeTrackDisc()));
        QTRY_VERIFY_WITH_TIMEOUT(request.isFinished(), kWait);
        QCOMPARE(m_server->requests.size(), requests);
        QCOMPARE(Defaults::standard().storedValues(), before);
    }

    // The form holds the disc and the user's hello: a redirection, to another
    // host or not, is not followed and nothing is sent again.
    void redirectionsAreNotFollowed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("sameHost");
        QTest::newRow("301 to another host") << 301 << false;
        QTest::newRow("307 to another host") << 307 << false;
        QTest::newRow("308 to another host") << 308 << false;
        QTest::newRow("307 on the same host") << 307 << true;
    }
    // Both servers have a valid match ready. If the redirection were followed, the repeated query
    // would succeed and show up as an extra request on one of them.
    void redirectionsAreNotFollowed()
    {
        QFETCH(int, status);
        QFETCH(bool, sameHost);
        CddbServer elsewhere;
        elsewhere.start();
        elsewhere.responses = {CddbServer::Response::ok("200 rock 0a0b0c0d Artist / Album\r\n")};
        const QString target = (sameHost ? m_server->address() : elsewhere.address()) + "/~cddb/cddb.cgi";
        CddbServer::Response moved = CddbServer::Response::with(status, "moved");
        moved.headers = "Location: " + target.toLatin1() + "\r\n";
        m_server->responses = {moved, CddbServer::Response::ok("200 rock 0a0b0c0d Artist / Album\r\n")};

        const QVariantMap before = Defaults::standard().storedValues();
        CCDCDDBRequest request;
        request.setSettings(settings(kWait));
        // Must be set up before the lookup starts. Qt Test also fails the function if the expected
        // warning never appears, so this checks that the refusal is reported.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("^CDDB server .* redirected the lookup to .* - not followed$"));
        QVERIFY(request.startCDDBQueryReqest(threeTrackDisc()));
        QTRY_VERIFY_WITH_TIMEOUT(request.isFinished(), kWait);
        QCOMPARE(m_server->requests.size(), 1);
        QVERIFY(elsewhere.requests.isEmpty());
        QCOMPARE(Defaults::standard().storedValues(), before);
    }

    void aStartWhileRunningIsRefused()
    {
        CddbServer::Response silent;
        silent.silent = true;
        m_server->responses = {silent};
        CCDCDDBRequest request;
        // The time-out has to be long enough for the checks below to run while the lookup is
        // pending, and it is also what ends the lookup, since the server never answers.
        request.setSettings(settings(500));
        QVERIFY(request.startCDDBQueryReqest(threeTrackDisc()));
        // Waits until the query has reached the server, so the later count of 1 proves that the
        // refused starts sent nothing.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests.size(), 1, kWait);

        QVariantMap other = threeTrackDisc();
        // The ID is changed in the map directly. The last check finds ffffffff in the query, which
        // shows that it is taken from "CD ID" and not calculated again.
        other["CD ID"] = "ffffffff";
        QVERIFY(!request.startCDDBQueryReqest(other));
        QVERIFY(!request.startCDDBReadReqest());
        QVERIFY(!request.isFinished());
        // A refused start must leave the disc of the running lookup in place, or the reply would
        // be stored against the wrong one.
        QCOMPARE(request.discInformation().value("CD ID").toString(), QString("06025803"));
        QTRY_VERIFY_WITH_TIMEOUT(request.isFinished(), kWait);
        QCOMPARE(m_server->requests.size(), 1);

        // Reusable afterwards.
        m_server->responses = {CddbServer::Response::ok("202 No match\r\n")};
        QVERIFY(request.startCDDBQueryReqest(other));
        QTRY_VERIFY_WITH_TIMEOUT(request.isFinished(), kWait);
        QVERIFY(m_server->requests.last().body.startsWith("cmd=cddb+query+ffffffff+3+"));
    }

    // Both starts are refused at once, and a request that never ran counts as finished, so a
    // caller waiting on isFinished() is not left hanging.
    void aDiscWithoutTracksSendsNothing()
    {
        CCDCDDBRequest request;
        request.setSettings(settings());
        QVERIFY(!request.startCDDBQueryReqest({{"CD ID", "06025803"}}));
        QVERIFY(request.isFinished());
        QVERIFY(!request.startCDDBReadReqest()); // no match known
        QVERIFY(request.isFinished());
        // Runs the event loop for a moment, so that a request sent by mistake would have time to
        // arrive before the check.
        QTest::qWait(50);
        QVERIFY(m_server->requests.isEmpty());
    }

    // A server setting that names no host ends the lookup before anything is sent.
    void unusableServerEndsTheLookupAtOnce_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("empty") << "";
        // As a URL this is only a relative path, so its host part is empty.
        QTest::newRow("host without a scheme") << "gnudb.gnudb.org";
        QTest::newRow("scheme without a host") << "http://";
    }
    // Unlike a failure on the network, this one is known immediately: the start returns false and
    // the request is already finished.
    void unusableServerEndsTheLookupAtOnce()
    {
        QFETCH(QString, server);
        const QVariantMap before = Defaults::standard().storedValues();
        CCDCDDBRequest request;
        CCDCDDBRequest::Settings custom = settings();
        custom.server = server;
        request.setSettings(custom);
        QVERIFY(!request.startCDDBQueryReqest(threeTrackDisc()));
        QVERIFY(request.isFinished());
        QTest::qWait(50);
        QVERIFY(m_server->requests.isEmpty());
        QCOMPARE(Defaults::standard().storedValues(), before);
    }

    // Feeds reply text straight to the parser, without a server or a request.
    void readReplyValues_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("year");       // null: no year line
        QTest::addColumn<QStringList>("titles"); // "n=title"
        QTest::newRow("keys at line starts only")
            << "# TTITLE0=comment\n TTITLE0=indented\nXTTITLE0=x\nTTITLE0=real" << QString()
            << QStringList{"0=real"};
        QTest::newRow("repeated key concatenated")
            << "TTITLE1=a long \nTTITLE1=title" << QString() << QStringList{"1=a long title"};
        // The number has to be read up to the equals sign; comparing only the start of the key
        // would add "ten" to track 1.
        QTest::newRow("two-digit track is not track 1")
            << "TTITLE1=one\nTTITLE10=ten" << QString() << QStringList{"1=one", "10=ten"};
        // Only the first equals sign separates key and value, so "a=b!" survives whole.
        QTest::newRow("values keep their last character and '='") << "DYEAR=2001\nTTITLE0=a=b!"
                                                                  << "2001" << QStringList{"0=a=b!"};
        // The empty literal makes an empty but non-null string, so the year is expected to be
        // present and empty, unlike the rows that pass QString().
        QTest::newRow("empty year") << "DYEAR=\nTTITLE0="
                                    << "" << QStringList{"0="};
    }
    void readReplyValues()
    {
        QFETCH(QString, lines);
        QFETCH(QString, year);
        QFETCH(QStringList, titles);
        // The line after the dot must be ignored. Since repeated keys are joined, reading on would
        // turn "real" into "realafter the end".
        QString text = "210 rock 0a0b0c0d entry follows\r\n" + lines + "\r\n.\r\nTTITLE0=after the end\r\n";
        // Gives each line exactly one CRLF. The first replacement turns an existing CRLF into CR
        // CR LF, and the second takes the doubled CR out again.
        text.replace("\n", "\r\n").replace("\r\r", "\r");
        const std::optional<CddbReply::ReadData> data = CddbReply::parseRead(text);
        QVERIFY(data);
        QCOMPARE(data->year.has_value(), !year.isNull());
        if (data->year)
            QCOMPARE(*data->year, year);
        QStringList got;
        for (auto it = data->titles.cbegin(); it != data->titles.cend(); ++it)
            got.append(QString::number(it.key()) + '=' + it.value());
        QCOMPARE(got, titles);
    }
};

SW_TEST(TestCddbRequest)
#include "tst_cddbrequest.moc"
