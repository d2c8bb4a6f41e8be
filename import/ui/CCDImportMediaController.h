#pragma once
// The base of the five import panes of the side panel: the pane's view (a
// split of the pane's own source area over the preview), its data-format
// popup ending in "Other..." (tag 100), its draggable field table, the split
// memory, and the records a sheet delivered, kept and formatted by the pane's
// ImportPaneModel. Panes make their view from their form, hand its parts over
// with setUpPane, and extend updateControls and directoryImportSheetDidEnd.
//
// The pane is also the refill's sender for its own records (ImportDataSource).

#include "import/ImportDataSource.h"
#include "import/ImportPaneModel.h"
#include "import/ui/CCDImportDialogController.h"
#include "import/ui/ImportSheetDelegate.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QComboBox;
class QSplitter;
class QTableView;
class QWidget;
class CCDDragTextImageView;
class CCDCustomImportFormatController;
class ImportFieldTableModel;

class CCDImportMediaController : public QObject, public ImportDataSource, public ImportSheetDelegate
{
    Q_OBJECT
public:
    // Makes one of the pane's sheets, owned by the given widget.
    using SheetFactory = std::function<CCDImportDialogController*(QWidget* parent)>;

    // A pane of that name ("iTunes", "iPhoto", "iDVD", "Finder", "Text File").
    explicit CCDImportMediaController(const QString& paneName, QObject* parent = nullptr);
    ~CCDImportMediaController() override;

    QWidget* view() const;
    ImportPaneModel& model() { return m_model; }
    const ImportPaneModel& model() const { return m_model; }
    QString importDataSourceName() const { return m_model.importDataSourceName(); }
    int dataSourceType() const { return m_model.dataSourceType(); }
    QString dataFormatString() const { return m_model.dataFormatString(); }
    QString delimiter() const { return m_model.delimiter(); }

    // Rebuilds the popup's menu from the model's formats, "Other..." last.
    void updateFormatsMenu();
    // The popup chose an item: a format, or the editor for tag 100.
    void importDataFormatsPopUp(int index);
    // The format editor ended (1 OK, else cancel).
    void customImportFormatEditorSheetDidEnd(int returnCode);
    // Popup state and preview; panes extend it.
    virtual void updateControls();
    // The formatted records (empty without records).
    virtual sw::AttributedString importData();

    // Stores and restores the heights of the source area and preview.
    void saveObjectViewHeight();
    void loadObjectViewHeight();

    // ImportSheetDelegate: the base takes the sheet's records through the model,
    // refreshes, and sends "rearrangeDataHolders:" when the sheet asks for it.
    void directoryImportSheetDidEnd(QWidget* window, int result, CCDImportDialogController* sheet) override;

    // ImportDataSource: the pane's own records.
    QVariantList getData() const override { return m_model.getData(); }
    QVariantList getArtWorks() const override { return m_model.getArtWorks(); }

    CCDDragTextImageView* importObjectView() const;
    QComboBox* formatsPopUp() const;
    QTableView* fieldTable() const;
    QSplitter* splitView() const;
    // The field table's rows; the format editor's table shows them too.
    ImportFieldTableModel* fieldTableModel() const { return m_fieldTableModel; }
    CCDCustomImportFormatController* customImportFormatController() const
    {
        return m_customImportFormatController;
    }

signals:
    // The records changed (an import ended).
    void importedDataChanged();

protected:
    // A pane's view: its form's top-level widget and the parts the base drives.
    // The split's first subview is the source area, its second the preview;
    // a null preview is made and put there by the base.
    struct PaneParts
    {
        QWidget* view = nullptr;
        QSplitter* splitView = nullptr;
        QComboBox* formatsPopUp = nullptr;
        QTableView* fieldTable = nullptr; // may be null
        CCDDragTextImageView* preview = nullptr;
        // With a grid of pictures among the sources: their share of the height
        // against the preview's one; without, the sources take only what they need.
        int picturesShare = 0;
    };
    void setUpPane(const PaneParts& parts);
    // Sends an action up the responder chain with the given sender.
    static bool sendToResponders(const QString& selector, QObject* sender);
    // Shows the kept sheet over the pane's window, making it with the factory
    // on first use; nothing without a factory.
    void showSheet(QPointer<CCDImportDialogController>& kept, const SheetFactory& factory);

private:
    // Field lists this short show all their rows.
    static constexpr int kFieldRowsShownWhole = 6;
    void fitFieldTable();
    ImportPaneModel m_model;
    QPointer<QWidget> m_view;
    QPointer<QSplitter> m_splitView;
    QPointer<QComboBox> m_importDataFormatsPopUp;
    QPointer<QTableView> m_fieldTable;
    QPointer<CCDDragTextImageView> m_importObjectView;
    ImportFieldTableModel* m_fieldTableModel;
    CCDCustomImportFormatController* m_customImportFormatController = nullptr;
};
