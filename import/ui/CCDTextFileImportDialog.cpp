/*
 * Drives a sheet that reads a delimited text file and shows its records in a table, where rows are
 * picked for import. m_records holds the parse, filter, sort and selection; the table model only
 * reads it, and user actions change it before the view is refreshed. A new parse setting goes
 * through rearrangeTableView, which also measures the columns again, while filtering and sorting
 * need only reload. A refused setting shows an alert, and the controls return to the parse still
 * held.
 */
#include "import/ui/CCDTextFileImportDialog.h"

#include "import/ui/SheetLoading.h"
#include "import/ui/TableRows.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"
#include "ui_TextFileImportDialog.h"
#include "views/ColumnWidths.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Serves as the smallest and the default width of a column, and as the floor when widths are
// shared out.
constexpr int kColumnWidth = 100;
constexpr int kMaximumColumnWidth = 1000;
// The titles of the delimiters every file is offered, in TextFileRecords' order.
constexpr const char* kDelimiterTitles[] = {"Tab", "Comma", "Semicolon", "None"};

} // namespace

// Read-only table over the sheet's records. It keeps a reference, so the records must outlive
// every call a view makes to it.
class TextFileTableModel : public QAbstractTableModel
{
public:
    TextFileTableModel(const sw::TextFileRecords& records, QObject* parent)
        : QAbstractTableModel(parent), m_records(records)
    {
    }

    void reload()
    {
        // The records have changed already; the reset makes the view ask for rows and columns
        // afresh. It also drops the view's selection, which the sheet's own reload puts back.
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The table is flat: only the invisible root has rows, so a valid parent answers 0.
        return parent.isValid() ? 0 : m_records.rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_records.columnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The records may shrink before the view hears of it, so an index from the earlier, longer
        // list can still arrive here.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_records.rowCount())
            return {};
        return m_records.value(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < m_records.columnCount())
            return m_records.columnNames().at(section);
        return {};
    }

private:
    const sw::TextFileRecords& m_records;
};

CCDTextFileImportDialog::CCDTextFileImportDialog(QWidget* parent)
    : CCDImportDialogController(parent), m_ui(std::make_unique<Ui::TextFileImportDialog>()),
      m_encodingItems(sw::TextFileRecords::encodingItems()), m_model(new TextFileTableModel(m_records, this))
{
    m_ui->setupUi(this);
    setWindowTitle(swTr("Import Text File"));
    m_ui->_btnUpdateSource->setText(swTr("Choose File..."));
    m_ui->_encodingLabel->setText(swTr("Encoding:"));
    m_ui->_delimiterLabel->setText(swTr("Delimiter:"));
    m_ui->_headerCheck->setText(swTr("First row is header"));
    m_ui->_searchTextField->setPlaceholderText(swTr("Search"));
    m_ui->_checkAutomaticallyRearrangeDataHolders->setText(swTr("Automatically rearrange data holders"));
    setCancelButton(m_ui->_btnOK);
    m_ui->_btnImportAll->setText(swTr("Import All"));
    m_ui->_btnImport->setText(swTr("Import"));
    setRearrangeCheckBox(m_ui->_checkAutomaticallyRearrangeDataHolders);

    // A separator takes up an index in the combo box too, so box and list stay in step: with a "-"
    // at index 2, the next encoding is index 3 in both. changeEncoding and showParseSettings rely
    // on this.
    for (const auto& item : m_encodingItems) {
        if (item.entry == QLatin1String("-"))
            m_ui->_encodingButton->insertSeparator(m_ui->_encodingButton->count());
        else
            m_ui->_encodingButton->addItem(item.title);
    }
    // The position in the box is what changeDelimiter hands to the records, so the titles must
    // keep the records' order.
    for (const char* title : kDelimiterTitles)
        m_ui->_delimiterButton->addItem(swTr(title));

    QTableView* table = m_ui->_dataTableView;
    table->setModel(m_model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting is done by the records, not by the view. This call also hides the sort arrow, so the
    // arrow has to be switched on after it.
    table->setSortingEnabled(false);
    table->verticalHeader()->hide();
    QHeaderView* header = table->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setMinimumSectionSize(kColumnWidth);
    header->setMaximumSectionSize(kMaximumColumnWidth);
    header->setDefaultSectionSize(kColumnWidth);
    // A field's text on one line, elided when its column is short of room.
    table->setWordWrap(false);
    // The viewport's show and resize events reach eventFilter, which fits the columns to the new
    // width.
    table->viewport()->installEventFilter(this);

    connect(header, &QHeaderView::sectionClicked, this, &CCDTextFileImportDialog::headerClicked);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CCDTextFileImportDialog::tableSelectionChanged);
    // Runs at every keystroke, so it stops at reload and leaves the column widths as they are.
    connect(m_ui->_searchTextField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_records.setFilter(text);
        reload();
    });
    // The activated signal comes only from the user's choice, so setCurrentIndex in
    // showParseSettings does not start another parse.
    connect(m_ui->_encodingButton, &QComboBox::activated, this, &CCDTextFileImportDialog::changeEncoding);
    connect(m_ui->_delimiterButton, &QComboBox::activated, this, &CCDTextFileImportDialog::changeDelimiter);
    // Unlike toggled, clicked stays silent when rearrangeTableView sets the box from the records.
    connect(m_ui->_headerCheck, &QCheckBox::clicked, this, &CCDTextFileImportDialog::headerCheck);
    connect(m_ui->_btnUpdateSource, &QPushButton::clicked, this, [this] { loadDataFromTextFile(true); });
    connect(m_ui->_btnImport, &QPushButton::clicked, this,
            [this] { endSheetWithResult(ImportSheetSelectedRows); });
    connect(m_ui->_btnImportAll, &QPushButton::clicked, this,
            [this] { endSheetWithResult(ImportSheetAllRows); });
    // Brings the header box, the sort arrow and the Import button in line with the records before
    // any file is read.
    rearrangeTableView();
}

CCDTextFileImportDialog::~CCDTextFileImportDialog()
{
    // The table's model reads m_records, which goes before QDialog's destructor
    // hides the table (whose header may still ask for its columns then).
    sw::releaseTable(m_ui->_dataTableView);
}

void CCDTextFileImportDialog::beginSheetModalForWindow(QWidget* window, ImportSheetDelegate* delegate)
{
    CCDImportDialogController::beginSheetModalForWindow(window, delegate);
    // Asks for a file only while nothing has been parsed, so a sheet shown again keeps its table.
    if (!m_records.hasParser())
        loadDataFromTextFile(false);
}

void CCDTextFileImportDialog::loadDataFromTextFile(bool ask)
{
    const QString current = m_records.fileName();
    // Without `ask`, a current file that still exists is left alone. If it is gone, the panel
    // opens with no folder or name preset.
    if (!ask && !current.isEmpty() && QFileInfo::exists(current))
        return;
    sw::FilePanelRequest request;
    request.name = QStringLiteral("TextFileImportFile");
    // With `ask`, the panel starts at the current file: /data/a.txt gives the folder /data and the
    // name a.txt.
    if (ask && !current.isEmpty()) {
        request.directory = QFileInfo(current).absolutePath();
        request.fileName = QFileInfo(current).fileName();
    }
    request.window = this;
    const sw::FilePanelResult chosen = sw::DialogRunner::runOpenPanel(request);
    // A cancelled panel or an empty path leaves the present records and table untouched.
    if (chosen.code != sw::DialogRunner::OKButton || chosen.paths.isEmpty() || chosen.paths.first().isEmpty())
        return;
    openFile(chosen.paths.first());
}

bool CCDTextFileImportDialog::openFile(const QString& path)
{
    // Read and parsed on the loader's worker while the sheet stays responsive
    // (with the loader's progress and Stop); shown once delivered here.
    struct Load
    {
        std::optional<sw::TextFileRecords::Parsed> parsed;
        QString message;
    };
    // The worker's function captures the path alone and returns its result by value, so it touches
    // no member of the sheet. There are two levels of failure: an empty outer optional means no
    // result came, an empty `parsed` means the file was refused and `message` tells why.
    std::optional<Load> load =
        sw::loadAndWait(this, window(), swTr("Reading %1").arg(QFileInfo(path).fileName()), [path] {
            Load parse;
            parse.parsed = sw::TextFileRecords::parseFile(path, &parse.message);
            return parse;
        });
    if (!load)
        return false; // stopped, or the sheet closed: the earlier file stays
    if (!load->parsed) {
        refuse(load->message);
        return false;
    }
    // The records are replaced only here, after a successful parse, so both failures above keep
    // the earlier file.
    m_records.take(std::move(*load->parsed));
    fileParsed();
    return true;
}

void CCDTextFileImportDialog::refuse(const QString& message)
{
    sw::AlertRequest alert;
    alert.name = QStringLiteral("TextFileRefused");
    alert.messageText = message;
    alert.window = this;
    sw::DialogRunner::runAlert(alert);
}

void CCDTextFileImportDialog::fileParsed()
{
    showParseSettings();
    rearrangeTableView();
}

// Sets both pickers from the records, after a new file and also after a refused change, when the
// box already shows the choice that failed.
void CCDTextFileImportDialog::showParseSettings()
{
    QComboBox* delimiters = m_ui->_delimiterButton;
    const QSignalBlocker blocker(delimiters);
    const QStringList& list = m_records.delimiterList();
    // A detected delimiter that is not offered is titled with itself.
    while (delimiters->count() > list.size())
        delimiters->removeItem(delimiters->count() - 1);
    for (qsizetype i = delimiters->count(); i < list.size(); ++i)
        delimiters->addItem(list.at(i));
    delimiters->setCurrentIndex(m_records.delimiterIndex());
    const int encoding = sw::TextFileRecords::encodingItemIndex(m_encodingItems, m_records.encoding());
    m_ui->_encodingButton->setCurrentIndex(encoding);
}

void CCDTextFileImportDialog::rearrangeTableView()
{
    m_ui->_headerCheck->setChecked(m_records.hasHeader());
    // Section -1 stands for no sorted column, so no arrow is left over from the earlier
    // arrangement.
    m_ui->_dataTableView->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    reload();
    // Comes after reload because the widths are measured from the table's present contents.
    sizeColumns();
}

void CCDTextFileImportDialog::sizeColumns()
{
    m_columnWidths = sw::ColumnWidths::wanted(m_ui->_dataTableView);
    for (sw::ColumnWidths::Wanted& column : m_columnWidths) {
        // Both wishes are held between 100 and 1000: a column with whole 1400 and lean 60 becomes
        // 1000 and 100.
        column.whole = std::clamp(column.whole, kColumnWidth, kMaximumColumnWidth);
        column.lean = std::clamp(column.lean, kColumnWidth, kMaximumColumnWidth);
    }
    sw::ColumnWidths::apply(m_ui->_dataTableView, m_columnWidths, kColumnWidth);
}

bool CCDTextFileImportDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only shares out the widths already measured, so resizing the sheet does not measure the
    // texts again. The event is passed on to the base in either case.
    if (watched == m_ui->_dataTableView->viewport() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        sw::ColumnWidths::apply(m_ui->_dataTableView, m_columnWidths, kColumnWidth);
    return CCDImportDialogController::eventFilter(watched, event);
}

void CCDTextFileImportDialog::reload()
{
    // Selecting rows from code emits selectionChanged as a user's click does; the flag keeps
    // tableSelectionChanged from writing a half-restored selection back to the records.
    m_showing = true;
    m_model->reload();
    sw::selectTableRows(m_ui->_dataTableView, m_records.selectedRows());
    m_showing = false;
    // Set here as well, because tableSelectionChanged returns early while the flag is up.
    m_ui->_btnImport->setEnabled(!m_records.selectedRows().isEmpty());
}

void CCDTextFileImportDialog::changeEncoding(int index)
{
    // The box index is used directly on m_encodingItems, so a separator or an index outside the
    // list is turned away first.
    if (index < 0 || index >= m_encodingItems.size() || m_encodingItems.at(index).entry == QLatin1String("-"))
        return;
    QString message;
    // The entry is the encoding's number as decimal text, so "4" is passed on as 4.
    if (!m_records.changeEncoding(quint32(m_encodingItems.at(index).entry.toInt()), &message)) {
        refuse(message);
        showParseSettings(); // back to the parse kept
        return;
    }
    rearrangeTableView();
}

void CCDTextFileImportDialog::changeDelimiter(int index)
{
    QString message;
    // On refusal the box already shows the new delimiter, hence the call that sets it back before
    // returning.
    if (!m_records.changeDelimiter(index, &message)) {
        refuse(message);
        showParseSettings();
        return;
    }
    rearrangeTableView();
}

void CCDTextFileImportDialog::headerCheck(bool on)
{
    m_records.setHasHeader(on);
    // The first row changes between titles and data, so columns and widths are worked out again,
    // not just the rows.
    rearrangeTableView();
}

void CCDTextFileImportDialog::headerClicked(int section)
{
    // The records decide the column and direction. The header moves its own arrow on a click, so
    // the arrow is then set from what the records answer.
    m_records.didClickTableColumn(section);
    m_ui->_dataTableView->horizontalHeader()->setSortIndicator(
        m_records.sortColumn(), m_records.sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    reload();
}

void CCDTextFileImportDialog::tableSelectionChanged()
{
    if (m_showing)
        return;
    // Stores the user's choice in the records, where reload finds it when it has to select the
    // rows again.
    m_records.setSelectedRows(sw::selectedTableRows(m_ui->_dataTableView));
    m_ui->_btnImport->setEnabled(!m_records.selectedRows().isEmpty());
}
