#pragma once
// The disc-catalogue import sheet ("PlatterlyImportDialog"): the catalogue the
// plug-in answers, read on the background loader, its discs in one table and
// the files of the selected discs in a sortable, filterable second one, whose
// records are imported as the folder sheet's.

#include "import/PlatterlyImportModel.h"
#include "import/ui/CCDImportDialogController.h"

#include <memory>

namespace Ui {
class PlatterlyImportDialog;
}
class FileRecordTable;
class QStandardItemModel;

class CCDPlatterlyImportDialog : public CCDImportDialogController
{
    Q_OBJECT
public:
    // Looks for the plug-in once, for the sheet's lifetime.
    explicit CCDPlatterlyImportDialog(QWidget* parent = nullptr);
    ~CCDPlatterlyImportDialog() override;

    int tag() const override { return 1; }
    bool isImported() const override { return m_model->isImported(); }
    QVariantList getData() const override { return m_model->getData(); }
    bool hasPlugIn() const { return m_model->hasPlugIn(); }

    // Shows the sheet; the catalogue is read on its first showing.
    void beginSheetModalForWindow(QWidget* window, ImportSheetDelegate* delegate) override;
    // Reads the catalogue on the loader; the lists are handed over in updateControls.
    void loadDataFromPlatterly();
    void updateControls() override;

private:
    void discSelectionChanged();

    std::unique_ptr<Ui::PlatterlyImportDialog> m_ui;
    using Catalogue = sw::PlatterlyImportModel::Catalogue;

    std::shared_ptr<sw::PlatterlyImportModel> m_model;
    // A read handed over and not yet taken (itself empty when the plug-in answered nothing).
    std::optional<std::optional<Catalogue>> m_pending;
    QStandardItemModel* m_discs;
    FileRecordTable* m_files;
    bool m_updating = false; // the list is refilled once, at the end
};
