#pragma once
// Looks an audio CD up at a CDDB server: the query command, then the read
// command for the first match, each an HTTP POST of a form to
// "/~cddb/cddb.cgi"; the result is stored as the last looked-up disc in the
// user defaults "FTCDDBDiscs" and "FTCDDBSongs". Runs on the main thread's
// event loop; any thread may poll isFinished(). One lookup at a time: a start
// while one runs is refused and leaves it alone. A failure at any step ends
// the lookup and keeps what was stored before; a redirection is a failure.

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include <atomic>

namespace sw::webfetch {
struct Download;
struct Outcome;
} // namespace sw::webfetch

namespace sw {

class CCDCDDBRequest : public QObject
{
    Q_OBJECT
public:
    struct Settings
    {
        QString server = QStringLiteral("http://gnudb.gnudb.org");
        // Sent in the hello part of every request.
        QString userName = QStringLiteral("anonymous");
        QString hostName = QStringLiteral("localhost");
        int timeoutMs = 30000; // per request
    };
    // Larger replies end the lookup.
    static constexpr qint64 kMaxReplySize = 1024 * 1024;

    explicit CCDCDDBRequest(QObject* parent = nullptr);
    ~CCDCDDBRequest() override;

    const Settings& settings() const { return m_settings; }
    void setSettings(const Settings& settings) { m_settings = settings; }

    // Starts a lookup of a disc dictionary (getTOCData); false when refused or
    // when it ended at once.
    bool startCDDBQueryReqest(const QVariantMap& disc);
    // Sends the read request for the match found by the query.
    bool startCDDBReadReqest();

    void writeCDInfoIntoPreferences();
    bool isFinished() const { return !m_inUse.load(); }

    // The disc being looked up, completed by the replies.
    const QVariantMap& discInformation() const { return m_discInformation; }

private:
    QByteArray helloPart() const;
    bool send(const QByteArray& body);
    bool takeBytes(const QByteArray& bytes);
    void handleStreamComplete(const webfetch::Outcome& outcome);
    void handleStreamError(const QString& failure);
    void closeStream();
    void finish();

    Settings m_settings;
    webfetch::Download* m_stream = nullptr;
    QTimer m_timeout;
    QByteArray m_recievedData;
    std::atomic<bool> m_inUse{false};
    QVariantMap m_discInformation;
    bool m_bQueryCommand = true;
};

} // namespace sw
