/*
 * Ties the buttons beside the user's list of paper formats to the editor page and the shared
 * catalogue. Create and Duplicate open the editor on a format that joins the catalogue only on OK,
 * while Edit passes the catalogue's own object, which is then changed in place. The editor reports
 * back through editorPageDidEnd, which saves or reloads the catalogue, and only a true result lets
 * the editor call showPageWithIndex to bring the chooser back. The selection lives in the chooser,
 * whose custom rows are used as indexes into the catalogue.
 */
#include "printing/ui/CCDCustomPaperFormatController.h"

#include "kernel/catalogues/CCDPaperFormats.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"
#include "printing/CustomPaperFormatEdits.h"
#include "printing/ui/CCDPaperPreview.h"
#include "printing/ui/CCDPaperSelectionController.h"

#include <QLayout>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace {

// Compares addresses, not ids: a format being edited is the very object in the list, while a new
// one is absent even if its id matches another's.
bool inCatalogue(const CCDPaperFormat* format)
{
    const auto& custom = CCDPaperFormats::sharedCustomFormats();
    return std::any_of(custom.begin(), custom.end(),
                       [format](const auto& each) { return each.get() == format; });
}

} // namespace

// The outlets and the chooser are used without null checks. The closing updateControls already
// asks the chooser for its selection, so the chooser must be able to answer when this object is
// made.
CCDCustomPaperFormatController::CCDCustomPaperFormatController(CCDPaperSelectionController* chooser,
                                                               const CustomPaperFormatOutlets& outlets,
                                                               QObject* parent)
    : QObject(parent), m_chooser(chooser), m_outlets(outlets)
{
    m_outlets.create->setText(swTr("Create"));
    m_outlets.edit->setText(swTr("Edit"));
    m_outlets.duplicate->setText(swTr("Duplicate"));
    m_outlets.remove->setText(swTr("Delete"));
    connect(m_outlets.create, &QPushButton::clicked, this, &CCDCustomPaperFormatController::createFormat);
    connect(m_outlets.edit, &QPushButton::clicked, this, &CCDCustomPaperFormatController::editFormat);
    connect(m_outlets.duplicate, &QPushButton::clicked, this,
            &CCDCustomPaperFormatController::customizeFormat);
    connect(m_outlets.remove, &QPushButton::clicked, this, &CCDCustomPaperFormatController::deleteFormat);
    connect(m_outlets.table, &QTableWidget::itemSelectionChanged, this,
            &CCDCustomPaperFormatController::updateControls);
    updateControls();
}

CCDCustomPaperFormatController::~CCDCustomPaperFormatController() = default;

CCDCustomPaperFormatEditor* CCDCustomPaperFormatController::editor()
{
    if (!m_paperEditor) {
        m_paperEditor = std::make_unique<CCDCustomPaperFormatEditor>(this);
        // The page has no parent yet and would open as a window of its own; it stays hidden until
        // showPageWithIndex has placed it.
        m_paperEditor->page()->hide();
    }
    return m_paperEditor.get();
}

void CCDCustomPaperFormatController::updateControls()
{
    // Edit and Delete need a row to act on.
    const bool rowSelected = selectedFormat() != nullptr;
    m_outlets.create->setEnabled(m_controlsEnabled);
    m_outlets.edit->setEnabled(m_controlsEnabled && rowSelected);
    m_outlets.remove->setEnabled(m_controlsEnabled && rowSelected);
    // Duplicate follows the chooser's selected format, not this table's row, because it works on a
    // copy and needs no entry of the user's own.
    m_outlets.duplicate->setEnabled(m_controlsEnabled && m_chooser->getSelectedFormat() != nullptr);
}

void CCDCustomPaperFormatController::setCustomControlsEnabled(bool enabled)
{
    m_controlsEnabled = enabled;
    updateControls();
}

std::shared_ptr<CCDPaperFormat> CCDCustomPaperFormatController::selectedFormat() const
{
    const int row = m_chooser->selectedCustomRow();
    const auto& custom = CCDPaperFormats::sharedCustomFormats();
    // A row past the end, possible when the list has become shorter, counts as no selection. The
    // shared pointer keeps the format alive even if the catalogue drops it.
    return row >= 0 && row < int(custom.size()) ? custom[size_t(row)] : nullptr;
}

void CCDCustomPaperFormatController::selectFormat(const CCDPaperFormat* format)
{
    const auto& custom = CCDPaperFormats::sharedCustomFormats();
    for (size_t i = 0; i < custom.size(); ++i)
        if (custom[i].get() == format)
            m_chooser->selectCustomRow(int(i));
}

// ---- actions

void CCDCustomPaperFormatController::openEditor(const std::shared_ptr<CCDPaperFormat>& format, int labelIndex)
{
    // The format goes in before the label is chosen, because the index refers to that format's
    // labels. An index of -1 selects none.
    editor()->startEditorSheetWithPaperFormat(format);
    editor()->selectLabelAtIndex(labelIndex);
}

void CCDCustomPaperFormatController::createFormat()
{
    openEditor(CustomPaperFormatEdits::newFormat(), -1);
}

void CCDCustomPaperFormatController::editFormat()
{
    // No copy is made: edits change the catalogue's object at once, which is why Cancel has to
    // reload the stored formats.
    if (const auto format = selectedFormat())
        openEditor(format, m_chooser->selectedLabelIndex());
}

void CCDCustomPaperFormatController::customizeFormat()
{
    if (const auto format = m_chooser->getSelectedFormat())
        openEditor(CustomPaperFormatEdits::duplicate(*format), m_chooser->selectedLabelIndex());
}

void CCDCustomPaperFormatController::deleteFormat()
{
    const auto format = selectedFormat();
    if (!format)
        return;
    sw::AlertRequest request;
    request.name = QStringLiteral("PaperPrompt");
    request.messageText = swTr("PaperPrompt");
    request.buttons = sw::AlertButton::yesNo();
    request.window = m_outlets.table->window();
    // The answer arrives in the callback. Holding the format itself, not its row, deletes the one
    // that was asked about even if the selection changes meanwhile.
    sw::DialogRunner::beginAlertSheet(request, [this, format](int code) {
        if (code != sw::DialogRunner::AlertFirstButtonReturn)
            return;
        CCDPaperFormats::removeCustomPaperFormat(format.get());
        m_chooser->customFormatsChanged(QString());
        updateControls();
    });
}

// ---- the editor page

bool CCDCustomPaperFormatController::isEditorShown() const
{
    // Asks without making the editor. The test is relative to the window, so the result does not
    // depend on the window itself being on screen.
    return m_paperEditor && m_paperEditor->page()->isVisibleTo(m_chooser->view()->window());
}

void CCDCustomPaperFormatController::showPageWithIndex(int index)
{
    QWidget* own = m_chooser->view();
    QWidget* editor = this->editor()->page();
    // The editor takes the chooser's place in whatever window shows it.
    if (editor->parentWidget() != own->parentWidget() && own->parentWidget()) {
        // Qt hides a widget when its parent changes, so the visibility must be set after this
        // step.
        editor->setParent(own->parentWidget());
        if (QLayout* layout = own->parentWidget()->layout())
            layout->addWidget(editor);
    }
    // Index 1 is the chooser; any other value shows the editor.
    own->setVisible(index == 1);
    editor->setVisible(index != 1);
}

bool CCDCustomPaperFormatController::editorPageDidEnd(int code, const std::shared_ptr<CCDPaperFormat>& format)
{
    QString selectId;
    if (code != 0 && format) {
        // The id is settled before the save, so the stored entry and the later selection use the
        // same one.
        CustomPaperFormatEdits::unifyId(*format);
        const bool added = !inCatalogue(format.get());
        auto& custom = CCDPaperFormats::sharedCustomFormats();
        if (added)
            custom.push_back(format);
        if (!CCDPaperFormats::saveCustomFormats()) {
            // The new format was pushed last, so this removes exactly that one and the list is as
            // before. The false result below keeps the editor open with the user's input.
            if (added)
                custom.pop_back();
            sw::AlertRequest request;
            request.name = QStringLiteral("CustomPaperSaveFailed");
            request.messageText = swTr("The paper formats could not be saved.");
            request.window = editor()->page()->window();
            sw::DialogRunner::runAlert(request);
            return false;
        }
        // Switched before the list is refreshed and the new format selected below.
        if (added)
            m_chooser->selectCustomTab();
        selectId = format->idString();
    } else {
        // The stored catalogue again: an edited format returns to what was stored.
        CCDPaperFormats::loadCustomFormats();
        // Passed on by id, because the reload reads the formats anew and the object held here need
        // not be among them.
        if (format)
            selectId = format->idString();
    }
    m_chooser->customFormatsChanged(selectId);
    updateControls();
    // Comes after the format has been selected, since the label index has a meaning only within
    // that format.
    m_chooser->selectLabelAtIndex(editor()->indexOfSelectedLabel());
    return true;
}
