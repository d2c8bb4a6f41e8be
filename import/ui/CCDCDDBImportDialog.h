#pragma once
// The audio-CD sheet ("CDDDBImportDialog"): each showing checks the disc in
// the drive and looks it up at the CDDB server unless it is the stored one;
// the loader's worker waits for the lookup (or Stop), then the stored discs
// show as playlists with their tracks. Rows are not reordered here.

#include "import/AudioCDSheetModel.h"
#include "import/ui/CCDMusicTrackSheet.h"

namespace sw {
class TocSource;
}

class CCDCDDBImportDialog : public CCDMusicTrackSheet
{
    Q_OBJECT
public:
    explicit CCDCDDBImportDialog(QWidget* parent = nullptr);
    ~CCDCDDBImportDialog() override;

    // Where tables of contents come from (the machine's drives by default).
    void setTocSource(std::unique_ptr<sw::TocSource> source);

    // Checks the disc and shows the stored ones, every time.
    void beginSheetModalForWindow(QWidget* window, ImportSheetDelegate* delegate) override;
    // Reads the drive and then the stored discs on the loader, behind any run under way.
    void loadDataFromCDDB();
    void updateSource() override { loadDataFromCDDB(); }
    void updateControls() override;

    AudioCDSheetModel& model() { return m_model; }
    const AudioCDSheetModel& model() const { return m_model; }

    int tag() const override { return m_model.tag(); }
    QVariantList getData() const override { return m_model.getData(); }
    QVariantList getArtWorks() const override { return {}; }

protected:
    sw::TrackTable& trackTable() override { return m_model.table(); }
    void outlineSelectionChanged() override;

private:
    static QString connectingStatus();
    // Main thread, with what the worker read in the drives: starts the disc's
    // lookup when it is not stored, then waits for it on the loader and shows
    // the stored discs, or says where it looked when there are none.
    void lookUpAndRead(const AudioCDSheetModel::DriveReading& reading);
    void takeDiscs(sw::StoredCDDBDiscs discs);
    void fillOutline();

    AudioCDSheetModel m_model;
    std::shared_ptr<sw::TocSource> m_toc;
    QIcon m_discIcon;
    bool m_selectFirstRow = false;
};
