#pragma once
// The data-and-files pane of the side panel's "data" tab: file lists from
// folders and from the disc catalogue (its button shows only when the
// catalogue's plug-in is installed). Its form "ImportData" also holds the
// text-file pane, which it makes and owns.

#include "import/ui/CCDImportMediaController.h"

#include <memory>

class QPushButton;
class CCDImportTextFileController;

namespace Ui {
class ImportData;
}

class CCDImportFinderController : public CCDImportMediaController
{
    Q_OBJECT
public:
    // The folder and disc-catalogue sheets' makers (installed at start-up).
    static void setFinderSheetFactory(SheetFactory factory);
    static void setPlatterlySheetFactory(SheetFactory factory);
    // Whether the disc catalogue's plug-in is installed; by default the plug-in
    // host's answer.
    static void setPlatterlyPlugInFinder(std::function<bool()> finder);

    // Makes the form; the pane's view is its top-level widget (owned by the caller).
    explicit CCDImportFinderController(QObject* parent = nullptr);
    ~CCDImportFinderController() override;

    CCDImportTextFileController* importTextFileController() const { return m_importTextFileController; }
    QPushButton* finderButtonControl() const;
    QPushButton* platterlyButtonControl() const;

    // Open the folder or disc-catalogue sheet (made on first use and kept).
    void finderButton();
    void platterlyButton();
    CCDImportDialogController* finderDialog() const { return m_finderDialog; }
    CCDImportDialogController* platterlyDialog() const { return m_platterlyDialog; }

private:
    std::unique_ptr<Ui::ImportData> m_ui;
    CCDImportTextFileController* m_importTextFileController = nullptr;
    QPointer<CCDImportDialogController> m_finderDialog;
    QPointer<CCDImportDialogController> m_platterlyDialog;
};
