/*
 * Drives a lookup as a chain of callbacks over one stream at a time. send opens the stream and
 * starts the timer, takeBytes gathers the reply, and handleStreamComplete either merges the match
 * and sends the read request or merges the entry and stores it. m_inUse spans both requests, while
 * m_stream is set only during one of them. Every path that ends a lookup goes through finish,
 * after closeStream if a stream is open, or later lookups would be refused.
 */
#include "import/CCDCDDBRequest.h"

#include "import/CddbReply.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/WebFetchModule.h"

#include <QUrl>

namespace sw {

namespace {

QString textFor(const QVariantMap& map, const char* key)
{
    const QVariant value = map.value(QLatin1String(key));
    return value.isValid() ? value.toString() : QLatin1String("");
}

QByteArray utf8(const QVariant& value)
{
    return value.toString().toUtf8();
}

} // namespace

CCDCDDBRequest::CCDCDDBRequest(QObject* parent) : QObject(parent)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        // A timeout that arrives with no stream open has nothing to end.
        if (m_stream) {
            SW_LOG() << "CDDB request to" << m_settings.server << "timed out after" << m_settings.timeoutMs
                     << "ms";
            closeStream();
            finish();
        }
    });
}

CCDCDDBRequest::~CCDCDDBRequest()
{
    // The stream's callbacks capture this object, so the stream is stopped before the object goes.
    closeStream();
}

bool CCDCDDBRequest::startCDDBQueryReqest(const QVariantMap& disc)
{
    if (m_inUse.load())
        return false;
    // Set before the disc is checked; each early exit below calls finish to release it.
    m_inUse = true;
    m_bQueryCommand = true;
    m_discInformation.clear();
    m_recievedData.clear();
    if (!disc.contains(QStringLiteral("CD Tracks"))) {
        finish();
        return false;
    }
    m_discInformation = disc;
    const QStringList offsets = CddbReply::discOffsets(disc);
    // The plus signs are spaces in form encoding. Offsets 150 and 9000 with a length of 300 give
    // the command, the disc id, then 2+150+9000+300: the count goes before the offsets and the
    // length after them.
    QByteArray body = "cmd=cddb+query+" + utf8(disc.value(QStringLiteral("CD ID"))) + '+' +
                      QByteArray::number(offsets.size());
    for (const QString& offset : offsets)
        body += '+' + offset.toUtf8();
    body += '+' + utf8(disc.value(QStringLiteral("CD Length"))) + helloPart();
    return send(body);
}

bool CCDCDDBRequest::startCDDBReadReqest()
{
    // Tests m_stream and not m_inUse, because handleStreamComplete calls this in the middle of a
    // lookup, when m_inUse is still true but the query's stream is closed.
    if (m_stream)
        return false; // a request is under way: left alone
    m_inUse = true;
    m_bQueryCommand = false;
    m_recievedData.clear();
    const QString category = m_discInformation.value(QStringLiteral("Genre")).toString();
    const QString discId = m_discInformation.value(QStringLiteral("CD ID")).toString();
    // Both texts go into the body without percent-encoding, so their form is checked first.
    if (!CddbReply::isCategory(category) || !CddbReply::isDiscId(discId)) {
        SW_LOG() << "CDDB match" << category << discId << "is not a category and a disc id";
        finish();
        return false;
    }
    return send("cmd=cddb+read+" + category.toLatin1() + '+' + discId.toLatin1() + helloPart());
}

QByteArray CCDCDDBRequest::helloPart() const
{
    // Percent-encoding keeps a space, plus or ampersand in a name from splitting the form: "a b"
    // is sent as a%20b.
    return "&hello=" + QUrl::toPercentEncoding(m_settings.userName) + '+' +
           QUrl::toPercentEncoding(m_settings.hostName) + "+xmcd+2.1&proto=6";
}

bool CCDCDDBRequest::send(const QByteArray& body)
{
    QUrl url(m_settings.server);
    url.setPath(QStringLiteral("/~cddb/cddb.cgi"));
    // A server set without a scheme parses as a path and leaves the host empty, which is refused
    // here. The path set above replaces whatever path the setting had.
    if (!url.isValid() || url.host().isEmpty()) {
        SW_LOG() << "CDDB server" << m_settings.server << "is not a valid address";
        finish();
        return false;
    }
    QString failure;
    const webfetch::Functions* web = webfetch::functions(&failure);
    if (!web) {
        SW_LOG() << "CDDB lookup not sent:" << failure;
        finish();
        return false;
    }
    webfetch::Events events{
        .received =
            [this](const QByteArray& bytes) {
                if (!takeBytes(bytes)) {
                    closeStream();
                    finish();
                }
            },
        .finished =
            [this](const webfetch::Outcome& outcome) {
                if (outcome.failure.isEmpty())
                    handleStreamComplete(outcome);
                else
                    handleStreamError(outcome.failure);
            },
    };
    // The form carries the disc and the user's hello: it goes to the server set, never
    // re-posted wherever a redirection points.
    m_stream = web->start({.url = url,
                           .redirects = webfetch::Redirects::None,
                           .contentType = "application/x-www-form-urlencoded",
                           .body = body,
                           .http2 = false},
                          std::move(events));
    // Restarted for each request: at the default of 30000 ms, a query and its read may together
    // take about 60 seconds.
    m_timeout.start(m_settings.timeoutMs);
    return true;
}

bool CCDCDDBRequest::takeBytes(const QByteArray& bytes)
{
    // Checked before appending, so the buffer never passes the limit: 1048000 bytes held plus 576
    // is exactly 1048576 and is kept, while 577 more ends the lookup. The buffer is emptied
    // between the two requests, so the limit applies to each reply.
    if (m_recievedData.size() + bytes.size() > kMaxReplySize) {
        SW_LOG() << "CDDB reply from" << m_settings.server << "is larger than" << kMaxReplySize << "bytes";
        return false;
    }
    m_recievedData += bytes;
    return true;
}

void CCDCDDBRequest::handleStreamError(const QString& failure)
{
    SW_LOG() << "CDDB request to" << m_settings.server << "failed:" << failure;
    closeStream();
    finish();
}

void CCDCDDBRequest::handleStreamComplete(const webfetch::Outcome& outcome)
{
    // Copied out first, so that nothing reads the outcome once its stream is stopped. The stream
    // must be closed before the read request, which refuses to start while one is open.
    const int status = outcome.status;
    const QUrl redirection = outcome.redirection;
    closeStream();
    // Tested before the status, so that the log tells where the redirection points and not just a
    // status number.
    if (!redirection.isEmpty()) {
        SW_LOG() << "CDDB server" << m_settings.server << "redirected the lookup to"
                 << redirection.toDisplayString() << "- not followed";
        finish();
        return;
    }
    if (status != 200) {
        SW_LOG() << "CDDB server" << m_settings.server << "answered HTTP status" << status;
        finish();
        return;
    }
    const QString text = CddbReply::decode(m_recievedData);
    if (m_bQueryCommand) {
        const std::optional<CddbReply::Match> match = CddbReply::parseQuery(text);
        if (!match) {
            SW_DEBUG_LOG() << "CDDB query found no match:" << CddbReply::lines(text).value(0);
            finish();
            return;
        }
        // Merged before the read request, which takes its category and disc id from
        // m_discInformation.
        m_discInformation = CddbReply::withMatch(m_discInformation, *match);
        // The answer can be ignored: with the stream closed, a start that fails has already called
        // finish.
        startCDDBReadReqest();
        return;
    }
    const std::optional<CddbReply::ReadData> data = CddbReply::parseRead(text);
    if (!data) {
        SW_LOG() << "CDDB read reply is not a whole entry:" << CddbReply::lines(text).value(0);
        finish();
        return;
    }
    m_discInformation = CddbReply::withReadData(m_discInformation, *data);
    // Stored before finish clears m_inUse, so a thread that sees isFinished turn true after a
    // successful lookup does not get ahead of the write.
    writeCDInfoIntoPreferences();
    finish();
}

void CCDCDDBRequest::closeStream()
{
    m_timeout.stop();
    // m_stream is cleared before the stop, so a repeated call finds nothing to do. A stream exists
    // only if send obtained the web functions, hence no null check on them here.
    if (webfetch::Download* stream = std::exchange(m_stream, nullptr))
        webfetch::functions(nullptr)->stop(stream);
}

void CCDCDDBRequest::finish()
{
    m_recievedData.clear();
    // Cleared last, as this is what lets the next query start. m_discInformation is kept for
    // callers to read.
    m_inUse = false;
}

void CCDCDDBRequest::writeCDInfoIntoPreferences()
{
    const QVariantMap& disc = m_discInformation;
    const QVariantList tracks = disc.value(QStringLiteral("CD Tracks")).toList();
    QVariantList records;
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        const QVariantMap track = tracks.at(i).toMap();
        // Artist, album and year come from the disc and are repeated in every record; only the
        // title, length and index differ. Track ID counts from 0, so the third track has 2.
        records.append(QVariantMap{{QStringLiteral("Name"), textFor(track, "Track Title")},
                                   {QStringLiteral("Total Time"), textFor(track, "Track Length")},
                                   {QStringLiteral("Artist"), textFor(disc, "CD Artist")},
                                   {QStringLiteral("Album"), textFor(disc, "CD Name")},
                                   {QStringLiteral("PlayList Name"), textFor(disc, "CD Disc Name")},
                                   {QStringLiteral("Year"), textFor(disc, "Year")},
                                   {QStringLiteral("Composer"), QLatin1String("")},
                                   {QStringLiteral("Track ID"), qlonglong(i)}});
    }
    const QVariantMap stored{{QStringLiteral("Name"), textFor(disc, "CD Disc Name")},
                             {QStringLiteral("CDDisc"), true},
                             {QStringLiteral("DISC CDDB ID"), textFor(disc, "CD ID")}};
    Defaults& defaults = Defaults::standard();
    defaults.setObject(QVariantList{stored}, QStringLiteral("FTCDDBDiscs"));
    // The outer list has one entry per disc, in step with FTCDDBDiscs: 12 tracks make a list of
    // one element that holds 12 records. The explicit QVariant keeps the records together as that
    // one element. A disc without tracks stores an empty outer list.
    defaults.setObject(records.isEmpty() ? QVariantList() : QVariantList{QVariant(records)},
                       QStringLiteral("FTCDDBSongs"));
    // A failed write is only logged; the lookup still ends as usual.
    if (!defaults.synchronize())
        SW_LOG() << "the looked-up disc could not be written to" << defaults.filePath();
}

} // namespace sw
