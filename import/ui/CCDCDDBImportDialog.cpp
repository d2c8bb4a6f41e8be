/*
 * Shows the discs of the audio CD sheet in an outline and the tracks of the selected ones in a
 * table. Loading takes two background runs: the first reads the drive, and its delivery starts the
 * lookup and the second run, which waits for the answer and reads the stored discs. Their delivery
 * goes to the model, then the outline is refilled and the table follows its selection. The runs
 * hold what they need themselves and reach the sheet through a guarded pointer.
 */
#include "import/ui/CCDCDDBImportDialog.h"

#include "foundation/CAEnvironment.h"
#include "import/CdioTocSource.h"
#include "import/ImportSettings.h"
#include "import/ui/BundleIcons.h"
#include "import/ui/CCDLaunchScriptController.h"
#include "platform/Strings.h"
#include "views/CCDTextImageCell.h"

#include <QPointer>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

constexpr int kDiscRole = Qt::UserRole;

} // namespace

CCDCDDBImportDialog::CCDCDDBImportDialog(QWidget* parent)
    : CCDMusicTrackSheet(QStringLiteral("CDDDBImportDialog"), parent),
      m_toc(std::make_shared<sw::CdioTocSource>())
{
    installTrackTable(m_model.table(), sw::TrackTable::libraryColumns());
    setReorderingAllowed(false);
    setWindowTitle(swTr("Audio CD"));
    m_discIcon = sw::bundleIcon(QStringLiteral("page_disc"));
}

CCDCDDBImportDialog::~CCDCDDBImportDialog()
{
    // m_model is destroyed before the base class, which was given its table, so the table has to
    // be released here.
    releaseTrackTable();
}

void CCDCDDBImportDialog::setTocSource(std::unique_ptr<sw::TocSource> source)
{
    // No source means the real drive. A run already under way holds the former source and finishes
    // with it.
    m_toc =
        source ? std::shared_ptr<sw::TocSource>(std::move(source)) : std::make_shared<sw::CdioTocSource>();
}

void CCDCDDBImportDialog::beginSheetModalForWindow(QWidget* window, ImportSheetDelegate* delegate)
{
    setAutomaticallyRearrangeDataHolders(ImportSettings::automaticallyRearrangeDataHolders());
    takeBackImportView();
    loadDataFromCDDB();
    CCDMusicTrackSheet::beginSheetModalForWindow(window, delegate);
}

void CCDCDDBImportDialog::loadDataFromCDDB()
{
    // The drive is read on the worker: a disc spinning up keeps it for seconds.
    // The run holds the drive, so the sheet may go meanwhile.
    const std::shared_ptr<sw::TocSource> toc = m_toc;
    QPointer<CCDCDDBImportDialog> guard(this);
    launchLoading(
        [toc, guard](const std::optional<QString>&) -> BackgroundLoader::Delivery {
            auto reading =
                std::make_shared<AudioCDSheetModel::DriveReading>(AudioCDSheetModel::readDisc(*toc));
            return [guard, reading] {
                // The sheet may have been destroyed while the drive was read; the reading is then
                // dropped and no lookup starts.
                if (guard)
                    guard->lookUpAndRead(*reading);
            };
        },
        std::nullopt, connectingStatus());
}

QString CCDCDDBImportDialog::connectingStatus()
{
    return swTr("Connecting to the CDDB server...");
}

void CCDCDDBImportDialog::lookUpAndRead(const AudioCDSheetModel::DriveReading& reading)
{
    // A Stop during the drive's reading asks for no lookup; the stored discs still show.
    m_model.lookUp(reading, !CAEnvironment::sharedEnvironment().isTerminateScriptExecutionFlag());
    // The run holds the request, so the worker may wait on it after the sheet went.
    const std::shared_ptr<const sw::CCDCDDBRequest> request = m_model.request();
    QPointer<CCDCDDBImportDialog> guard(this);
    launchLoading(
        [request, guard](const std::optional<QString>&) -> BackgroundLoader::Delivery {
            auto discs = std::make_shared<sw::StoredCDDBDiscs>(AudioCDSheetModel::waitAndRead(request, {}));
            return [guard, discs] {
                if (guard)
                    guard->takeDiscs(std::move(*discs));
            };
        },
        std::nullopt, connectingStatus());
}

void CCDCDDBImportDialog::takeDiscs(sw::StoredCDDBDiscs discs)
{
    // Remembers whether to select the first row until updateControls() has filled the outline.
    m_selectFirstRow = m_model.takeDiscs(std::move(discs));
    updateControls();
}

void CCDCDDBImportDialog::fillOutline()
{
    rebuildOutline([this](QStandardItem* root) {
        const QList<QVariantMap>& discs = m_model.discs();
        for (int i = 0; i < discs.size(); ++i) {
            QStandardItem* item = new CCDTextImageCell(discs.at(i).value(QStringLiteral("Name")).toString());
            item->setEditable(false);
            // Ties the item to its index in the model's discs; outlineSelectionChanged() reads it
            // back. The indexes hold until the discs change, so new discs need a new outline.
            item->setData(i, kDiscRole);
            if (discs.at(i).contains(QStringLiteral("CDDisc")))
                item->setIcon(m_discIcon);
            root->appendRow(item);
        }
    });
}

void CCDCDDBImportDialog::updateControls()
{
    fillOutline();
    setEmptyStateText(m_model.emptyStateText());
    if (!m_model.discs().isEmpty()) {
        // The exchange clears the flag, so a later update does not move the selection back to the
        // first row.
        if (std::exchange(m_selectFirstRow, false))
            selectFirstOutlineRow();
        outlineView()->setFocus();
    } else {
        clearSelections();
    }
    // Called directly so that model and table follow whichever branch ran, the empty one included.
    outlineSelectionChanged();
}

void CCDCDDBImportDialog::outlineSelectionChanged()
{
    QList<int> discs;
    for (const QStandardItem* item : selectedOutlineItems())
        discs.append(item->data(kDiscRole).toInt());
    // The model must know the chosen discs before the table is reloaded from it; with nothing
    // selected it gets an empty list.
    m_model.selectDiscs(discs);
    reloadTable();
}
