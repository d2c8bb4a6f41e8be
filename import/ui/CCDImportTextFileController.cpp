/*
 * Opens the text-file sheet through a factory that is installed from outside and shared by all
 * panes, and passes the custom field names through to ImportRecordFormatter.
 */
#include "import/ui/CCDImportTextFileController.h"

#include "import/ImportFormats.h"
#include "import/ImportRecordFormatter.h"
#include "import/ui/CCDImportDialogController.h"

#include <QPushButton>

namespace {

CCDImportMediaController::SheetFactory& textFileSheetFactory()
{
    // A static inside the function exists from its first use, whatever order the program's statics
    // are set up in; it is empty until a factory is installed.
    static CCDImportMediaController::SheetFactory factory;
    return factory;
}

} // namespace

void CCDImportTextFileController::setTextFileSheetFactory(SheetFactory factory)
{
    textFileSheetFactory() = std::move(factory);
}

CCDImportTextFileController::CCDImportTextFileController(const PaneParts& parts, QPushButton* textFileButton,
                                                         QObject* parent)
    : CCDImportMediaController(ImportFormats::TextFilePane, parent)
{
    // The button may be null; the sheet is then opened by calling textFileButton.
    if (textFileButton)
        connect(textFileButton, &QPushButton::clicked, this, &CCDImportTextFileController::textFileButton);
    setUpPane(parts);
}

CCDImportTextFileController::~CCDImportTextFileController() = default;

QStringList CCDImportTextFileController::customFields()
{
    return ImportRecordFormatter::customFields();
}

void CCDImportTextFileController::setCustomFields(const QStringList& fields)
{
    ImportRecordFormatter::setCustomFields(fields);
}

void CCDImportTextFileController::textFileButton()
{
    showSheet(m_textFileDialog, textFileSheetFactory());
}
