#pragma once
// What an import sheet ends into: the pane (or the assistant's import page)
// that opened it takes the sheet's records from it.

class QWidget;
class CCDImportDialogController;

class ImportSheetDelegate
{
public:
    virtual ~ImportSheetDelegate() = default;
    // The sheet's window, its ImportSheetResult and the sheet itself.
    virtual void directoryImportSheetDidEnd(QWidget* window, int result,
                                            CCDImportDialogController* sheet) = 0;
};
