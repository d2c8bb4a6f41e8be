#pragma once
// The text-file import sheet ("TextFileImportDialog"): a delimited text file
// chosen in the file panel, its encoding, delimiter and header row shown and
// changeable, its records in a filterable, sortable table, imported with the
// column names in front: the selected rows (result 1, at most 400) or all rows
// shown (result 2, at most 399).

#include "import/TextFileRecords.h"
#include "import/ui/CCDImportDialogController.h"
#include "views/ColumnWidths.h"

#include <memory>

namespace Ui {
class TextFileImportDialog;
}
class TextFileTableModel;

class CCDTextFileImportDialog : public CCDImportDialogController
{
    Q_OBJECT
public:
    explicit CCDTextFileImportDialog(QWidget* parent = nullptr);
    ~CCDTextFileImportDialog() override;

    int tag() const override { return 2; }
    bool isImported() const override { return m_records.hasParser(); }
    QVariantList getData() const override { return m_records.getData(false); }
    QVariantList getDataOfRows(bool allRows) const override { return m_records.getData(allRows); }

    // Shows the sheet; without a parsed file yet the file panel follows.
    void beginSheetModalForWindow(QWidget* window, ImportSheetDelegate* delegate) override;
    // Asks for a file (always when told to, else only while the stored one is
    // missing) and opens it.
    void loadDataFromTextFile(bool ask);
    // Parses the file off the window's thread and shows it; a refused file
    // gets a message naming it and the earlier file stays, as it does when the
    // user stops the load.
    bool openFile(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refuse(const QString& message);
    void fileParsed();
    // The delimiter and encoding pop-ups as the parse has them.
    void showParseSettings();
    void rearrangeTableView();
    // The columns as wide as their texts, none narrower than 100 or wider than 1000.
    void sizeColumns();
    void reload();
    void changeEncoding(int index);
    void changeDelimiter(int index);
    void headerCheck(bool on);
    void headerClicked(int section);
    void tableSelectionChanged();

    std::unique_ptr<Ui::TextFileImportDialog> m_ui;
    sw::TextFileRecords m_records;
    QList<sw::TextFileRecords::EncodingItem> m_encodingItems;
    TextFileTableModel* m_model;
    QList<sw::ColumnWidths::Wanted> m_columnWidths; // what the texts want, kept while the table is resized
    bool m_showing = false;
};
