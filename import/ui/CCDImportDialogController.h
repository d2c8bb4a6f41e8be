#pragma once
// The base of every import sheet: a window-modal dialog begun through
// DialogRunner over a document window, with the "refill the data holders"
// check box, ending with an ImportSheetResult into the delegate that began it.
// Sheets answer their tag, their records and artwork; long loading goes to
// the background loader.

#include "import/ImportSheet.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QPushButton;
class ImportSheetDelegate;

class CCDImportDialogController : public QDialog, public ImportSheet
{
    Q_OBJECT
public:
    explicit CCDImportDialogController(QWidget* parent = nullptr);
    ~CCDImportDialogController() override;

    // Shows the sheet on the window; its end goes to the delegate (which must
    // outlive the sheet's run). The base shows it under sheetName().
    virtual void beginSheetModalForWindow(QWidget* window, ImportSheetDelegate* delegate);
    // Ends the sheet with an ImportSheetResult: the window goes, the delegate
    // takes the records.
    void endSheetWithResult(int result);
    // The name DialogRunner scripts know the sheet by (its form's name).
    virtual QString sheetName() const;

    int tag() const override { return 0; }
    // Whether the sheet holds loaded data.
    virtual bool isImported() const { return false; }
    QVariantList getData() const override { return {}; }
    QVariantList getArtWorks() const override { return {}; }

    bool automaticallyRearrangeDataHolders() const override;
    void setAutomaticallyRearrangeDataHolders(bool on);
    // Sheets hand over their form's check box after setupUi: it shows the
    // stored setting and stores each click.
    void setRearrangeCheckBox(QCheckBox* checkBox);
    // The form's button that ends the sheet without importing: titled Cancel.
    void setCancelButton(QPushButton* button);

    // Sizes the sheet's table columns to the window; nothing here.
    virtual void fitTableColumns() {}
    // What the loader calls on the main thread after a run; nothing here.
    virtual void updateControls() {}

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void automaticallyRearrangeDataHoldersCheck(bool on);

    QPointer<QCheckBox> m_checkAutomaticallyRearrangeDataHolders;
    bool m_rearrange = false; // without a check box
    ImportSheetDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_window;
};
