#pragma once
// The paper chooser: the catalogue's formats (filtered and searched), the
// recent list and the user's own formats, with a preview whose label
// positions can be selected. Run modally it ends with 0 cancel, 2 replace or
// 3 add; embedded in another window (a print-view delegate set) it reports
// to that window instead. Main thread only.

#include "printing/PaperFormatFilter.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class CCDCustomPaperFormatController;
class CCDLabelFormat;
class CCDPaperFormat;
class CCDPaperPreview;
class PrintViewDelegate;
class QDialog;
class QTableWidget;
class QWidget;

namespace Ui {
class PaperSelection;
}

// The localised "Not Selected".
QString swNotSelected();

class CCDPaperSelectionController : public QObject
{
    Q_OBJECT
public:
    enum Result { Cancel = 0, Replace = 2, Add = 3 };
    enum Tab { CatalogueTab = 0, RecentTab = 1, CustomTab = 2 };
    using Format = std::shared_ptr<const CCDPaperFormat>;

    static CCDPaperSelectionController& sharedPaperSelectionController();
    static void resetShared();

    explicit CCDPaperSelectionController(QObject* parent = nullptr);
    ~CCDPaperSelectionController() override;

    QDialog* window() const { return m_window.get(); }
    // The content that embedding windows take.
    QWidget* view() const;
    CCDPaperPreview* paperView() const { return m_preview; }

    void setAddElements(bool add);
    void setSelectable(bool selectable);
    bool isSelectable() const;
    // Null when no label is selected.
    const CCDLabelFormat* getSelectedLabel() const;
    int selectedLabelIndex() const;
    void selectLabelAtIndex(int index);

    void setCurrentFormat(const QString& id, int designElementType);
    Format getSelectedFormat() const;
    Format getSelectedFormatAndAddItToRecent();
    QStringList recentArray() const;
    QStringList recentArrayWithMediaType(int mediaType) const;
    bool isPaperRowSelected() const;
    // Embedded: the host window's own buttons end the choice, so the chooser shows none of its own.
    void setPrintViewDelegate(PrintViewDelegate* delegate);
    void selectCustomTab();
    // The custom-format list's own editing controls.
    void setCustomControlsEnabled(bool enabled);
    CCDCustomPaperFormatController* customFormatController() const { return m_customList.get(); }
    // After the user's formats changed: the custom list read again, the row
    // of selectId (if any) selected and the preview showing what is selected
    // now, never a format the catalogue dropped.
    void customFormatsChanged(const QString& selectId);
    // The custom list's selected row (-1: none).
    int selectedCustomRow() const;
    void selectCustomRow(int row);
    void setPaperNameTextFiled(const QString& text);
    void setDesignTypeTextFiled(const QString& text);

    // Runs the chooser modally over the window: 0, 2 or 3.
    int runModal(QWidget* window);
    // Shows the chooser as a sheet on the window; didEnd receives 0, 2 or 3. The shared
    // chooser is nobody's child once the sheet ends, so a closing window cannot take it along.
    void beginSheet(QWidget* window, std::function<void(int code)> didEnd);

    // ---- actions
    void btnAdd();
    void btnReplace();
    void btnCancel();
    void btnDelete();
    void btnClearRecent();
    void updateTable();
    void setFilter(const QString& text);

    // ---- what the tables show (tests)
    int currentTab() const;
    void selectTab(int tab);
    QStringList catalogueRows() const;
    QStringList recentRows() const;
    int selectedCatalogueRow() const;
    void selectCatalogueRow(int row);
    void selectRecentRow(int row);
    PaperFormatFilter currentFilter() const;

private:
    void awake();
    void fillPopups();
    void updateFilterForTab(int tab);
    void reloadRecent();
    void reloadCustom();
    void showSelection();
    void storeFilters();
    void selectPopupTitle(int popup, const QString& title);
    void endModal(int code);
    void addSelectionToRecent();
    Format formatAtRecentRow(int row) const;
    Format formatAtCustomRow(int row) const;
    void updateButtons();

    std::unique_ptr<QDialog> m_window;
    std::unique_ptr<Ui::PaperSelection> m_ui;
    CCDPaperPreview* m_preview = nullptr;
    std::vector<Format> m_filteredLayouts;
    QString m_filterString;
    Format m_shown;
    PrintViewDelegate* m_printViewDelegate = nullptr;
    std::unique_ptr<CCDCustomPaperFormatController> m_customList;
    bool m_filling = false;
};
