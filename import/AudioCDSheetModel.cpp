#include "import/AudioCDSheetModel.h"

#include "import/CCDCDDBRequest.h"
#include "import/DiscId.h"
#include "import/ImportStop.h"
#include "platform/Defaults.h"

#include <QThread>

AudioCDSheetModel::AudioCDSheetModel() : m_table(sw::TrackTable::libraryColumns(), QStringLiteral("Track ID"))
{
}

AudioCDSheetModel::~AudioCDSheetModel() = default;

std::optional<QVariantMap> AudioCDSheetModel::readDisc(sw::TocSource& toc)
{
    return sw::getTOCData(toc);
}

bool AudioCDSheetModel::lookUp(const std::optional<QVariantMap>& disc)
{
    if (!disc || sw::StoredCDDBDiscs::isDiscPresent(disc->value(QStringLiteral("CD ID")).toString()))
        return false;
    if (!m_request) {
        // Released on the main thread, whichever thread lets it go last.
        m_request = std::shared_ptr<sw::CCDCDDBRequest>(new sw::CCDCDDBRequest,
                                                        [](sw::CCDCDDBRequest* r) { r->deleteLater(); });
        const sw::Defaults& defaults = sw::Defaults::standard();
        sw::CCDCDDBRequest::Settings settings = m_request->settings();
        const auto take = [&defaults](const char* key, QString& value) {
            const QString stored = defaults.stringForKey(QLatin1String(key));
            if (!stored.isEmpty())
                value = stored;
        };
        take("FTCDDBServer", settings.server);
        take("FTCDDBUserName", settings.userName);
        take("FTCDDBHostName", settings.hostName);
        m_request->setSettings(settings);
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
    const qsizetype before = m_discs.size();
    m_discs = std::move(discs.discs);
    m_table.setLists(std::move(discs.trackLists));
    return !m_discs.isEmpty() && m_discs.size() != before;
}
