#pragma once
// What the three music sheets (library, audio folder, audio CD) share on
// screen: an outline of playlists or folders beside the track table of the
// ones selected, the filter field, the sort by column headers, the selection
// kept across refilters, Import and OK, and an empty-state line in place of
// the outline and table (or above them, a note on the lists chosen). Each sheet fills the outline, maps its
// selection to its model and loads on the background loader.

#include "import/BackgroundLoader.h"
#include "import/TrackTable.h"
#include "import/ui/CCDImportDialogController.h"
#include "views/ColumnWidths.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QTreeView;
class TrackTableModel;

namespace Ui {
class MusicTrackSheet;
}

class CCDMusicTrackSheet : public CCDImportDialogController
{
    Q_OBJECT
public:
    ~CCDMusicTrackSheet() override;

    // The outline, table and filter, which the new-document assistant puts in
    // its own page; showing the sheet takes them back.
    QWidget* getView() const;
    QTreeView* outlineView() const;
    QTableView* songsTableView() const;
    QLineEdit* searchTextField() const;
    QPushButton* importButton() const;
    // Reads the source again (a new folder for the folder sheet).
    QPushButton* updateSourceButton() const;
    // The line shown in place of outline and table (empty: none).
    QString emptyStateText() const;
    // The line shown above outline and table, both left shown (empty: none).
    QString tableNote() const;

    // Keeps the text as filter and refilters.
    void setFilter(const QString& filter);
    // Ends the sheet with the chosen rows.
    void btnImport();

protected:
    // `formName` is how DialogRunner scripts know the sheet.
    CCDMusicTrackSheet(const QString& formName, QWidget* parent);
    // The sheet's table, with the columns it was made with; once, from the
    // sheet's constructor, when its model exists.
    void installTrackTable(sw::TrackTable& table, const QList<sw::TrackColumn>& columns);
    // Called by the table's owner as it goes: its members die before this base, whose view would
    // still ask the table for rows.
    void releaseTrackTable();

    virtual sw::TrackTable& trackTable() = 0;
    // The update button's action.
    virtual void updateSource() = 0;
    // The outline's selection changed: the sheet hands it to its model.
    virtual void outlineSelectionChanged() = 0;
    // The filter and the table's selection go to the model; sheets that cache
    // what depends on them override.
    virtual void applyFilter(const QString& filter) { trackTable().setFilter(filter); }
    virtual void applySelectedRows(const QList<int>& rows) { trackTable().setSelectedRows(rows); }

    QStandardItemModel* outlineModel() const { return m_outline; }
    QCheckBox* scriptingCheckBox() const;
    // The items of the selected outline rows, in row order.
    QList<QStandardItem*> selectedOutlineItems() const;
    // Refills the outline: each item names what it shows with Qt::UserRole;
    // the rows selected before stay selected when their item is there again.
    void rebuildOutline(const std::function<void(QStandardItem* root)>& fill);
    // Outline row 0 alone, scrolled to, no track selected; the outline takes the keys.
    void selectFirstOutlineRow();
    void clearSelections();
    // Shows the table as the model has it now: rows, the kept selection
    // scrolled to, the sort indicator, the Import button and drag state.
    void reloadTable();
    void setReorderingAllowed(bool allowed);
    void setEmptyStateText(const QString& text);
    void setTableNote(const QString& text);
    // Puts the assistant's borrowed view back into the sheet.
    void takeBackImportView();
    // Starts a loading run on the shared loader with the progress over this sheet.
    void launchLoading(BackgroundLoader::Loading loading, const std::optional<QString>& data = std::nullopt,
                       const QString& status = QString());

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tableSelectionChanged();
    // Each column as wide as its texts; short of room, the widest give it up first.
    void sizeColumnsToTexts();
    // The outline as wide as its names, within a third of the width; the tracks take the rest.
    void fitOutline();
    void headerClicked(int column);
    void outlineCollapsed(const QModelIndex& index);

    std::unique_ptr<Ui::MusicTrackSheet> m_ui;
    QStandardItemModel* m_outline;
    TrackTableModel* m_tracks = nullptr;
    QList<sw::ColumnWidths::Wanted> m_columnWidths; // what the texts want, kept while the table is resized
    bool m_showingSelection = false;
};
