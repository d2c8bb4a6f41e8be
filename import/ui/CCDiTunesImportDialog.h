#pragma once
// The music-library sheet ("iTunesImportDialog"): the library's playlists in
// an outline with their folders, the tracks of the selected ones in the
// table. The library file under HOME (or the music application: Rhythmbox's
// library, else the script bridge) is read on the background loader when the
// sheet is first shown and again on updateSource; without a library the sheet
// says where it looked, and with one it cannot read, why.

#include "import/MusicLibrarySheetModel.h"
#include "import/ui/CCDMusicTrackSheet.h"

#include <QHash>
#include <QIcon>

class CCDiTunesImportDialog : public CCDMusicTrackSheet
{
    Q_OBJECT
public:
    explicit CCDiTunesImportDialog(QWidget* parent = nullptr);
    ~CCDiTunesImportDialog() override;

    // Loads the library when the sheet holds none yet.
    void beginSheetModalForWindow(QWidget* window, ImportSheetDelegate* delegate) override;
    // Reads the library on the loader (behind a run in progress).
    void loadDataFromiTunes();
    void updateSource() override { loadDataFromiTunes(); }
    // Shows what was loaded.
    void updateControls() override;

    // The library file the sheet reads.
    static QString libraryPath();
    MusicLibrarySheetModel& model() { return m_model; }
    const MusicLibrarySheetModel& model() const { return m_model; }

    int tag() const override { return m_model.tag(); }
    bool isImported() const override { return m_model.isImported(); }
    QVariantList getData() const override { return m_model.getData(); }
    QVariantList getArtWorks() const override { return m_model.getArtWorks(); }

protected:
    sw::TrackTable& trackTable() override { return m_model.table(); }
    void outlineSelectionChanged() override;
    void applyFilter(const QString& filter) override { m_model.setFilter(filter); }
    void applySelectedRows(const QList<int>& rows) override { m_model.setSelectedTracks(rows); }

private:
    void takeLibrary(std::optional<sw::MusicLibrary> library, const QString& error);
    // Why the sheet shows no playlists.
    QString noLibraryText() const;
    void appleScriptCheck(bool on);
    void showLibraryChoice();
    void fillOutline();

    MusicLibrarySheetModel m_model;
    QHash<QString, QIcon> m_icons;
    bool m_loaded = false;
    QString m_loadError; // why the last load refused the library file
    bool m_selectFirstRow = false;
    bool m_scriptingChanged = false;
};
