/*
 * Finds the audio CD in the drives, has it looked up at a CDDB server when it is not stored yet,
 * and shows the stored discs. A reading from readDisc goes to lookUp, which keeps it and may start
 * m_request; waitAndRead naps until that request ends, and what it reads goes to takeDiscs.
 * readDisc and waitAndRead are static and touch no member, so a worker can run them while the
 * model's state changes on the main thread alone.
 */
#include "import/AudioCDSheetModel.h"

#include "import/CCDCDDBRequest.h"
#include "import/DiscId.h"
#include "import/ImportStop.h"
#include "import/TocSource.h"
#include "platform/Defaults.h"
#include "platform/Strings.h"

#include <QThread>

namespace {

sw::CCDCDDBRequest::Settings settingsFromDefaults(sw::CCDCDDBRequest::Settings settings)
{
    const sw::Defaults& defaults = sw::Defaults::standard();
    const auto take = [&defaults](const char* key, QString& value) {
        const QString stored = defaults.stringForKey(QLatin1String(key));
        // An entry stored as an empty text counts as absent: the passed-in value stays.
        if (!stored.isEmpty())
            value = stored;
    };
    take("FTCDDBServer", settings.server);
    take("FTCDDBUserName", settings.userName);
    take("FTCDDBHostName", settings.hostName);
    return settings;
}

} // namespace

AudioCDSheetModel::AudioCDSheetModel() : m_table(sw::TrackTable::libraryColumns(), QStringLiteral("Track ID"))
{
}

AudioCDSheetModel::~AudioCDSheetModel() = default;

AudioCDSheetModel::DriveReading AudioCDSheetModel::readDisc(sw::TocSource& toc)
{
    return {toc.drives(), sw::getTOCData(toc)};
}

bool AudioCDSheetModel::lookUp(const DriveReading& reading, bool ask)
{
    // Kept before the early return, so emptyStateText can tell what was found even when no lookup
    // starts.
    m_reading = reading;
    const std::optional<QVariantMap>& disc = reading.disc;
    if (!ask || !disc || sw::StoredCDDBDiscs::isDiscPresent(disc->value(QStringLiteral("CD ID")).toString()))
        return false;
    if (!m_request) {
        // Released on the main thread, whichever thread lets it go last.
        m_request = std::shared_ptr<sw::CCDCDDBRequest>(new sw::CCDCDDBRequest,
                                                        [](sw::CCDCDDBRequest* r) { r->deleteLater(); });
        // The defaults are read once, when the request is made; later lookups reuse its settings.
        m_request->setSettings(settingsFromDefaults(m_request->settings()));
    }
    return m_request->startCDDBQueryReqest(*disc);
}

sw::StoredCDDBDiscs AudioCDSheetModel::waitAndRead(const std::shared_ptr<const sw::CCDCDDBRequest>& request,
                                                   const Stop& stop)
{
    // Short naps: the worker notices the lookup's end or Stop at once, not a second later.
    const sw::ImportStop stopped = sw::importStopOr(stop);
    while (request && !request->isFinished() && !stopped())
        QThread::msleep(20);
    return sw::StoredCDDBDiscs::fromPreferences();
}

bool AudioCDSheetModel::takeDiscs(sw::StoredCDDBDiscs discs)
{
    // Taken before the move below replaces the list. Only counts are compared: 2 discs becoming 3
    // answers true, one of 2 swapped for another answers false.
    const qsizetype before = m_discs.size();
    m_discs = std::move(discs.discs);
    m_table.setLists(std::move(discs.trackLists));
    return !m_discs.isEmpty() && m_discs.size() != before;
}

QString AudioCDSheetModel::emptyStateText() const
{
    if (!m_discs.isEmpty() || !m_reading)
        return {};
    if (m_reading->drives.isEmpty())
        return swTr("No CD drive was found on this computer.");
    if (!m_reading->disc)
        return swTr("No audio CD is in %1.").arg(m_reading->drives.join(QStringLiteral(", ")));
    const QString server = (m_request ? m_request->settings() : settingsFromDefaults({})).server;
    return swTr("No track list of the audio CD was found at %1.").arg(server);
}
