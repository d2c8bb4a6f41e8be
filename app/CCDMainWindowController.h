#pragma once
// The controller of a document window: the side panel (catalogue tabs) and the
// editing pane (toolbar, page strip, canvas) side by side in a split view whose
// side panel can be collapsed; the panel's state and width kept in the user
// defaults; the canvas's commands forwarded to it from wherever the focus is.
#include "app/WindowController.h"

#include <QPointer>

#include <memory>
#include <optional>

class CCDMainController;
class CFTCDDocumentController;
class CInternetView;
class CCDContentView;
class CCDDocScrollView;
class CCDDocView;
class CCDPagesRadioMode;
class CCDToolbar;
class CCDZoomPopUp;
class QMenu;
class QWidget;

namespace Ui {
class Document;
}

class CFTComponent;

namespace sw {
class CCatalogTabView;
class CCDCatalogRadioMode;
class CCDSearchInternetPanelController;
class DocumentSplitter;
} // namespace sw

class CCDMainWindowController : public sw::WindowController
{
    Q_OBJECT
    // The inspector finds the canvas of the main window through it.
    Q_PROPERTY(QWidget* docView READ docView)
public:
    // The side panel's width as the window is first laid out, and when it is
    // expanded with no width stored.
    static constexpr int kInterfaceClipartPanelWidth = 220;
    static constexpr int kDefaultClipartPanelWidth = 135;

    CCDMainWindowController(CCDDocument& document, sw::DocumentController& owner, QObject* parent = nullptr);
    // Stores the side panel's state (and its width when expanded).
    ~CCDMainWindowController() override;

    // The canvas in its scroll view, bound to the document once the window shows.
    QWidget* docView() const { return m_docView; }
    CCDDocView* canvas() const;
    // Another canvas in its place (tests); null leaves none.
    void setDocView(QWidget* canvas);
    void showWindow() override;
    sw::CCatalogTabView* catalogTabView() const;
    // The import the new-document assistant made (its sheet): the side panel
    // shows that source's pane, which takes the sheet's selection as if its own
    // sheet had just ended, but without refilling the data holders the assistant
    // filled. Other objects are ignored.
    void initImportSources(const QVariant& sources);
    sw::DocumentSplitter* splitView() const;
    QWidget* sidePanel() const;
    QWidget* editingPane() const;
    // The window's content view, which hosts the tool bar in the editing pane.
    CCDContentView* contentView() const;
    // The slots the window keeps for the page strip.
    QWidget* pagesArea() const;
    QWidget* pageRemoveButton() const;
    QWidget* pagesPopupButton() const;
    // The canvas's scroll view with the zoom pop-up (tag 32), the layer switch and the link view.
    CCDDocScrollView* docScrollView() const { return m_scrollView; }
    CCDZoomPopUp* zoomPopUp() const;
    CCDPagesRadioMode* pagesMatrix() const { return m_pagesMatrix; }
    CCDToolbar* toolbar() const { return m_toolbar; }
    // ---- the link view (tag 113) under the canvas
    CInternetView* internetView() const { return m_internet; }
    bool isShowingInternet() const;
    Q_INVOKABLE void showInternet(QObject* sender);
    Q_INVOKABLE void hideInternet(QObject* sender);
    void updateInternet();

    // The horizontal ruler's context menu: the tab-stop types (tags 0 to 3).
    QMenu* rulerContextMenu() const { return m_rulerContextMenu.get(); }
    // The ruler unit of the preference's measurement unit ("Centimeters",
    // "Inches", "Points"); empty for a value that names none.
    static QString rulerUnitsForPreference();
    // The canvas's tool mode; nothing without a canvas bound to a document.
    std::optional<int> canvasToolMode() const;
    // The catalogue mode selector above the side panel's tabs.
    sw::CCDCatalogRadioMode* catalogMatrix() const { return m_catalogMatrix; }
    // The internet image search sheet: made on first use, run on the window;
    // a Search shows the clip-art browser searching the internet for the words.
    Q_INVOKABLE void searchInternet(QObject* sender);
    sw::CCDSearchInternetPanelController* searchInternetController() const { return m_searchInternet.get(); }
    void searchSheetDidEnd(int returnCode);
    // Text being typed on the canvas goes into the design (before printing).
    Q_INVOKABLE void endEditText();
    // The document asks each of its windows to redraw a component.
    void invalidateObject(const CFTComponent* component);
    // The zoom pop-up shows the canvas's scale ("150%").
    void zoomChanged();
    CFTCDDocumentController* documentController() const;

    bool isClipartPanelCollapsed() const { return m_bCollapseClipartPanel; }
    Q_INVOKABLE void collapseClipartPanel(QObject* sender);
    void setClipartPanelWidth(int width);

    // ---- catalogue tabs
    Q_INVOKABLE void importMusic(QObject* sender);
    Q_INVOKABLE void importPhoto(QObject* sender);
    Q_INVOKABLE void importVideo(QObject* sender);
    Q_INVOKABLE void importData(QObject* sender);
    Q_INVOKABLE void designCollection(QObject* sender);
    Q_INVOKABLE void clipArtCollection(QObject* sender);
    Q_INVOKABLE void collagesCollection(QObject* sender);
    Q_INVOKABLE void smartShapesCollection(QObject* sender);
    Q_INVOKABLE void customFolderCollection(QObject* sender);
    Q_INVOKABLE void generatorsCollection(QObject* sender);
    QString selectedCatalogTab() const;
    // The remove-page button follows the number of design elements.
    void updateCatalogMatrix();

    // The panels open and close from the window's items and buttons.
    Q_INVOKABLE void orderFrontColorPanel(QObject* sender);
    Q_INVOKABLE void orderFrontFontPanel(QObject* sender);
    Q_INVOKABLE void showProperties(QObject* sender);
    // Shows the inspector's page of the sender's tag, and the inspector when hidden.
    Q_INVOKABLE void inspectorTabChange(QObject* sender);

    // ---- layers: the canvas edits the foreground or the background
    Q_INVOKABLE void editBackground(QObject* sender);
    // The layer switch was clicked.
    Q_INVOKABLE void editBackButton(QObject* sender);
    // The canvas went back to the foreground layer (another design element).
    Q_INVOKABLE void setForeground(bool foreground);

    // ---- design elements: the type menu's two commands and the add-page pull-down
    Q_INVOKABLE void addPage(QObject* sender);
    Q_INVOKABLE void changePage(QObject* sender);
    void updateCustomDesignList();

    // The platform's page set-up over the document's print settings.
    Q_INVOKABLE void runPageLayout(QObject* sender);
    // The document's undo steps.
    Q_INVOKABLE void undo(QObject* sender);
    Q_INVOKABLE void redo(QObject* sender);
    // The measurement unit of the preferences may have changed: the rulers take
    // it, the inspector shows its values in it.
    void measurementUnitsChanged();
    // After each update pass.
    Q_INVOKABLE void windowDidUpdate(QObject* window);
    bool validateMenuItem(QAction* item) override;

    // ---- forwarded to the canvas
    Q_INVOKABLE void changeDesignElement(QObject* sender);
    Q_INVOKABLE void rearrangeDataHolders(QObject* sender);
    Q_INVOKABLE void replaceText(QObject* sender);
    Q_INVOKABLE void replaceImage(QObject* sender);
    Q_INVOKABLE void replaceCollageByAction(QObject* sender);
    Q_INVOKABLE void insertImage(QObject* sender);
    Q_INVOKABLE void insertRandomBackground(QObject* sender);
    Q_INVOKABLE void replaceImageiPhoto(QObject* sender);
    Q_INVOKABLE void insertGLIFRandomBackground(QObject* sender);
    Q_INVOKABLE void createCircleText(QObject* sender);
    Q_INVOKABLE void insertSmartField(QObject* sender);
    Q_INVOKABLE void createTextExt(QObject* sender);
    Q_INVOKABLE void paste(QObject* sender);
    Q_INVOKABLE void pasteAsPlainText(QObject* sender);
    Q_INVOKABLE void cut(QObject* sender);
    Q_INVOKABLE void copy(QObject* sender);
    Q_INVOKABLE void duplicate(QObject* sender);
    Q_INVOKABLE void selectAll(QObject* sender);
    Q_INVOKABLE void delete_(QObject* sender);
    Q_INVOKABLE void replaceBasicShape(QObject* sender);
    Q_INVOKABLE void replaceBasicShapeWithMenu(QObject* sender);
    Q_INVOKABLE void customPaperDialog(QObject* sender);
    Q_INVOKABLE void zoomIn(QObject* sender);
    Q_INVOKABLE void zoomOut(QObject* sender);
    Q_INVOKABLE void setZoom100(QObject* sender);
    Q_INVOKABLE void zoomFit(QObject* sender);
    Q_INVOKABLE void showRuler(QObject* sender);
    Q_INVOKABLE void showMargins(QObject* sender);
    Q_INVOKABLE void setDrawObjectBorders(QObject* sender);
    Q_INVOKABLE void showGuidesAndMarginsAndObjectBorders(QObject* sender);
    Q_INVOKABLE void circleTextMode(QObject* sender);
    Q_INVOKABLE void circleMode(QObject* sender);
    Q_INVOKABLE void textExtMode(QObject* sender);
    Q_INVOKABLE void textExtNextMode(QObject* sender);
    Q_INVOKABLE void textExtPrevMode(QObject* sender);
    Q_INVOKABLE void separatorMode(QObject* sender);
    Q_INVOKABLE void rotationMode(QObject* sender);
    Q_INVOKABLE void smartFieldMode(QObject* sender);
    Q_INVOKABLE void selectMode(QObject* sender);
    Q_INVOKABLE void fieldMode(QObject* sender);
    Q_INVOKABLE void setZoom(QObject* sender);
    Q_INVOKABLE void deleteDesignElement(QObject* sender);

    // The selectors sent on to the canvas.
    static bool isForwarded(const QString& selector);

    // ---- image filters and generated pictures
    // The main menu's image-filter submenu: from the list cached for the
    // plug-in's version, else from the plug-in (cached then); never with
    // "FTDisableGLIF".
    void loadFilterMenu();
    // One item per entry ("GLIFTitle", "GLIFIdentifier"); other entries are skipped.
    void fillGLIFMenuWithFilterList(const QVariantList& list);
    // The name the next picture added to the generators folder gets.
    static QString nextGeneratorName(const QStringList& names);
    Q_INVOKABLE void generatorsBrowserViewGenerateAddButton(QObject* sender);
    // A picture from the filter plug-in's generator dialog, else a random
    // pattern, for the selection or inserted.
    Q_INVOKABLE void generatorsBrowserViewGenerateButton(QObject* sender);
    // The generated-pictures browser checks its pictures again.
    void windowDidBecomeKey();

private:
    void forward(const char* selector, QObject* sender);
    void bindLinkView();
    void pageCommand(QObject* sender, bool add);
    // The canvas takes the document, the pop-up's zoom and the page fit (once, when first shown).
    void bindCanvas();
    void setUpRulerContextMenu();
    void setUpRulers();
    CCDMainController* application() const;
    void selectCatalogTab(const QString& identifier);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<Ui::Document> m_ui;
    QPointer<QWidget> m_docView;
    CCDDocScrollView* m_scrollView = nullptr;
    CCDPagesRadioMode* m_pagesMatrix = nullptr;
    CCDToolbar* m_toolbar = nullptr;
    bool m_canvasBound = false;
    std::unique_ptr<QMenu> m_rulerContextMenu;
    sw::CCDCatalogRadioMode* m_catalogMatrix = nullptr;
    std::unique_ptr<sw::CCDSearchInternetPanelController> m_searchInternet;
    // Owned by the window: in the scroll view while shown, hidden in the window otherwise.
    CInternetView* m_internet = nullptr;
    bool m_bCollapseClipartPanel = false;
};
