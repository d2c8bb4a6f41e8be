#pragma once
// The music pane ("ImportMusic", pane name "iTunes"): a source popup (music
// library, folders of music files, audio CD, Kilnery project) whose sheets
// deliver track records, the pictures of the delivering sheet or of an
// internet search for the tracks' artists (or the project's titles) above the
// preview, and the formats and text tags for tracks (fewer for a project).
// The sheets are made on first use and kept, each with its own selection.

#include "import/ui/CCDImportMediaController.h"

#include <QPointer>

#include <memory>

class QComboBox;
class QRadioButton;
class ImportPictureArea;

namespace sw {
class CCGoogleSearch;
class CCGoogleSearchItem;
} // namespace sw
class CCDiTunesImportDialog;
class CCDmp3FilesImportDialog;
class CCDCDDBImportDialog;

namespace Ui {
class ImportMusic;
}

class CCDImportMusicController : public CCDImportMediaController
{
    Q_OBJECT
public:
    // The source popup's items.
    enum SourceItem { LibraryItem = 0, MusicFilesItem = 1, AudioCDItem = 2, KilneryItem = 3 };

    explicit CCDImportMusicController(QObject* parent = nullptr);
    ~CCDImportMusicController() override;

    QComboBox* importFromPopUp() const;
    ImportPictureArea* pictureView() const;
    QRadioButton* searchInternetCell() const;
    QRadioButton* sourcePicturesCell() const;

    // The pane's sheets, made on first use.
    CCDiTunesImportDialog* iTunesDialog();
    CCDmp3FilesImportDialog* mp3FilesDialog();
    CCDCDDBImportDialog* CDDBDialog();

    // Source item 0 (the assistant hands over a music-library sheet).
    void selectImportPopup();
    // The sources' actions: a sheet over the pane's window, or a project.
    void iTunesButton();
    void mp3Button();
    void CDDiscButton();
    void kilneryButton();
    // Performs the selected source's action again.
    void importButton();
    // Remembers the selected source ("FTImportMusicSelectedItem").
    void saveImportFromValue();
    // The project file the user chose; empty when cancelled.
    QString browseProject();
    // Disables the sources with nothing to read on this machine, their tool tip saying why.
    void updateSourceAvailability();
    const QString& currentProject() const { return m_currentProject; }

    void updateControls() override;
    void directoryImportSheetDidEnd(QWidget* window, int result, CCDImportDialogController* sheet) override;
    // Shows the pictures for the records: an internet search when its cell is
    // chosen, else the delivering sheet's artwork, or the empty state for
    // sources without pictures.
    void searchInternetButton();
    // Whether the picture area shows its empty-state text.
    bool showsPictureEmptyState() const { return m_pictureEmptyState; }
    QString pictureEmptyStateText() const;

    // The internet search: its query from the records; without a search
    // server set, the picture area says so.
    void searchInternet();
    // Also the search's end without results: a first search that found
    // nothing tries the simpler second query; otherwise the search stops.
    void stopSearch();
    void showProgress(bool shown);
    sw::CCGoogleSearch* googleSearch() const { return m_googleSearch; }
    int numberSearchies() const { return m_numberSearchies; }

protected:
    // The popup's items are checked again each time it is about to open.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void performSourceItem(int item);
    void beginSheet(CCDImportDialogController* sheet);
    // After the formats were rebuilt: the format chosen before when still
    // listed, else the first; applied unless "Other..." was chosen.
    void reselectFormat(const QString& title, bool otherChosen);
    void setPictureEmptyState(bool shown, const QString& text = QString());
    void prepareMatrixWithSender(sw::CCGoogleSearch* search);
    void DynamicAddImage(sw::CCGoogleSearch* search, sw::CCGoogleSearchItem* item);

    std::unique_ptr<Ui::ImportMusic> m_ui;
    // The sheets are the view's children, and go with it.
    QPointer<QWidget> m_view;
    QPointer<CCDiTunesImportDialog> m_iTunesDialog;
    QPointer<CCDmp3FilesImportDialog> m_mp3FilesDialog;
    QPointer<CCDCDDBImportDialog> m_CDDBDialog;
    // A sheet not of this pane that delivered records (the assistant's, handed
    // over with a new document): the pictures come from it.
    QPointer<CCDImportDialogController> m_handedSheet;
    QString m_currentProject;
    sw::CCGoogleSearch* m_googleSearch;
    int m_numberSearchies = 0;
    bool m_pictureEmptyState = false;
};
