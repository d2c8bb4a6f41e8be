/*
 * Edits one import pane's named formats in a working copy, m_formats, with the widgets showing the
 * selected entry. Changing the row or adding a format follows one order: saveEdits puts the
 * widgets into the selected entry, the list or its selection changes, the list widget is rebuilt,
 * and the new entry is loaded. Removing skips the save. The defaults are written only when the
 * sheet ends with code 1, and the pane is told the result after that.
 */
#include "import/ui/CCDCustomImportFormatController.h"

#include "import/ImportFormatTokens.h"
#include "import/ui/CCDDropAcceptTextField.h"
#include "import/ui/CCDImportMediaController.h"
#include "import/ui/ImportFieldTableModel.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"

#include "ui_CustomImportFormatEditor.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include <algorithm>

namespace {

struct Delimiter
{
    const char* title;
    const char* string;
};
// The title is translated for display, while the string is kept as the item's data and is what
// delimiter() returns. A stored delimiter is looked up by exact comparison, so Comma means a comma
// followed by a space.
constexpr Delimiter kDelimiters[] = {
    {"Return", "\n"}, {"Tab", "\t"}, {"Space", " "}, {"Comma", ", "}, {"Semicolon", "; "},
};

} // namespace

CCDCustomImportFormatController::CCDCustomImportFormatController(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CustomImportFormatEditor>()), m_formats(QString())
{
    m_ui->setupUi(this);
    setWindowTitle(swTr("Custom Formats"));
    m_ui->_okButton->setText(swTr("OK"));
    m_ui->_cancelButton->setText(swTr("Cancel"));
    m_ui->_addFieldBtn->setText(swTr("Add Field"));
    m_ui->_groupFieldsCheckBox->setText(swTr("Group"));
    for (const Delimiter& delimiter : kDelimiters)
        m_ui->_delimitersPopUp->addItem(swTr(delimiter.title), QString::fromUtf8(delimiter.string));
    m_ui->_delimitersPopUp->setCurrentIndex(0);

    m_ui->_tableView->verticalHeader()->hide();
    m_ui->_tableView->horizontalHeader()->setStretchLastSection(true);

    connect(m_ui->_tableView, &QAbstractItemView::doubleClicked, this, [this] { addField(); });
    connect(m_ui->_addFieldBtn, &QPushButton::clicked, this, [this] { addField(); });
    connect(m_ui->_addFormatBtn, &QPushButton::clicked, this, [this] { addFormat(); });
    connect(m_ui->_removeFormatBtn, &QPushButton::clicked, this, [this] { removeFormat(); });
    connect(m_ui->_okButton, &QPushButton::clicked, this, [this] { closeButton(1); });
    connect(m_ui->_cancelButton, &QPushButton::clicked, this, [this] { closeButton(0); });
    connect(m_ui->_formatsTable, &QListWidget::currentRowChanged, this,
            &CCDCustomImportFormatController::formatsTableSelectionChanged);
    connect(m_ui->_formatNameTextField, &QLineEdit::textChanged, this, [this] { updateControls(); });
    connect(m_ui->_formatTextField, &QTextEdit::textChanged, this, [this] { updateControls(); });
    connect(m_ui->_formatTextField, &CCDDropAcceptTextField::dropFieldChanged, this,
            [this] { updateControls(); });
    updateControls();
}

CCDCustomImportFormatController::~CCDCustomImportFormatController() = default;

CCDDropAcceptTextField* CCDCustomImportFormatController::formatTextField() const
{
    return m_ui->_formatTextField;
}

void CCDCustomImportFormatController::showDialogForImportController(CCDImportMediaController* pane,
                                                                    QWidget* window,
                                                                    const QString& selectedFormat)
{
    m_importView = pane;
    // The pane's own field table rows, dragged as the pane drags them.
    m_ui->_tableView->setModel(pane ? pane->fieldTableModel() : nullptr);
    // Without a pane the formats are loaded under a null name and the field table has no model,
    // which addField allows for.
    const QString paneName = pane ? pane->importDataSourceName() : QString();
    m_formats = CustomImportFormatList::load(paneName, sw::Defaults::standard());
    // The selection has to be set before the next two calls, as both the list widget and the
    // fields take their row from m_formats.
    m_formats.select(m_formats.rowForDescription(selectedFormat));
    reloadFormatsTable();
    loadSelectedFormat();
    if (m_formats.isEmpty())
        addFormat();
    sw::DialogRunner::beginSheet(this, window, objectName(), [this](int code) { sheetDidEnd(code); });
}

void CCDCustomImportFormatController::sheetDidEnd(int code)
{
    // Any code but 1 counts as cancel. The edited working copy is then left as it is, and the next
    // showing replaces it with a fresh load.
    const int result = code == 1 ? 1 : 0;
    if (result == 1) {
        saveEdits();
        // The pane selects the saved format by the name it was saved under.
        if (const ImportFormat* saved = m_formats.selectedFormat()) {
            // The field is set before the pane is called, so formatName() already gives the stored
            // name by then. The blocker stops this from running updateControls.
            const QSignalBlocker blocker(m_ui->_formatNameTextField);
            m_ui->_formatNameTextField->setText(saved->description);
        }
        if (!m_formats.store(sw::Defaults::standard()))
            SW_LOG() << "The custom import formats could not be written to the defaults";
    }
    // The QPointer turns null if the pane is destroyed while the sheet is open, in which case
    // nobody is told.
    if (m_importView)
        m_importView->customImportFormatEditorSheetDidEnd(result);
}

void CCDCustomImportFormatController::closeButton(int tag)
{
    sw::DialogRunner::endSheet(this, tag == 1 ? 1 : 0);
}

QString CCDCustomImportFormatController::formatName() const
{
    return m_ui->_formatNameTextField->text();
}

QString CCDCustomImportFormatController::delimiter() const
{
    return m_ui->_delimitersPopUp->currentData().toString();
}

QString CCDCustomImportFormatController::formatString() const
{
    return ImportFormatTokens::formatStringFromTokens(m_ui->_formatTextField->attributedText(),
                                                      m_ui->_groupFieldsCheckBox->isChecked());
}

void CCDCustomImportFormatController::setFormatString(const QString& format)
{
    m_ui->_formatTextField->setAttributedText(ImportFormatTokens::tokensFromFormatString(format));
}

// ---- the formats

void CCDCustomImportFormatController::saveEdits()
{
    m_formats.saveEdits(ImportFormat{formatName(), formatString(), delimiter()});
}

void CCDCustomImportFormatController::reloadFormatsTable()
{
    // Without the blocker, setCurrentRow would send currentRowChanged into
    // formatsTableSelectionChanged, which saves the fields and rebuilds this same list again.
    const QSignalBlocker blocker(m_ui->_formatsTable);
    m_ui->_formatsTable->clear();
    for (const ImportFormat& format : m_formats.formats())
        m_ui->_formatsTable->addItem(format.description);
    m_ui->_formatsTable->setCurrentRow(m_formats.selectedRow());
}

void CCDCustomImportFormatController::formatsTableSelectionChanged(int row)
{
    // At this point the fields and m_formats still belong to the row being left. Going from row 0
    // to row 2, the edits are saved into 0, then 2 is selected, the list is rebuilt with any new
    // name of 0, and 2 is loaded. Selecting first would write the old fields over row 2.
    saveEdits();
    m_formats.select(row);
    reloadFormatsTable();
    loadSelectedFormat();
}

void CCDCustomImportFormatController::loadSelectedFormat()
{
    // Only the name field is silenced. Filling the format field still runs updateControls through
    // textChanged, so the call at the end is the one that sees all the fields in their final
    // state.
    const QSignalBlocker blocker(m_ui->_formatNameTextField);
    if (const ImportFormat* format = m_formats.selectedFormat()) {
        m_ui->_formatNameTextField->setText(format->description);
        setFormatString(format->format);
        // Grouping is part of the format string itself, so the box is set from it here and
        // formatString() puts it back from the box.
        m_ui->_groupFieldsCheckBox->setChecked(ImportFormatTokens::isGrouping(format->format));
        const int delimiter = m_ui->_delimitersPopUp->findData(format->delimiter);
        if (delimiter >= 0)
            m_ui->_delimitersPopUp->setCurrentIndex(delimiter);
    } else {
        m_ui->_formatNameTextField->clear();
        m_ui->_formatTextField->clear();
        m_ui->_groupFieldsCheckBox->setChecked(false);
        m_ui->_delimitersPopUp->setCurrentIndex(0);
    }
    updateControls();
}

void CCDCustomImportFormatController::addFormat()
{
    // The fields must be saved before the list changes, because loadSelectedFormat overwrites them
    // below.
    saveEdits();
    m_formats.addFormat();
    reloadFormatsTable();
    loadSelectedFormat();
}

void CCDCustomImportFormatController::removeFormat()
{
    // Nothing is saved first, since the fields hold the entry that is being dropped. If it was the
    // last one, loadSelectedFormat clears the fields and updateControls disables them.
    m_formats.removeFormat();
    reloadFormatsTable();
    loadSelectedFormat();
}

void CCDCustomImportFormatController::addField()
{
    const QModelIndex current = m_ui->_tableView->currentIndex();
    const QItemSelectionModel* selection = m_ui->_tableView->selectionModel();
    const QModelIndexList selected = selection ? selection->selectedRows() : QModelIndexList();
    // A selected row wins over the current one; -1 means neither exists and fails the range check
    // below.
    const int row = !selected.isEmpty() ? selected.first().row() : (current.isValid() ? current.row() : -1);
    // The table row is used as an index into the pane's tags, so both must keep the same order. A
    // pane that is gone gives an empty list, and no row passes.
    const QList<int>& tags = m_importView ? m_importView->model().textTagAttributes() : QList<int>();
    if (row >= 0 && row < tags.size()) {
        m_ui->_formatTextField->appendTextTag(tags.at(row));
        m_ui->_formatTextField->setFocus();
    }
    updateControls();
}

void CCDCustomImportFormatController::updateControls()
{
    const bool formats = !m_formats.isEmpty();
    m_ui->_formatNameTextField->setEnabled(formats);
    m_ui->_tableView->setEnabled(formats);
    m_ui->_delimitersPopUp->setEnabled(formats);
    m_ui->_addFieldBtn->setEnabled(formats);
    m_ui->_groupFieldsCheckBox->setEnabled(formats);
    m_ui->_formatTextField->setVisible(formats);
    m_ui->_removeFormatBtn->setEnabled(formats);
    // This comes after the general switch because it overrides it: with a format selected but no
    // text in it, the name and the field table stay usable while the delimiter and grouping are
    // off.
    if (m_ui->_formatTextField->document()->isEmpty()) {
        m_ui->_delimitersPopUp->setEnabled(false);
        m_ui->_groupFieldsCheckBox->setEnabled(false);
    }
}
