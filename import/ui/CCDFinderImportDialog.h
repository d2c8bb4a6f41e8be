#pragma once
// The folder import sheet ("FinderImportDialog"): a folder chosen in the folder
// panel and read on the background loader, its subfolders in a tree, the files
// of the selected folders in a sortable, filterable table, and their records
// imported (the selected rows, else the first ones shown; at most 400).

#include "import/FinderImportModel.h"
#include "import/ui/CCDImportDialogController.h"

#include <memory>

namespace Ui {
class FinderImportDialog;
}
class FileRecordTable;
class FolderTreeModel;

class CCDFinderImportDialog : public CCDImportDialogController
{
    Q_OBJECT
public:
    explicit CCDFinderImportDialog(QWidget* parent = nullptr);
    ~CCDFinderImportDialog() override;

    int tag() const override { return 1; }
    bool isImported() const override { return m_model.isImported(); }
    QVariantList getData() const override { return m_model.getData(); }

    // Shows the sheet; without a folder read yet the folder panel follows.
    void beginSheetModalForWindow(QWidget* window, ImportSheetDelegate* delegate) override;
    // Asks for a folder (always when told to, else only while none is read)
    // and reads it.
    void loadDataFromFolder(bool ask);
    // The sheet's sources and files without its buttons, for the assistant's import page.
    QWidget* getView() const;
    // Reads the folder on the loader; the tree is swapped in when complete.
    void loadData(const QString& path);
    void updateControls() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void folderSelectionChanged();
    void folderCollapsed(const QModelIndex& index);

    std::unique_ptr<Ui::FinderImportDialog> m_ui;
    sw::FinderImportModel m_model;
    FolderTreeModel* m_folders;
    FileRecordTable* m_files;
    bool m_updating = false; // the list is refilled once, at the end
    bool m_splitPlaced = false;
};
