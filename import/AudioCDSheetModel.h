#pragma once
// The audio-CD sheet without widgets: each showing checks the disc in the
// drive and looks it up at the CDDB server when it is not the stored one; the
// loader's worker waits for the lookup and reads the stored discs, which the
// outline shows as playlists and the track table as tracks.

#include "import/ImportSheet.h"
#include "import/StoredCDDBDiscs.h"
#include "import/TrackTable.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace sw {
class CCDCDDBRequest;
class TocSource;
} // namespace sw

class AudioCDSheetModel : public ImportSheet
{
public:
    using Stop = std::function<bool()>;

    AudioCDSheetModel();
    ~AudioCDSheetModel() override;

    // What a reading of the drives found.
    struct DriveReading
    {
        QStringList drives;              // looked in, with a disc or without
        std::optional<QVariantMap> disc; // the first audio CD among them
    };

    // Main thread: starts a lookup when the drive holds a disc that is not
    // stored; the request is made on the first lookup, with the server, user
    // and host names of "FTCDDBServer", "FTCDDBUserName" and "FTCDDBHostName"
    // (the request's own when absent). Answers whether a lookup started.
    bool checkDisc(sw::TocSource& toc) { return lookUp(readDisc(toc)); }
    // Worker: the drives and the disc in them (reading it may take seconds).
    static DriveReading readDisc(sw::TocSource& toc);
    // Main thread: the second half of checkDisc, for a reading made before;
    // without `ask`, the reading is only kept (the user stopped the lookup).
    bool lookUp(const DriveReading& reading, bool ask = true);
    // The request of the lookups, or null before the first. A loading run
    // holds it, so the sheet may go while the worker waits.
    std::shared_ptr<const sw::CCDCDDBRequest> request() const { return m_request; }

    // Worker: waits until the lookup ends (or `stop`, by default the
    // environment's stop flag, answers true), then reads the stored discs.
    // `request` may be null.
    static sw::StoredCDDBDiscs waitAndRead(const std::shared_ptr<const sw::CCDCDDBRequest>& request,
                                           const Stop& stop);
    // Main thread: shows the discs; answers whether the outline is to select
    // its first row (the disc count changed).
    bool takeDiscs(sw::StoredCDDBDiscs discs);

    const QList<QVariantMap>& discs() const { return m_discs; }
    // Why no disc shows, saying where the last reading looked: no drive, no
    // audio CD in the drives, or no track list of the CD at the server; empty
    // while a disc shows or before the first reading.
    QString emptyStateText() const;
    void selectDiscs(const QList<int>& discs) { m_table.setChosenLists(discs); }
    sw::TrackTable& table() { return m_table; }
    const sw::TrackTable& table() const { return m_table; }

    int tag() const override { return 3; }
    QVariantList getData() const override { return m_table.getData(); }
    QVariantList getArtWorks() const override { return {}; }
    bool automaticallyRearrangeDataHolders() const override { return m_rearrange; }
    void setAutomaticallyRearrangeDataHolders(bool on) { m_rearrange = on; }

private:
    std::shared_ptr<sw::CCDCDDBRequest> m_request;
    std::optional<DriveReading> m_reading;
    QList<QVariantMap> m_discs;
    sw::TrackTable m_table;
    bool m_rearrange = false;
};
