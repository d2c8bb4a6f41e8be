#pragma once
// The audio-folder sheet ("mp3FilesImportDialog"): a folder the user chooses
// is scanned with its subfolders on the background loader; the outline shows
// the folder tree, the table the tracks of the selected folders.

#include "import/MusicFolderSheetModel.h"
#include "import/ui/CCDMusicTrackSheet.h"

#include <QPointer>

class CCDmp3FilesImportDialog : public CCDMusicTrackSheet
{
    Q_OBJECT
public:
    explicit CCDmp3FilesImportDialog(QWidget* parent = nullptr);
    ~CCDmp3FilesImportDialog() override;

    // Asks for a folder when no tree was scanned yet.
    void beginSheetModalForWindow(QWidget* window, ImportSheetDelegate* delegate) override;
    // Asks for a folder (unless one is known, still there, and `chooseAnew`
    // is false) and scans it on the loader.
    void loadDataFromMp3Folder(bool chooseAnew);
    void updateSource() override { loadDataFromMp3Folder(true); }
    void updateControls() override;

    MusicFolderSheetModel& model() { return m_model; }
    const MusicFolderSheetModel& model() const { return m_model; }

    int tag() const override { return m_model.tag(); }
    QVariantList getData() const override { return m_model.getData(); }
    QVariantList getArtWorks() const override { return m_model.getArtWorks(); }

protected:
    sw::TrackTable& trackTable() override { return m_model.table(); }
    void outlineSelectionChanged() override;

private:
    void takeScan(MusicFolderSheetModel::Scan scan);
    void fillOutline();

    MusicFolderSheetModel m_model;
    // The window the sheet was begun on: the panel's until the sheet shows.
    QPointer<QWidget> m_window;
};
