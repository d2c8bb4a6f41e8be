#pragma once
// The text-file pane, the second page of the side panel's "data" tab: the rows
// of a delimited text file, whose columns become the custom fields that
// formats address with two-digit codes and "#AF". The data-and-files pane makes
// it from its own form.

#include "import/ui/CCDImportMediaController.h"

class QPushButton;

class CCDImportTextFileController : public CCDImportMediaController
{
    Q_OBJECT
public:
    // The text-file sheet's maker (installed at start-up).
    static void setTextFileSheetFactory(SheetFactory factory);

    // The pane over its page of the data form; the button opens the sheet.
    CCDImportTextFileController(const PaneParts& parts, QPushButton* textFileButton,
                                QObject* parent = nullptr);
    ~CCDImportTextFileController() override;

    // The column names of the text file formatted last, shared by every window.
    static QStringList customFields();
    static void setCustomFields(const QStringList& fields);

    // Opens the text-file sheet (made on first use and kept).
    void textFileButton();
    CCDImportDialogController* textFileDialog() const { return m_textFileDialog; }

private:
    QPointer<CCDImportDialogController> m_textFileDialog;
};
