/*
 * Turns a chosen music source into records, a format choice and pictures for the pane. The popup
 * and the Import button both go through performSourceItem, which looks the action up in kSources.
 * Three sources open a sheet that reports back to directoryImportSheetDidEnd, while a disc project
 * is read within kilneryButton itself. Both ways note the chosen format before the menu is
 * rebuilt, put the records into the model, and then call reselectFormat and searchInternetButton.
 * An internet search runs on by signals, with m_numberSearchies telling stopSearch whether a
 * second query is still due.
 */
#include "import/ui/CCDImportMusicController.h"

#include "catalogues/CCGoogleSearch.h"
#include "import/DiscBurningProject.h"
#include "import/ImportFormats.h"
#include "import/MusicPaneModel.h"
#include "import/MusicSearchString.h"
#include "import/RhythmboxLibrary.h"
#include "import/ui/BundleIcons.h"
#include "import/ui/CCDCDDBImportDialog.h"
#include "import/ui/CCDiTunesImportDialog.h"
#include "import/ui/CCDmp3FilesImportDialog.h"
#include "import/ui/ImportPictureArea.h"
#include "import/ui/SheetLoading.h"
#include "import/ui/SourceTitles.h"
#include "platform/Defaults.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"

#include "ui_ImportMusic.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QStandardItemModel>

namespace {

// Compared with the format popup's current item data. An empty popup gives an invalid QVariant,
// which converts to 0 and so never counts as "Other...".
constexpr int kOtherTag = 100;

// The source popup's items, one row a source, in the order of CCDImportMusicController::SourceItem.
struct SourceEntry
{
    // A function, not a string: the table is constexpr, while the translated title has to be
    // fetched at run time. Lambdas fit here only as long as they capture nothing.
    QString (*title)();
    const char* image;
    void (CCDImportMusicController::*perform)();
};

// The library's and the disc project's titles say what this machine reads (SourceTitles).
constexpr SourceEntry kSources[] = {
    {&sw::SourceTitles::musicLibrary, "iTunes", &CCDImportMusicController::iTunesButton},
    {[] { return swTr("Music Files"); }, "iTunes-database", &CCDImportMusicController::mp3Button},
    {[] { return swTr("Audio CD"); }, "page_audioCD", &CCDImportMusicController::CDDiscButton},
    {&sw::SourceTitles::discProject, "kilnicon", &CCDImportMusicController::kilneryButton},
};
// Four rows against KilneryItem 3 + 1. Only the count is checked, so a new source must also be
// placed at its enum value's position, or the popup would run another source's action.
static_assert(std::size(kSources) == CCDImportMusicController::KilneryItem + 1);

} // namespace

// The order counts: the form is set up before its widgets are used, the popup is filled before its
// items are checked and selected, and the parts go to the base before the heights are restored.
CCDImportMusicController::CCDImportMusicController(QObject* parent)
    : CCDImportMediaController(ImportFormats::MusicPane, parent), m_ui(std::make_unique<Ui::ImportMusic>()),
      m_view(new QWidget), m_googleSearch(new sw::CCGoogleSearch(this))
{
    m_ui->setupUi(m_view);
    m_ui->_importButton->setText(swTr("Import"));
    m_ui->_sourcePicturesCell->setText(swTr("Pictures"));
    m_ui->_searchInternetCell->setText(swTr("Search Internet"));
    // Pictures is the starting choice, and both cells stay disabled until updateControls finds
    // records in the model.
    m_ui->_sourcePicturesCell->setChecked(true);
    m_ui->_sourcePicturesCell->setEnabled(false);
    m_ui->_searchInternetCell->setEnabled(false);
    // The search reports back by three signals: cleared readies the picture area, added brings one
    // result, and stopped lets stopSearch choose between a second query and the end.
    connect(m_googleSearch, &sw::CCGoogleSearch::cleared, this,
            &CCDImportMusicController::prepareMatrixWithSender);
    connect(m_googleSearch, &sw::CCGoogleSearch::added, this, &CCDImportMusicController::DynamicAddImage);
    connect(m_googleSearch, &sw::CCGoogleSearch::stopped, this, &CCDImportMusicController::stopSearch);
    auto* choice = new QButtonGroup(m_view);
    choice->addButton(m_ui->_sourcePicturesCell, 0);
    choice->addButton(m_ui->_searchInternetCell, 1);
    // idClicked comes from a user's click, not from setChecked. The id is dropped because
    // searchInternetButton reads the cell's state itself.
    connect(choice, &QButtonGroup::idClicked, this, [this] { searchInternetButton(); });

    // Rows are added in table order, so a popup index is also the index into kSources and the
    // SourceItem value.
    for (const SourceEntry& source : kSources)
        m_ui->_importFromPopUp->addItem(sw::bundleIcon(QLatin1String(source.image)), source.title());
    updateSourceAvailability();
    m_ui->_importFromPopUp->installEventFilter(this);
    // setCurrentIndex does not emit activated, so restoring the remembered source opens no sheet.
    m_ui->_importFromPopUp->setCurrentIndex(MusicPaneModel::selectedSourceItem(sw::Defaults::standard()));
    connect(m_ui->_importFromPopUp, &QComboBox::activated, this,
            &CCDImportMusicController::performSourceItem);
    connect(m_ui->_importButton, &QPushButton::clicked, this, &CCDImportMusicController::importButton);

    // No preview is given, so the base makes one. A share of 1 against the preview's one divides
    // the height evenly.
    setUpPane({.view = m_view,
               .splitView = m_ui->_splitView,
               .formatsPopUp = m_ui->_importDataFormatsPopUp,
               .fieldTable = m_ui->_fieldTable,
               .picturesShare = 1});
    loadObjectViewHeight();
}

// A view with a parent is deleted by that parent. If that has already happened the QPointer is
// null and nothing is left to do.
CCDImportMusicController::~CCDImportMusicController()
{
    // A view never placed in the side panel is the pane's own.
    if (m_view && !m_view->parentWidget())
        delete m_view;
}

QComboBox* CCDImportMusicController::importFromPopUp() const
{
    return m_ui->_importFromPopUp;
}

ImportPictureArea* CCDImportMusicController::pictureView() const
{
    return m_ui->_pictureView;
}

QRadioButton* CCDImportMusicController::searchInternetCell() const
{
    return m_ui->_searchInternetCell;
}

QRadioButton* CCDImportMusicController::sourcePicturesCell() const
{
    return m_ui->_sourcePicturesCell;
}

CCDiTunesImportDialog* CCDImportMusicController::iTunesDialog()
{
    if (!m_iTunesDialog)
        m_iTunesDialog = new CCDiTunesImportDialog(m_view);
    return m_iTunesDialog;
}

CCDmp3FilesImportDialog* CCDImportMusicController::mp3FilesDialog()
{
    if (!m_mp3FilesDialog)
        m_mp3FilesDialog = new CCDmp3FilesImportDialog(m_view);
    return m_mp3FilesDialog;
}

CCDCDDBImportDialog* CCDImportMusicController::CDDBDialog()
{
    if (!m_CDDBDialog)
        m_CDDBDialog = new CCDCDDBImportDialog(m_view);
    return m_CDDBDialog;
}

// Only the selection moves: activated is not emitted, so no sheet opens, and the choice is not
// saved here.
void CCDImportMusicController::selectImportPopup()
{
    m_ui->_importFromPopUp->setCurrentIndex(LibraryItem);
}

// Indexes 0 to 3 run an action. The popup's -1 for no selection, or a 4, is ignored.
void CCDImportMusicController::performSourceItem(int item)
{
    if (item < 0 || size_t(item) >= std::size(kSources))
        return;
    // Read out before the call: GCC's bounds check of a member-function pointer taken straight
    // from the array fires on the index it has already tested.
    const auto perform = kSources[item].perform;
    (this->*perform)();
}

// The selected item can be disabled, for instance when a remembered library has gone since.
// Availability is therefore checked again first, and a disabled source does nothing.
void CCDImportMusicController::importButton()
{
    updateSourceAvailability();
    const int item = m_ui->_importFromPopUp->currentIndex();
    if (!(m_ui->_importFromPopUp->model()->flags(m_ui->_importFromPopUp->model()->index(item, 0)) &
          Qt::ItemIsEnabled))
        return;
    performSourceItem(item);
}

// Passing this as the delegate brings the sheet's end to directoryImportSheetDidEnd. The source is
// saved without looking at the result, so it is remembered even if the sheet is cancelled.
void CCDImportMusicController::beginSheet(CCDImportDialogController* sheet)
{
    sheet->beginSheetModalForWindow(m_view ? m_view->window() : nullptr, this);
    saveImportFromValue();
}

void CCDImportMusicController::iTunesButton()
{
    beginSheet(iTunesDialog());
}

void CCDImportMusicController::mp3Button()
{
    beginSheet(mp3FilesDialog());
}

void CCDImportMusicController::CDDiscButton()
{
    beginSheet(CDDBDialog());
}

void CCDImportMusicController::saveImportFromValue()
{
    MusicPaneModel::saveSelectedSourceItem(m_ui->_importFromPopUp->currentIndex(), sw::Defaults::standard());
}

QString CCDImportMusicController::browseProject()
{
    sw::FilePanelRequest request;
    request.name = QStringLiteral("ChooseKilneryProject");
    request.title = swTr("Choose a Brasero or K3b project");
    request.fileTypes = sw::DiscBurningProject::fileTypes();
    // The panel starts at the project chosen last, with its name filled in.
    if (!m_currentProject.isEmpty()) {
        request.directory = QFileInfo(m_currentProject).absolutePath();
        request.fileName = QFileInfo(m_currentProject).fileName();
    }
    request.window = m_view ? m_view->window() : nullptr;
    const sw::FilePanelResult chosen = sw::DialogRunner::runOpenPanel(request);
    // value(0) gives an empty string for an empty list, so callers need to test only for an empty
    // path.
    return chosen.code == sw::DialogRunner::OKButton ? chosen.paths.value(0) : QString();
}

void CCDImportMusicController::kilneryButton()
{
    const QString path = browseProject();
    if (!path.isEmpty()) {
        // Read before updateFormatsMenu rebuilds the menu, since afterwards the popup no longer
        // tells what was chosen.
        const QString title = formatsPopUp()->currentText();
        const bool otherChosen = formatsPopUp()->currentData().toInt() == kOtherTag;
        // Set before reading, so after a refused project the next panel still opens in its folder.
        m_currentProject = path;
        QWidget* window = m_view ? m_view->window() : nullptr;
        // The tracks' files are measured on the loader's worker, with its progress and Stop.
        struct Project
        {
            std::optional<QVariantList> records;
            QString error;
        };
        // Two levels of optional: no Project means the loading was stopped, a Project without
        // records means the file was refused and error says why. The path is captured by copy and
        // the error returned by value, so the worker shares no locals with this method.
        const std::optional<Project> project =
            sw::loadAndWait(this, window, swTr("Reading %1").arg(QFileInfo(path).fileName()), [path] {
                Project read;
                BackgroundLoader& loader = BackgroundLoader::shared();
                read.records = sw::DiscBurningProject::read(
                    path, &read.error, {.progress = [&loader](int done, int count) {
                        loader.setNumberOfImportingRecords(unsigned(count));
                        loader.setCurrentImportingRecordIndex(unsigned(done));
                    }});
                return read;
            });
        // Stopped, or refused: the imported list stays as it was.
        if (project && project->records) {
            // The model must take the records first, because the pictures and the formats are both
            // worked out from it. importedDataChanged comes last, when listeners find the format
            // settled too.
            MusicPaneModel::takeDiscProject(model(), *project->records, sw::Defaults::standard());
            searchInternetButton();
            updateFormatsMenu();
            reselectFormat(title, otherChosen);
            emit importedDataChanged();
        } else if (project) {
            sw::AlertRequest alert;
            alert.name = QStringLiteral("DiscProjectRefused");
            alert.messageText = swTr("The project could not be imported.");
            alert.informativeText = project->error;
            alert.window = window;
            sw::DialogRunner::runAlert(alert);
        }
    }
    // Reached after a cancelled panel or a refused project as well, so the source is remembered
    // either way.
    saveImportFromValue();
}

// The items are refreshed before the press reaches the popup, so the list opens up to date. The
// event is passed on, not swallowed.
bool CCDImportMusicController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->_importFromPopUp &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
        updateSourceAvailability();
    return CCDImportMediaController::eventFilter(watched, event);
}

void CCDImportMusicController::updateSourceAvailability()
{
    // The library source needs a library file or Rhythmbox's library; without
    // either the item says where it looked instead of opening an empty sheet.
    auto* items = qobject_cast<QStandardItemModel*>(m_ui->_importFromPopUp->model());
    QStandardItem* library = items ? items->item(LibraryItem) : nullptr;
    if (!library)
        return;
    // Either library is enough. isFile is false for a folder at the library path, so that does not
    // count.
    const bool available = QFileInfo(CCDiTunesImportDialog::libraryPath()).isFile() ||
                           sw::RhythmboxLibrary::exists(sw::RhythmboxLibrary::folder());
    library->setText(sw::SourceTitles::musicLibrary());
    library->setEnabled(available);
    library->setToolTip(available
                            ? QString()
                            : swTr("No music library was found at %1, nor a Rhythmbox library in %2.")
                                  .arg(CCDiTunesImportDialog::libraryPath(), sw::RhythmboxLibrary::folder()));
    m_ui->_importFromPopUp->setItemData(KilneryItem, swTr("A Brasero (.brasero) or K3b (.k3b) audio project"),
                                        Qt::ToolTipRole);
}

void CCDImportMusicController::directoryImportSheetDidEnd(QWidget* window, int result,
                                                          CCDImportDialogController* sheet)
{
    // Taken before the base call, which may rebuild the formats menu.
    const QString title = formatsPopUp()->currentText();
    const bool otherChosen = formatsPopUp()->currentData().toInt() == kOtherTag;
    // Sheets not made yet are null and cannot match a given sheet. A foreign sheet is kept for its
    // artwork, except on ImportSheetClosed, which leaves the one kept earlier in place.
    const bool ownSheet = sheet == m_iTunesDialog || sheet == m_mp3FilesDialog || sheet == m_CDDBDialog;
    if (sheet && !ownSheet && result != ImportSheetClosed)
        m_handedSheet = sheet;
    CCDImportMediaController::directoryImportSheetDidEnd(window, result, sheet);
    reselectFormat(title, otherChosen);
    // Comes after the base has taken the records, since the choice of pictures depends on them.
    searchInternetButton();
}

// A title no longer listed gives -1 and falls back to item 0. With "Other..." chosen only the
// controls are refreshed, because importDataFormatsPopUp would open the format editor again.
void CCDImportMusicController::reselectFormat(const QString& title, bool otherChosen)
{
    QComboBox* popUp = formatsPopUp();
    const int found = title.isEmpty() ? -1 : popUp->findText(title);
    popUp->setCurrentIndex(found >= 0 ? found : 0);
    if (otherChosen)
        updateControls();
    else
        importDataFormatsPopUp(popUp->currentIndex());
}

void CCDImportMusicController::updateControls()
{
    CCDImportMediaController::updateControls();
    const bool records = model().hasImportedData();
    m_ui->_sourcePicturesCell->setEnabled(records);
    m_ui->_searchInternetCell->setEnabled(records);
}

// An empty text means no message is shown, so a shown state without its own text gets "No
// pictures".
void CCDImportMusicController::setPictureEmptyState(bool shown, const QString& text)
{
    m_pictureEmptyState = shown;
    m_ui->_pictureView->setEmptyStateText(shown ? (text.isEmpty() ? swTr("No pictures") : text) : QString());
}

QString CCDImportMusicController::pictureEmptyStateText() const
{
    return m_ui->_pictureView->emptyStateText();
}

void CCDImportMusicController::searchInternet()
{
    if (!sw::CCGoogleSearch::hasServer()) {
        // Nothing would be asked: say why the search shows nothing.
        setPictureEmptyState(true, swTr("No image-search server is set"));
        return;
    }
    // The count selects the query: 0 for the first attempt, 1 for the second. No query back means
    // there is nothing further to ask.
    const std::optional<QString> query =
        sw::prepareSearchString(model().importedList(), m_numberSearchies, model().isKilneryImport());
    if (!query) {
        // Nothing (more) to ask: the search ends here.
        m_numberSearchies = 0;
        showProgress(false);
        return;
    }
    showProgress(true);
    // Counted first: a search that ends at once finds the count already made.
    ++m_numberSearchies;
    m_googleSearch->searchWithString(*query, 2);
    m_ui->_pictureView->scrollToTop();
}

// Traced: the first query leaves the count at 1. If it ends with no items, searchInternet runs
// again and makes it 2, so a second empty end goes on to the real stop below.
void CCDImportMusicController::stopSearch()
{
    if (m_numberSearchies == 1 && m_googleSearch->itemCount() == 0) {
        searchInternet();
        return;
    }
    // Reset before stop(), so a stopped signal arriving during that call cannot start another
    // query.
    m_numberSearchies = 0;
    m_googleSearch->stop();
    m_ui->_pictureView->clearLoadingCells();
    showProgress(false);
}

// The old message is cleared first. When progress ends, "No pictures" returns only if the internet
// cell is checked, there are records and the search holds 0 items.
void CCDImportMusicController::showProgress(bool shown)
{
    setPictureEmptyState(false);
    m_ui->_pictureView->showProgress(shown);
    if (!shown && m_ui->_searchInternetCell->isChecked() && model().hasImportedData())
        setPictureEmptyState(m_googleSearch->itemCount() == 0);
}

void CCDImportMusicController::prepareMatrixWithSender(sw::CCGoogleSearch* search)
{
    showProgress(false);
    m_ui->_pictureView->prepareForSearch(search);
}

void CCDImportMusicController::DynamicAddImage(sw::CCGoogleSearch* search, sw::CCGoogleSearchItem* item)
{
    m_ui->_pictureView->addSearchResult(search, item);
}

void CCDImportMusicController::searchInternetButton()
{
    ImportPictureArea* pictures = m_ui->_pictureView;
    // Must precede stopSearch: with the count still 1 and no items found, that call would send the
    // second query instead of stopping.
    m_numberSearchies = 0;
    pictures->clear();
    stopSearch();
    switch (MusicPaneModel::pictureSource(model(), m_ui->_searchInternetCell->isChecked())) {
    case MusicPaneModel::Pictures::Nothing:
        setPictureEmptyState(false);
        break;
    case MusicPaneModel::Pictures::SheetArtwork: {
        const int source = model().dialogControllerId();
        // Any source other than the library is looked up in the music files sheet. Both pointers
        // are cast to the base so the two branches share a type, and either may be null if its
        // sheet was never made.
        const CCDImportDialogController* sheet =
            source == MusicPaneModel::LibrarySource
                ? static_cast<CCDImportDialogController*>(m_iTunesDialog)
                : static_cast<CCDImportDialogController*>(m_mp3FilesDialog);
        // Records the assistant handed over come with its sheet, not one of this pane.
        if (!sheet && m_handedSheet && m_handedSheet->tag() == source)
            sheet = m_handedSheet;
        // Without a sheet the area stays as clear() and stopSearch() left it.
        if (!sheet)
            break;
        const QVariantList artworks = sheet->getArtWorks();
        pictures->setItems(artworks);
        setPictureEmptyState(artworks.isEmpty());
        break;
    }
    case MusicPaneModel::Pictures::InternetSearch:
        searchInternet();
        break;
    case MusicPaneModel::Pictures::EmptyState:
        setPictureEmptyState(true);
        break;
    }
}
