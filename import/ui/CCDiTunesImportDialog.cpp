/*
 * Shows a music library's playlists as an outline and the tracks of the selected ones in a table.
 * A load gathers its settings into a request, reads in the background and comes back through
 * takeLibrary, which fills the model and calls updateControls. That rebuilds the outline and ends
 * in outlineSelectionChanged, which passes the selection to the model and reloads the table. The
 * base class works on a table owned by m_model, so it has to be released before the model goes.
 */
#include "import/ui/CCDiTunesImportDialog.h"

#include "foundation/CCDMainPropertiesController.h"
#include "import/ImportSettings.h"
#include "import/MusicScriptBridge.h"
#include "import/RhythmboxLibrary.h"
#include "import/ui/BundleIcons.h"
#include "import/ui/SourceTitles.h"
#include "platform/Strings.h"
#include "views/CCDTextImageCell.h"

#include <QCheckBox>
#include <QFont>
#include <QItemSelectionModel>
#include <QPalette>
#include <QPointer>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// Holds the playlist's index in the model, which outlineSelectionChanged reads back from the
// selected items.
constexpr int kPlaylistRole = Qt::UserRole;
// The outline icon's resource name, for those who check which icon a row shows.
constexpr int kIconNameRole = Qt::UserRole + 1;

} // namespace

CCDiTunesImportDialog::CCDiTunesImportDialog(QWidget* parent)
    : CCDMusicTrackSheet(QStringLiteral("iTunesImportDialog"), parent)
{
    installTrackTable(m_model.table(), sw::TrackTable::libraryColumns());
    for (const char* name : {"libraryTunes", "podcasts", "videos", "party", "folder", "playlist", "smart"})
        m_icons.insert(QLatin1String(name), sw::bundleIcon(QLatin1String(name)));
    QCheckBox* scripting = scriptingCheckBox();
    scripting->setText(sw::SourceTitles::musicApplicationChoice());
    setWindowTitle(sw::SourceTitles::musicLibrary());
    scripting->show();
    showLibraryChoice();
    // Connected to clicked, which setChecked does not send, so showLibraryChoice can set the tick
    // without changing the stored setting.
    connect(scripting, &QCheckBox::clicked, this, &CCDiTunesImportDialog::appleScriptCheck);
}

void CCDiTunesImportDialog::showLibraryChoice()
{
    // Ticked whenever Rhythmbox's library is the one shown; without a library file there is no other.
    QCheckBox* scripting = scriptingCheckBox();
    scripting->setChecked(sw::SourceTitles::readsMusicApplication());
    scripting->setEnabled(sw::SourceTitles::offersMusicApplicationChoice());
    scripting->setToolTip(
        scripting->isEnabled() ? QString() : swTr("No music library file is at %1.").arg(libraryPath()));
}

CCDiTunesImportDialog::~CCDiTunesImportDialog()
{
    // m_model is destroyed before the base class's destructor runs, so the base must let go of the
    // model's table now.
    releaseTrackTable();
}

QString CCDiTunesImportDialog::libraryPath()
{
    return sw::MusicLibraryReader::libraryPath();
}

void CCDiTunesImportDialog::beginSheetModalForWindow(QWidget* window, ImportSheetDelegate* delegate)
{
    // Setting, library choice and title are taken afresh at each showing, as they can change while
    // the sheet is hidden.
    setAutomaticallyRearrangeDataHolders(ImportSettings::automaticallyRearrangeDataHolders());
    takeBackImportView();
    showLibraryChoice();
    setWindowTitle(sw::SourceTitles::musicLibrary());
    // Loading first: the run is under way (and can be waited for) while the sheet shows.
    if (!m_loaded)
        loadDataFromiTunes();
    CCDMusicTrackSheet::beginSheetModalForWindow(window, delegate);
}

void CCDiTunesImportDialog::loadDataFromiTunes()
{
    // Set when the load starts, whatever its outcome: showing the sheet again during a run or
    // after a failed one starts no other, while updateSource still does.
    m_loaded = true;
    // Everything the load needs is collected here and copied into the function, so the background
    // work reads neither the settings nor the sheet.
    sw::MusicLibraryReader::Request request;
    request.path = libraryPath();
    request.useScripting = CCDMainPropertiesController::properties().appleScriptImport();
    request.bridge = &sw::MusicScriptBridge::shared();
    request.rhythmboxFolder = sw::RhythmboxLibrary::folder();
    // Becomes null when the sheet is destroyed, and the delivery then does nothing.
    QPointer<CCDiTunesImportDialog> guard(this);
    launchLoading([request, guard](const std::optional<QString>&) -> BackgroundLoader::Delivery {
        // Shared pointers carry the result and error from the loading function into the delivery
        // after the former has returned. The delivery moves the library out, so it can be run only
        // once.
        auto error = std::make_shared<QString>();
        auto library = std::make_shared<std::optional<sw::MusicLibrary>>(
            MusicLibrarySheetModel::load(request, error.get()));
        return [guard, library, error] {
            if (guard)
                guard->takeLibrary(std::move(*library), *error);
        };
    });
}

void CCDiTunesImportDialog::takeLibrary(std::optional<sw::MusicLibrary> library, const QString& error)
{
    m_loadError = error;
    // The exchange reports a changed source choice to the model once and resets it. The model's
    // answer is kept until updateControls decides whether to select the first row.
    m_selectFirstRow = m_model.takeLibrary(std::move(library), std::exchange(m_scriptingChanged, false));
    updateControls();
}

QString CCDiTunesImportDialog::noLibraryText() const
{
    // A load error means a library was there but unreadable; without one, the text names both
    // places that were looked in.
    if (!m_loadError.isEmpty())
        return swTr("The music library could not be read: %1").arg(m_loadError);
    return swTr("No music library was found at %1, nor a Rhythmbox library in %2.")
        .arg(libraryPath(), sw::RhythmboxLibrary::folder());
}

void CCDiTunesImportDialog::appleScriptCheck(bool on)
{
    CCDMainPropertiesController::properties().appleScriptCheck(on);
    // Remembered until the next library arrives, when takeLibrary hands it to the model.
    m_scriptingChanged = true;
    setWindowTitle(sw::SourceTitles::musicLibrary());
}

void CCDiTunesImportDialog::fillOutline()
{
    rebuildOutline([this](QStandardItem* root) {
        // A std::function because the lambda has to call itself. It starts with -1, the model's
        // parent index for top-level playlists, and each child's index then serves as the parent
        // for the next level.
        const std::function<void(QStandardItem*, int)> add = [&](QStandardItem* parent, int playlist) {
            for (int child : m_model.children(playlist)) {
                QStandardItem* item = new CCDTextImageCell(m_model.playlistName(child));
                // A playlist whose tracks cannot be listed is set apart (its name as wide
                // as ever, the tracks' columns keeping their room) and says why.
                if (const QString why = m_model.unreadableWhy(child); !why.isEmpty()) {
                    QFont italic = outlineView()->font();
                    italic.setItalic(true);
                    item->setFont(italic);
                    item->setForeground(outlineView()->palette().brush(QPalette::Disabled, QPalette::Text));
                    item->setToolTip(swTr("Cannot be read: %1.").arg(why));
                }
                item->setEditable(false);
                item->setData(child, kPlaylistRole);
                const QString icon = m_model.iconName(child);
                item->setData(icon, kIconNameRole);
                item->setIcon(m_icons.value(icon));
                // The parent item takes ownership of the row.
                parent->appendRow(item);
                add(item, child);
            }
        };
        add(root, -1);
    });
}

void CCDiTunesImportDialog::updateControls()
{
    fillOutline();
    if (m_model.hasPlaylists()) {
        setEmptyStateText(QString());
        // The request to select the first row is used up here, so a later call does not move the
        // selection unless another load asks for it.
        if (std::exchange(m_selectFirstRow, false))
            selectFirstOutlineRow();
        outlineView()->setFocus();
    } else {
        clearSelections();
        setEmptyStateText(noLibraryText());
    }
    // Called directly so that the table is brought up to date even if the steps above changed no
    // selection.
    outlineSelectionChanged();
}

void CCDiTunesImportDialog::outlineSelectionChanged()
{
    QList<int> playlists;
    QString unreadable;
    for (const QStandardItem* item : selectedOutlineItems()) {
        const int playlist = item->data(kPlaylistRole).toInt();
        playlists.append(playlist);
        // Only the first unreadable playlist is named: with the second and third of three selected
        // rows unreadable, the note is about the second. All three still go to the model.
        if (const QString why = m_model.unreadableWhy(playlist); unreadable.isEmpty() && !why.isEmpty())
            unreadable = swTr("\u201c%1\u201d cannot be read: %2.").arg(m_model.playlistName(playlist), why);
    }
    // An empty text takes away the note of an earlier selection.
    setTableNote(unreadable);
    m_model.selectPlaylists(playlists);
    reloadTable();
}
