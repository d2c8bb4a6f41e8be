/*
 * Drives a sheet that reads a disc catalogue on the background loader and lists the files of the
 * chosen discs. A finished read is parked in m_pending, and updateControls moves it into the model
 * and refills the disc table. Each later change of the disc selection goes to the model first and
 * then to the file table, which shows the model's files.
 */
#include "import/ui/CCDPlatterlyImportDialog.h"

#include "import/ui/FileRecordTable.h"
#include "import/ui/SheetLoading.h"
#include "import/ui/TableRows.h"
#include "platform/Strings.h"
#include "ui_PlatterlyImportDialog.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include <memory>

CCDPlatterlyImportDialog::CCDPlatterlyImportDialog(QWidget* parent)
    : CCDImportDialogController(parent), m_ui(std::make_unique<Ui::PlatterlyImportDialog>()),
      m_model(std::make_shared<sw::PlatterlyImportModel>()), m_discs(new QStandardItemModel(this))
{
    m_ui->setupUi(this);
    setWindowTitle(swTr("Import from Platterly"));
    m_ui->_btnUpdateSource->setText(swTr("Reload"));
    m_ui->_searchTextField->setPlaceholderText(swTr("Search"));
    m_ui->_checkAutomaticallyRearrangeDataHolders->setText(swTr("Automatically rearrange data holders"));
    // The button named _btnOK is registered as the one that cancels; importing is left to
    // _btnImport.
    setCancelButton(m_ui->_btnOK);
    m_ui->_btnImport->setText(swTr("Import"));
    setRearrangeCheckBox(m_ui->_checkAutomaticallyRearrangeDataHolders);

    m_discs->setHorizontalHeaderLabels({swTr("Discs")});
    QTableView* discs = m_ui->_discsTableView;
    discs->setModel(m_discs);
    discs->setSelectionBehavior(QAbstractItemView::SelectRows);
    discs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    discs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    discs->verticalHeader()->hide();
    discs->horizontalHeader()->setStretchLastSection(true);
    // The catalogue's files are not on this machine: every one gets the plain file icon.
    m_files = new FileRecordTable(
        m_model->files(), m_ui->_filesTableView, m_ui->_searchTextField, m_ui->_btnImport,
        [](const QString&) { return FileRecordTable::plainFileIcon(); }, this);
    m_ui->_splitView->setStretchFactor(1, 3);

    connect(discs->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CCDPlatterlyImportDialog::discSelectionChanged);
    // A click on a disc that is already selected changes no selection, so the clicked signal is
    // what clears the file rows then.
    connect(discs, &QTableView::clicked, m_files, &FileRecordTable::deselectAll);
    connect(m_ui->_btnUpdateSource, &QPushButton::clicked, this,
            &CCDPlatterlyImportDialog::loadDataFromPlatterly);
    connect(m_ui->_btnImport, &QPushButton::clicked, this,
            [this] { endSheetWithResult(ImportSheetSelectedRows); });
}

CCDPlatterlyImportDialog::~CCDPlatterlyImportDialog()
{
    // The tables read, and their selections write, what this sheet owns, which
    // goes before QDialog's destructor hides them.
    sw::releaseTable(m_ui->_filesTableView);
    sw::releaseTable(m_ui->_discsTableView);
}

void CCDPlatterlyImportDialog::beginSheetModalForWindow(QWidget* window, ImportSheetDelegate* delegate)
{
    CCDImportDialogController::beginSheetModalForWindow(window, delegate);
    // Reopening a sheet whose model is already imported keeps its discs; the Reload button reads
    // again regardless.
    if (!m_model->isImported())
        loadDataFromPlatterly();
}

void CCDPlatterlyImportDialog::loadDataFromPlatterly()
{
    // The worker shares the model's plug-in, so a sheet closed during the read
    // cannot take it away from under the worker; the lists change only here.
    std::shared_ptr<const sw::PlatterlyImportModel> reader = m_model;
    sw::launchSheetLoading(this, [this, reader](const std::optional<QString>&) -> BackgroundLoader::Delivery {
        // Held by pointer, so the delivery closure can be copied without copying the catalogue.
        auto catalogue = std::make_shared<std::optional<Catalogue>>(reader->readCatalogue());
        return [this, catalogue] {
            // The outer optional is set even when the catalogue inside is empty, so updateControls
            // can tell "read, no answer" from "nothing read".
            m_pending = std::move(*catalogue);
            updateControls();
        };
    });
}

void CCDPlatterlyImportDialog::updateControls()
{
    // Removing rows and selecting row 0 both emit selectionChanged; the flag keeps those
    // half-filled states from the model.
    m_updating = true;
    if (m_pending) {
        m_model->takeCatalogue(std::move(*m_pending));
        // Without the reset, a later call would hand the model a moved-from catalogue.
        m_pending.reset();
    }
    QTableView* discs = m_ui->_discsTableView;
    m_discs->setRowCount(0);
    for (int row = 0; row < m_model->discCount(); ++row)
        m_discs->appendRow(new QStandardItem(m_model->discName(row)));
    if (m_model->discCount() > 0) {
        sw::selectTableRows(discs, {0});
        m_files->deselectAll();
        discs->setFocus();
    } else {
        discs->clearSelection();
        m_files->deselectAll();
    }
    m_updating = false;
    // Makes up for the signals ignored above: with three discs the model gets row 0 once, and the
    // files are reloaded once.
    discSelectionChanged();
}

void CCDPlatterlyImportDialog::discSelectionChanged()
{
    if (m_updating)
        return;
    m_model->setSelectedDiscs(sw::selectedTableRows(m_ui->_discsTableView));
    m_files->reload();
}
