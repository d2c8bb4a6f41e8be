/*
 * Runs one document window: it lays out the side panel and the editing pane, then joins the
 * document, the canvas and the catalogue tabs. Commands from menus and buttons arrive as named
 * selectors; some are handled here, and those in a fixed list are passed on to the canvas held in
 * m_docView. The canvas is put in place before the window shows, but receives the document and its
 * zoom only in bindCanvas, once per canvas. Panel width, collapsed state and the filter list are
 * kept in the user defaults. Many methods first ask canvas(), which can be null.
 */
#include "app/CCDMainWindowController.h"
#include "app/PictureProgress.h"

#include "app/CCDAssistantImportConroller.h"
#include "app/CCDContentView.h"
#include "app/CCDDesignElementTypeMenu.h"
#include "app/CCDDocScrollView.h"
#include "app/CCDMainController.h"
#include "app/CCDPagesRadioMode.h"
#include "app/CCDTabButton.h"
#include "app/CCDToolbar.h"
#include "app/CCDZoomPopUp.h"
#include "app/CRadioMode.h"
#include "app/DocumentSplitter.h"
#include "app/MainMenu.h"
#include "canvas/CCDDocView.h"
#include "catalogues/ui/CCDCatalogDesignView.h"
#include "catalogues/ui/CCDCatalogRadioMode.h"
#include "catalogues/ui/CCDSearchInternetPanelController.h"
#include "catalogues/ui/CCPictBrowserView.h"
#include "catalogues/ui/CCSearchField.h"
#include "catalogues/ui/CCSearchFieldCell.h"
#include "catalogues/ui/CCatalogTabView.h"
#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CCDMainPropertiesController.h"
#include "foundation/CCRenderingView.h"
#include "foundation/ITintwell.h"
#include "import/ui/CCDImportDialogController.h"
#include "import/ui/CCDImportMediaController.h"
#include "import/ui/CCDImportMusicController.h"
#include "inspector/CCDPropertiesController.h"
#include "inspector/CInternetView.h"
#include "kernel/view/CFTCDView.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/ToolWindows.h"
#include "platform/ui/WindowFrames.h"
#include "ui_Document.h"
#include "views/CCRulerView.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace {

// The collapsed state and the width are stored apart, so a collapsed panel can still come back at
// its earlier width. The width is written only while the panel is open or just before it closes; a
// stored zero would make the next expansion show nothing.
const QString kCollapseKey = QStringLiteral("FTCollapseClipartPanel");
const QString kWidthKey = QStringLiteral("FTClipartPanelWidth");
const QString kRecentFiltersKey = QStringLiteral("FTRecentGLIFList");
const QString kRulersVisibleKey = QStringLiteral("FTRulersVisible");

// The catalogue tab each import command shows.
const std::pair<const char*, const char*> kCatalogTabs[] = {
    {"importMusic:", "music"}, {"importPhoto:", "photo"}, {"importVideo:", "video"}, {"importData:", "data"}};

// The picture browser each collection command shows.
const std::pair<const char*, const char*> kDesignSubViews[] = {{"clipArtCollection:", "clipart"},
                                                               {"smartShapesCollection:", "smart shapes"},
                                                               {"customFolderCollection:", "custom folder"},
                                                               {"generatorsCollection:", "generators"},
                                                               {"collagesCollection:", "collages"}};

} // namespace

// The order of the steps matters. The ruler menu is made before setUpRulers hands it to the ruler,
// and the scroll view before zoomPopUp(), setUpRulers() and setDocView(), which all reach through
// it. The link view and the catalogue buttons come later still, so bindLinkView and
// updateCatalogMatrix check for them and can be called earlier.
CCDMainWindowController::CCDMainWindowController(CCDDocument& document, sw::DocumentController& owner,
                                                 QObject* parent)
    : sw::WindowController(document, owner, parent), m_ui(std::make_unique<Ui::Document>())
{
    m_bCollapseClipartPanel = sw::Defaults::standard().boolForKey(kCollapseKey);
    // Keeps the custom-folder browser from asking for its folder while the window opens.
    CAEnvironment::sharedEnvironment().setFirstLaunch(true);

    // The main window owns this widget once it is the central widget. m_ui only points at the
    // views inside it, so those pointers are good for as long as the central widget lives.
    auto* content = new CCDContentView;
    m_ui->setupUi(content);
    window()->setCentralWidget(content);
    window()->resize(content->size());
    // The side panel takes any width the split rules give it, down to none.
    m_ui->_viewLeftSplit->setMinimumWidth(1);
    // With stretch 0 for the side panel and 1 for the editing pane, extra width from enlarging the
    // window goes to the editing pane and the panel keeps its own.
    m_ui->_splitView->setStretchFactor(0, 0);
    m_ui->_splitView->setStretchFactor(1, 1);
    sw::WindowFrames::setAutosaveName(window(), QStringLiteral("Document"));

    // The side panel as it was left: collapsed, at its stored width, or as laid out.
    sw::Defaults& defaults = sw::Defaults::standard();
    if (m_bCollapseClipartPanel)
        setClipartPanelWidth(0);
    else if (defaults.contains(kWidthKey))
        setClipartPanelWidth(int(defaults.integerForKey(kWidthKey)));
    else
        setClipartPanelWidth(kInterfaceClipartPanelWidth);

    setUpRulerContextMenu();

    // The editing pane: tool bar, page strip, the canvas in its scroll view.
    m_toolbar = new CCDToolbar(this);
    // The tool bar exists before there is a canvas or a catalogue matrix. Both callbacks therefore
    // look up the present state when they are called instead of capturing a view, and both cope
    // with one that is not there yet.
    m_toolbar->setAfterValidation([this] { updateCatalogMatrix(); });
    m_toolbar->setToolModeSource([this] { return canvasToolMode(); });
    m_toolbar->toolPalette()->selectCellWithTag(0);
    // The content view hosts the tool bar at the top of the editing pane, the strip and canvas under it.
    content->setRightView(m_ui->_viewRightSplit);
    content->setStatusBarView(m_ui->_statusBarView);
    // The document's pictures read beside the window for a while show so in the strip, with Stop.
    m_ui->_statusBarView->layout()->addWidget(
        new sw::PictureProgress(document.pictureBudget(), m_ui->_statusBarView));
    content->setCanvasView(m_ui->_canvasView);
    content->setToolbar(m_toolbar);
    content->arrangeToolBar(true);
    m_pagesMatrix = new CCDPagesRadioMode(m_ui->_pagesArea);
    m_ui->pagesLayout->addWidget(m_pagesMatrix);
    m_pagesMatrix->setDocument(&document);
    // The add-page pull-down offers the types, the user's own among them.
    sw::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("Custom Desing List Changed"), nullptr,
        [this](const sw::Notification&) { updateCustomDesignList(); });
    // The observer above hears only of later changes, so the list is filled once by hand here.
    updateCustomDesignList();
    // The canvas asks before it removes the current design element.
    connect(m_ui->_pageRemove, &QAbstractButton::clicked, this, [this] {
        // m_docView is read at the moment of the click, so the button keeps working after
        // setDocView has put in another canvas.
        sw::ActionRouter::sendAction(QStringLiteral("deleteDesignElement:"), m_docView, m_ui->_pageRemove);
    });
    m_scrollView = new CCDDocScrollView(m_ui->_canvasView);
    m_ui->canvasLayout->addWidget(m_scrollView);
    zoomPopUp()->setCurrentIndex(CCDZoomPopUp::kInitialIndex);
    // The title starts as the text of the chosen entry. From the first zoomChanged on, it shows
    // the canvas's real factor, which need not match an entry of the list.
    zoomPopUp()->setTitle(zoomPopUp()->currentText());
    setUpRulers();
    // While the window is not visible this only installs the canvas; showWindow then binds it to
    // the document.
    setDocView(new CCDDocView);

    m_internet = new CInternetView(content);
    m_internet->setTag(CInternetView::kTag);
    m_internet->hide();
    // Needed a second time: the call inside setDocView came when m_internet was still null and
    // returned at once.
    bindLinkView();
    // The mode buttons are the side panel's row of tabs.
    m_catalogMatrix = new sw::CCDCatalogRadioMode;
    m_ui->_catalogTabView->setCustomTabs(m_catalogMatrix);
    m_catalogMatrix->selectCellWithTag(0);
    connect(m_ui->_catalogTabView, &CCDTabViewWithCustomTabs::didSelectTabViewItem, this,
            &CCDMainWindowController::updateCatalogMatrix);
    // Without a remembered catalogue the window opens on the "design" tab. The buttons are brought
    // into line by updateCatalogMatrix afterwards, which replaces the provisional choice of cell 0
    // above.
    const QString catalogue = CAEnvironment::catalogDesignItemId();
    selectCatalogTab(catalogue.isEmpty() ? QStringLiteral("design") : catalogue);
    updateCatalogMatrix();
    loadFilterMenu();
    connect(&document, &CCDDocument::initImportSources, this, &CCDMainWindowController::initImportSources);
}

// Reads the split view and the tab view through m_ui, so the window's content must still be there
// when the controller goes. The observer is removed first because its lambda holds a bare pointer
// to this controller.
CCDMainWindowController::~CCDMainWindowController()
{
    sw::NotificationCenter::defaultCenter().removeObserver(this);
    sw::Defaults& defaults = sw::Defaults::standard();
    defaults.setBool(m_bCollapseClipartPanel, kCollapseKey);
    // A collapsed panel is skipped: collapseClipartPanel stored its open width already, and the
    // width now would overwrite it.
    if (!m_bCollapseClipartPanel)
        defaults.setInteger(m_ui->_splitView->sidePanelWidth(), kWidthKey);
    defaults.synchronize();
    // The media panes keep their split between their sources and their preview.
    for (int type : {0, 4, 3}) {
        // The cast passes over a type that yields no pane or a pane of another class.
        if (auto* pane = qobject_cast<CCDImportMediaController*>(
                m_ui->_catalogTabView->importMediaControllerWithType(type)))
            pane->saveObjectViewHeight();
    }
}

// Replaces the canvas and destroys the one before; null leaves the window without one. Any widget
// is accepted, but the controller link and the zoom signals are set up only for a CCDDocView.
// Passing the present canvas again does nothing, which also keeps it from being deleted and then
// reinstalled.
void CCDMainWindowController::setDocView(QWidget* canvas)
{
    if (m_docView == canvas)
        return;
    // The rulers let go of the old canvas before it goes.
    m_scrollView->setRulerClient(canvas);
    // On the first call there is nothing to take out, and deleting null is harmless. The old
    // canvas's signal connections end with it.
    delete m_scrollView->takeWidget();
    m_docView = canvas;
    // The new canvas has not seen the document yet. Without this reset, bindCanvas would take it
    // for bound and leave it empty.
    m_canvasBound = false;
    bindLinkView();
    if (!canvas)
        return;
    m_scrollView->setWidget(canvas);
    if (CCDDocView* docView = this->canvas()) {
        docView->setMainWindowController(this);
        connect(docView, &CCDDocView::viewTransformChanged, this, &CCDMainWindowController::zoomChanged);
        connect(docView, &CCDDocView::viewTransformChanged, m_scrollView,
                &CCDDocScrollView::rulersClientChanged);
    }
    // A canvas put into an open window is bound at once, as no showWindow call may follow.
    if (window()->isVisible())
        bindCanvas();
}

void CCDMainWindowController::bindLinkView()
{
    if (!m_internet)
        return;
    // The link view shows the address of the canvas's selection.
    QPointer<CCDDocView> docView = canvas();
    // The lambda holds a guarded pointer, not a bare one. After the canvas is deleted it turns
    // null and the link view gets an empty selection. The selection is read anew at each call, so
    // it needs no renewal when the user selects something else; only a change of canvas calls for
    // binding again.
    m_internet->setDocView(docView, [docView]() -> std::vector<CFTComponent*> {
        return docView && docView->ftView() ? docView->ftView()->mSelection : std::vector<CFTComponent*>();
    });
}

// Null when there is no canvas and also when the canvas is a widget of another class. Code that
// only sends actions uses m_docView instead, so that such a widget still receives them.
CCDDocView* CCDMainWindowController::canvas() const
{
    return qobject_cast<CCDDocView*>(m_docView.data());
}

// Shows the window before binding, so the canvas is fitted to a window already on screen. Showing
// it again does not bind again, and so leaves the user's zoom alone.
void CCDMainWindowController::showWindow()
{
    sw::WindowController::showWindow();
    bindCanvas();
}

// Gives the canvas its document and first zoom. It returns without marking anything when the
// canvas or the document is absent, so a later call can still do the work.
void CCDMainWindowController::bindCanvas()
{
    if (m_canvasBound || !m_docView || !document())
        return;
    // Set before the steps below, so that a call arriving from within one of them returns at once
    // instead of starting over.
    m_canvasBound = true;
    CCDDocView* docView = canvas();
    if (docView)
        docView->setDocument(document());
    // The canvas takes the zoom the pop-up shows, then fits the page.
    sw::ActionRouter::sendAction(QStringLiteral("setZoom:"), m_docView, zoomPopUp());
    if (docView) {
        // These steps need the document set above. The layer switch copies its state from the
        // canvas, and the closing zoomChanged makes the pop-up title follow the fitted zoom in
        // place of the entry sent a moment ago.
        m_ui->_catalogTabView->setViewResponder(docView);
        m_scrollView->layerSwitch()->setEditBackground(docView->editBackgroundMode());
        docView->adobtZoomToDocumentSize(0);
        zoomChanged();
    }
}

// Nothing is stored about being shown: the scroll view's present link view is the only record, so
// showing and hiding cannot get out of step with it.
bool CCDMainWindowController::isShowingInternet() const
{
    return m_scrollView->linkView() == m_internet;
}

void CCDMainWindowController::showInternet(QObject*)
{
    if (!isShowingInternet())
        m_scrollView->showLinkView(m_internet);
}

void CCDMainWindowController::hideInternet(QObject*)
{
    if (!isShowingInternet())
        return;
    // The scroll view lets go of the view first, and only then does the view get its new parent.
    // Leaving it out when it is not showing keeps a repeated call from moving it about.
    m_scrollView->hideLinkView();
    // Kept by the window while out.
    m_internet->setParent(window()->centralWidget());
    m_internet->hide();
}

void CCDMainWindowController::updateInternet()
{
    m_internet->updateInternet();
}

QString CCDMainWindowController::rulerUnitsForPreference()
{
    return CCRulerView::unitNameForMeasurementUnits(
        CCDMainPropertiesController::properties().measurementUnits());
}

void CCDMainWindowController::setUpRulers()
{
    // The rulers are switched on before they are fetched, since the lines below use the returned
    // views without a check. The context menu goes to the horizontal ruler alone.
    m_scrollView->setHasHorizontalRuler(true);
    m_scrollView->setHasVerticalRuler(true);
    CCRulerView* ruler = m_scrollView->horizontalRulerView();
    // A unit the rulers do not know leaves the ruler's own.
    ruler->setMeasurementUnits(rulerUnitsForPreference());
    ruler->setContextMenu(m_rulerContextMenu.get());
    m_scrollView->verticalRulerView()->setMeasurementUnits(rulerUnitsForPreference());
    const sw::Defaults& defaults = sw::Defaults::standard();
    // With no stored choice the rulers show. A stored false makes both halves false and hides
    // them; testing boolForKey alone could not tell "never set" from "switched off".
    m_scrollView->setRulersVisible(!defaults.contains(kRulersVisibleKey) ||
                                   defaults.boolForKey(kRulersVisibleKey));
}

// An empty result means there is no canvas or no inner view to ask, which differs from mode 0, a
// value the canvas itself may report.
std::optional<int> CCDMainWindowController::canvasToolMode() const
{
    const CCDDocView* docView = canvas();
    if (!docView || !docView->ftView())
        return std::nullopt;
    return docView->ftView()->mToolMode;
}

void CCDMainWindowController::endEditText()
{
    if (CCDDocView* docView = canvas())
        docView->endEditText();
}

void CCDMainWindowController::invalidateObject(const CFTComponent* component)
{
    if (CCDDocView* docView = canvas())
        docView->invalidateObject(component);
}

// The panel is made at the first search and then kept. It has to outlive the sheet, because
// searchSheetDidEnd reads the typed words from it, and it must not be replaced while the sheet is
// open.
void CCDMainWindowController::searchInternet(QObject*)
{
    if (!m_searchInternet)
        m_searchInternet = std::make_unique<sw::CCDSearchInternetPanelController>();
    m_searchInternet->beginSheet(window(), [this](int code) { searchSheetDidEnd(code); });
}

// Carries a confirmed search over to the clip art browser; a code of zero or less counts as
// cancelled and changes nothing. The design tab and its "clipart" view are selected first, so the
// browser whose field is filled below is the one on show.
void CCDMainWindowController::searchSheetDidEnd(int returnCode)
{
    if (returnCode <= 0 || !m_searchInternet)
        return;
    designCollection(this);
    m_ui->_catalogTabView->selectDesignSubViewWithIdentifier(QStringLiteral("clipart"));
    const QString words = m_searchInternet->searchString();
    if (m_docView)
        m_docView->setFocus();
    sw::CCPictBrowserView* browser = m_ui->_catalogTabView->pictBrowser();
    sw::CCSearchField* field = browser ? browser->searchField() : nullptr;
    if (!field)
        return;
    // The action goes out last, when the words, their length and the internet choice are all in
    // place; sent sooner, it would search with the field's earlier state.
    field->setText(words);
    field->searchCell()->setLength(int(words.size()));
    field->searchCell()->internetItem()->trigger();
    field->sendAction();
}

void CCDMainWindowController::setUpRulerContextMenu()
{
    // Made without a parent, so this member alone keeps the menu alive. The ruler only receives
    // the bare pointer, and replacing the menu later would mean handing it over again.
    m_rulerContextMenu.reset(CCRulerView::makeTabStopMenu(nullptr));
}

CCDZoomPopUp* CCDMainWindowController::zoomPopUp() const
{
    return m_scrollView->zoomPopUp();
}

// The factor is what one unit becomes in the canvas's conversion: if 1.0 converts to 1.5, the
// title is made for 1.5. Only the title is set here, so nothing is sent back to the canvas and no
// loop arises with its viewTransformChanged signal.
void CCDMainWindowController::zoomChanged()
{
    if (const CCDDocView* docView = canvas())
        zoomPopUp()->setTitle(CCDZoomPopUp::titleForZoomFactor(docView->convertToPoint(1.0)));
}

sw::CCatalogTabView* CCDMainWindowController::catalogTabView() const
{
    return m_ui->_catalogTabView;
}

// Takes over the choices made in an import sheet and feeds them to the matching media pane, as if
// that pane had run the sheet. The variant has to hold a QObject pointer to the sheet; anything
// else, or a sheet without a known source, is ignored before a tab is changed.
void CCDMainWindowController::initImportSources(const QVariant& sources)
{
    auto* sheet = qobject_cast<CCDImportDialogController*>(sources.value<QObject*>());
    if (!sheet)
        return;
    const CCDAssistantImportConroller::Source* source = CCDAssistantImportConroller::sourceOfSheet(*sheet);
    if (!source)
        return;
    selectCatalogTab(source->tab);
    QObject* pane = m_ui->_catalogTabView->importMediaControllerWithType(source->paneType);
    // The two casts are independent: a pane that passes both is prepared by the first and then
    // filled by the second, and a null pane passes neither.
    if (auto* music = qobject_cast<CCDImportMusicController*>(pane))
        music->selectImportPopup();
    if (auto* media = qobject_cast<CCDImportMediaController*>(pane)) {
        // The assistant filled the data holders already: a refill here would
        // undo its column arrangement and leave an undo step in a new document.
        const bool rearrange = sheet->automaticallyRearrangeDataHolders();
        sheet->setAutomaticallyRearrangeDataHolders(false);
        media->directoryImportSheetDidEnd(nullptr, ImportSheetSelectedRows, sheet);
        // The sheet gets its own setting back, since it was turned off for this one call only.
        sheet->setAutomaticallyRearrangeDataHolders(rearrange);
    }
}

sw::DocumentSplitter* CCDMainWindowController::splitView() const
{
    return m_ui->_splitView;
}

QWidget* CCDMainWindowController::sidePanel() const
{
    return m_ui->_viewLeftSplit;
}

QWidget* CCDMainWindowController::editingPane() const
{
    return m_ui->_viewRightSplit;
}

CCDContentView* CCDMainWindowController::contentView() const
{
    return qobject_cast<CCDContentView*>(window()->centralWidget());
}

QWidget* CCDMainWindowController::pagesArea() const
{
    return m_ui->_pagesArea;
}

QWidget* CCDMainWindowController::pageRemoveButton() const
{
    return m_ui->_pageRemove;
}

QWidget* CCDMainWindowController::pagesPopupButton() const
{
    return m_ui->_pagesPopup;
}

CFTCDDocumentController* CCDMainWindowController::documentController() const
{
    return document() ? document()->ftDocumentController() : nullptr;
}

// ---- side panel

void CCDMainWindowController::collapseClipartPanel(QObject*)
{
    sw::Defaults& defaults = sw::Defaults::standard();
    // The flag is turned over first, so the branches below speak of the new state. Say the panel
    // is 260 wide: collapsing stores 260 and sets 0, and the next call reads 260 back. Without a
    // stored width the default is used.
    m_bCollapseClipartPanel = !m_bCollapseClipartPanel;
    defaults.setBool(m_bCollapseClipartPanel, kCollapseKey);
    if (m_bCollapseClipartPanel) {
        // Measured before the panel is set to zero; the other way round, the width stored would be
        // 0.
        defaults.setInteger(m_ui->_splitView->sidePanelWidth(), kWidthKey);
        setClipartPanelWidth(0);
    } else {
        setClipartPanelWidth(defaults.contains(kWidthKey) ? int(defaults.integerForKey(kWidthKey))
                                                          : kDefaultClipartPanelWidth);
    }
    defaults.synchronize();
}

void CCDMainWindowController::setClipartPanelWidth(int width)
{
    m_ui->_splitView->setSidePanelWidth(width);
}

// ---- catalogue tabs

void CCDMainWindowController::selectCatalogTab(const QString& identifier)
{
    m_ui->_catalogTabView->selectTabViewItemWithIdentifier(identifier);
}

QString CCDMainWindowController::selectedCatalogTab() const
{
    return m_ui->_catalogTabView->identifierOfSelectedTab();
}

void CCDMainWindowController::importMusic(QObject*)
{
    selectCatalogTab(QStringLiteral("music"));
}

void CCDMainWindowController::importPhoto(QObject*)
{
    selectCatalogTab(QStringLiteral("photo"));
}

void CCDMainWindowController::importVideo(QObject*)
{
    selectCatalogTab(QStringLiteral("video"));
}

void CCDMainWindowController::importData(QObject*)
{
    selectCatalogTab(QStringLiteral("data"));
}

// Ends the first-launch state the constructor set, and does so before the tab is shown, so the
// custom-folder browser may ask for its folder from here on. Choosing a collection's own command
// below does not clear that flag.
void CCDMainWindowController::designCollection(QObject*)
{
    CAEnvironment::sharedEnvironment().setFirstLaunch(false);
    selectCatalogTab(QStringLiteral("design"));
}

void CCDMainWindowController::clipArtCollection(QObject*)
{
    m_ui->_catalogTabView->selectDesignSubViewWithIdentifier(QStringLiteral("clipart"));
}

void CCDMainWindowController::collagesCollection(QObject*)
{
    m_ui->_catalogTabView->selectDesignSubViewWithIdentifier(QStringLiteral("collages"));
}

void CCDMainWindowController::smartShapesCollection(QObject*)
{
    m_ui->_catalogTabView->selectDesignSubViewWithIdentifier(QStringLiteral("smart shapes"));
}

void CCDMainWindowController::customFolderCollection(QObject*)
{
    m_ui->_catalogTabView->selectDesignSubViewWithIdentifier(QStringLiteral("custom folder"));
}

void CCDMainWindowController::generatorsCollection(QObject*)
{
    m_ui->_catalogTabView->selectDesignSubViewWithIdentifier(QStringLiteral("generators"));
}

// Brings the tab buttons and the page remove button into line with the present state. It is called
// after tool bar validation, on tab changes and in each window update, so it has to stay cheap and
// be harmless to repeat.
void CCDMainWindowController::updateCatalogMatrix()
{
    if (m_catalogMatrix) {
        static const std::pair<const char*, int> cells[] = {
            {"music", 0}, {"photo", 1}, {"video", 2}, {"data", 3}, {"design", -1}};
        const QString tab = selectedCatalogTab();
        // Empty means the tab has no button, and then all cells are deselected. It cannot be
        // replaced by -1, which is the tag of the "design" cell. For example, with cell 0 checked
        // and "photo" showing, the tag is 1, differs from 0, and cell 1 is selected.
        std::optional<int> tag;
        for (const auto& [identifier, cellTag] : cells)
            if (tab == QLatin1String(identifier))
                tag = cellTag;
        // Runs in every update pass: the buttons are touched only when the tab changed.
        const bool anyChecked = m_catalogMatrix->buttons()->checkedId() >= 0;
        if (!tag && anyChecked)
            m_catalogMatrix->deselectAllCells();
        else if (tag && (!anyChecked || m_catalogMatrix->selectedTag() != *tag))
            m_catalogMatrix->selectCellWithTag(*tag);
    }
    // Stands outside the check above, so it also works before the catalogue buttons exist. With a
    // single design element left the button is off, so the last one cannot be removed with it.
    m_ui->_pageRemove->setEnabled(document() && document()->designElementsCount() > 1);
}

void CCDMainWindowController::orderFrontColorPanel(QObject* sender)
{
    // The tool bar's button only brings the panel forward: open under another window, it
    // closed, and the click meant for it landed on the canvas. The menu item switches it.
    const bool button = sender && m_toolbar && sender->parent() == m_toolbar;
    // The order of the tests matters: shared() is asked about visibility only once exists() has
    // confirmed that there is a panel.
    if (!button && sw::ColorPanel::exists() && sw::ColorPanel::shared().isVisible()) {
        sw::ColorPanel::shared().close();
    } else {
        sw::ToolWindows::keepAbove(&sw::ColorPanel::shared(), window());
        sw::ColorPanel::shared().orderFront();
    }
}

// The panels belong to the application object, so under a document owner of another class this and
// showProperties do nothing.
void CCDMainWindowController::orderFrontFontPanel(QObject* sender)
{
    if (CCDMainController* app = application())
        app->togglePanel(app->fontPanel(), sender);
}

void CCDMainWindowController::showProperties(QObject*)
{
    if (CCDMainController* app = application())
        app->togglePanel(app->propertiesPanel(), window());
}

void CCDMainWindowController::inspectorTabChange(QObject* sender)
{
    // The tab is chosen before the panel appears, so it opens on the right one. showProperties
    // toggles, hence the test for visibility: a panel already open is left alone and just changes
    // its tab.
    sw::CCDPropertiesController::sharedPropertiesController().propertiesTabChange(sender);
    CCDMainController* app = application();
    if (app && !app->propertiesPanel().visible())
        showProperties(this);
}

// ---- layers

void CCDMainWindowController::editBackground(QObject*)
{
    CCDDocView* docView = canvas();
    if (!docView)
        return;
    docView->setEditBackgroundMode(!docView->editBackgroundMode());
    // The mode is read back from the canvas, not worked out from the value sent, so the switch
    // shows what the canvas really took on.
    m_scrollView->layerSwitch()->setEditBackground(docView->editBackgroundMode());
}

void CCDMainWindowController::editBackButton(QObject* sender)
{
    // The link view is put away first, so the user sees the canvas that the command then acts on.
    hideInternet(sender);
    if (m_docView)
        sw::ActionRouter::sendAction(QStringLiteral("editBack:"), m_docView, sender);
}

void CCDMainWindowController::setForeground(bool foreground)
{
    m_scrollView->layerSwitch()->setEditBackground(foreground);
}

// ---- design elements

void CCDMainWindowController::updateCustomDesignList()
{
    CCDDesignElementTypeMenu::updateCustomDesignList(m_ui->_pagesPopup, this);
}

// Shared by addPage and changePage. The canvas is looked up by the interface it implements, not by
// its class, so another kind of canvas can take part. The sender has to be the menu item itself,
// since that item tells which type was picked; a button as sender is ignored.
void CCDMainWindowController::pageCommand(QObject* sender, bool add)
{
    auto* target = dynamic_cast<CCDPageCommandTarget*>(m_docView.data());
    auto* item = qobject_cast<QAction*>(sender);
    if (!target || !item)
        return;
    if (add)
        CCDDesignElementTypeMenu::addPage(item, *target);
    else
        CCDDesignElementTypeMenu::changePage(item, *target);
}

void CCDMainWindowController::addPage(QObject* sender)
{
    pageCommand(sender, true);
}

void CCDMainWindowController::changePage(QObject* sender)
{
    pageCommand(sender, false);
}

// ---- page set-up and undo

void CCDMainWindowController::runPageLayout(QObject*)
{
    CCDDocument* doc = document();
    if (!doc)
        return;
    // A reference into the document, so the assignments after the dialog change its print set-up
    // directly. Cancelling returns before the first of them and leaves the set-up whole.
    sw::PrintInfo& info = doc->printInfo();
    QPrinter printer;
    if (!info.printerName.isEmpty())
        printer.setPrinterName(info.printerName);
    const QPageLayout layout(
        QPageSize(info.paperSize, QPageSize::Point),
        info.orientation == sw::PrintInfo::Orientation::Landscape ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait,
        QMarginsF(info.leftMargin, info.topMargin, info.rightMargin, info.bottomMargin), QPageLayout::Point);
    // Applied after the printer is named, so that the document's paper, orientation and margins
    // are set on the printer the dialog will show.
    printer.setPageLayout(layout);
    QPageSetupDialog dialog(&printer, window());
    if (sw::DialogRunner::runModal(&dialog, QStringLiteral("PageSetup")) != sw::DialogRunner::OKButton)
        return;
    const QPageLayout chosen = printer.pageLayout();
    // The page size is taken without the orientation, which is stored apart, just as the layout
    // above was built. An A4 sheet set to landscape is kept as about 595 by 842 points plus
    // Landscape; storing the turned size as well would turn it twice next time.
    const QSizeF paper = chosen.pageSize().size(QPageSize::Point);
    // A paper the platform cannot name in points keeps the one before.
    if (paper.width() > 0 && paper.height() > 0)
        info.paperSize = paper;
    info.orientation = chosen.orientation() == QPageLayout::Landscape ? sw::PrintInfo::Orientation::Landscape
                                                                      : sw::PrintInfo::Orientation::Portrait;
    // Asked for in points explicitly, because the dialog may leave the layout in another unit,
    // while the print set-up is read back as points.
    const QMarginsF margins = chosen.margins(QPageLayout::Point);
    info.leftMargin = margins.left();
    info.topMargin = margins.top();
    info.rightMargin = margins.right();
    info.bottomMargin = margins.bottom();
    info.printerName = printer.printerName();
}

// Quietly does nothing without a document, without an undo manager or with nothing to undo, so a
// shortcut arriving before the menu is validated does no harm. redo works the same way.
void CCDMainWindowController::undo(QObject*)
{
    if (sw::UndoManager* undo = document() ? document()->undoManager() : nullptr; undo && undo->canUndo())
        undo->undo();
}

void CCDMainWindowController::redo(QObject*)
{
    if (sw::UndoManager* undo = document() ? document()->undoManager() : nullptr; undo && undo->canRedo())
        undo->redo();
}

CCDMainController* CCDMainWindowController::application() const
{
    return qobject_cast<CCDMainController*>(&documentOwner());
}

// The unit is read from the preferences and not passed in, so the new choice has to be stored
// before this is called. A ruler that is switched off is left out.
void CCDMainWindowController::measurementUnitsChanged()
{
    const QString units = rulerUnitsForPreference();
    if (m_scrollView->hasHorizontalRuler())
        m_scrollView->horizontalRulerView()->setMeasurementUnits(units);
    if (m_scrollView->hasVerticalRuler())
        m_scrollView->verticalRulerView()->setMeasurementUnits(units);
    // The inspector shows its values in the new unit.
    if (CCDDocView* docView = canvas())
        docView->selectionChanged();
}

void CCDMainWindowController::windowDidUpdate(QObject* window)
{
    updateCatalogMatrix();
    // The generated-pictures browser shows what the main window's canvas holds, once per pass.
    if (sw::CCDCatalogDesignView* design = m_ui->_catalogTabView->designView())
        design->windowDidUpdate(window);
}

// Decides for each menu item whether it is enabled, and sets its tick or title on the way. The
// window's own commands are tested first, then those passed to the canvas, and whatever is left
// goes to the base class. The early returns keep one item from being judged twice.
bool CCDMainWindowController::validateMenuItem(QAction* item)
{
    const QString selector = sw::ActionRouter::selector(item);
    for (const auto& [action, tab] : kCatalogTabs) {
        if (selector == QLatin1String(action)) {
            sw::ActionRouter::setState(item, selectedCatalogTab() == QLatin1String(tab)
                                                 ? sw::ActionRouter::OnState
                                                 : sw::ActionRouter::OffState);
            return true;
        }
    }
    for (const auto& [action, subView] : kDesignSubViews) {
        if (selector == QLatin1String(action)) {
            // Both conditions are needed, because a collection can stay selected inside the design
            // tab while another tab is in front. With "photo" showing and "clipart" selected
            // behind it, the clip art item has no tick.
            const bool shown =
                selectedCatalogTab() == QLatin1String("design") &&
                m_ui->_catalogTabView->identifierOfSelectedDesignSubView() == QLatin1String(subView);
            sw::ActionRouter::setState(item, shown ? sw::ActionRouter::OnState : sw::ActionRouter::OffState);
            return true;
        }
    }
    if (selector == QLatin1String("inspectorTabChange:")) {
        CCDMainController* app = application();
        // The tick needs an open panel as well as the matching tab: the selected tab index alone
        // says nothing about whether the inspector can be seen.
        const bool shown = app && app->propertiesPanel().visible() &&
                           sw::ActionRouter::tag(item) ==
                               sw::CCDPropertiesController::sharedPropertiesController().selectedTabIndex();
        sw::ActionRouter::setState(item, shown ? sw::ActionRouter::OnState : sw::ActionRouter::OffState);
        return true;
    }
    if (selector == QLatin1String("editBackground:")) {
        const CCDDocView* docView = canvas();
        // The title names what the command will do next, not the present state: while the
        // background is edited it offers the foreground. Without a canvas it offers the
        // background.
        sw::ActionRouter::setTitle(
            item, swTr(docView && docView->editBackgroundMode() ? "EDIT_FOREGROUND" : "EDIT_BACKGROUND"));
        return true;
    }
    if (selector == QLatin1String("undo:") || selector == QLatin1String("redo:")) {
        const bool redo = selector == QLatin1String("redo:");
        const sw::UndoManager* undo = document() ? document()->undoManager() : nullptr;
        const QString name = !undo ? QString() : redo ? undo->redoActionName() : undo->undoActionName();
        const QString title = swTr(redo ? "Redo" : "Undo");
        // A named step is added after a space, so an action name "Move" gives "Undo Move" in
        // English. Without a name, the plain word stands alone, also when there is no document.
        sw::ActionRouter::setTitle(item, name.isEmpty() ? title : title + QLatin1Char(' ') + name);
        return undo && (redo ? undo->canRedo() : undo->canUndo());
    }
    if (isForwarded(selector)) {
        // Without a canvas that answers nothing would happen; with one, it decides.
        if (!m_docView || !sw::ActionRouter::respondsTo(m_docView, selector))
            return false;
        bool enabled = true;
        // The canvas may be any widget, so the method is looked up by its signature at run time.
        // It is found only if it is declared as a slot or marked invokable, with exactly this
        // argument, and it has to return bool. A canvas that has no such method leaves the item
        // enabled.
        if (m_docView->metaObject()->indexOfMethod("validateMenuItem(QAction*)") >= 0)
            QMetaObject::invokeMethod(m_docView, "validateMenuItem", Q_RETURN_ARG(bool, enabled),
                                      Q_ARG(QAction*, item));
        return enabled;
    }
    return sw::WindowController::validateMenuItem(item);
}

bool CCDMainWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // Only listens in: the event goes on to the base class in either case, so activation still
    // reaches the window.
    if (watched == window() && event->type() == QEvent::WindowActivate)
        windowDidBecomeKey();
    return sw::WindowController::eventFilter(watched, event);
}

void CCDMainWindowController::windowDidBecomeKey()
{
    sw::NotificationCenter::defaultCenter().post(QStringLiteral("GeneratorsNeedsValidateData Notification"),
                                                 this);
    m_ui->_catalogTabView->update();
}

// ---- image filters and generated pictures

void CCDMainWindowController::loadFilterMenu()
{
    // Fills the filter menu from the stored list where possible, because asking the plug-in means
    // loading it. If the plug-in is absent or refused, the method leaves without touching the menu
    // or the stored list.
    sw::Defaults& defaults = sw::Defaults::standard();
    if (defaults.boolForKey(QStringLiteral("FTDisableGLIF")))
        return;
    const QVariantMap recent = defaults.dictionaryForKey(kRecentFiltersKey);
    // Only the version is read: the plug-in is loaded when the cache is stale.
    const QString version = CAEnvironment::sharedEnvironment().plugInTWFBundleVersion();
    // The stored list counts only if both entries are present and the version text is exactly that
    // of the installed plug-in. A list stored under "1.4" is thrown over as soon as the plug-in
    // reports "1.5", and is then built anew below.
    if (recent.contains(QStringLiteral("GLIFList")) && recent.contains(QStringLiteral("GLIFVersion")) &&
        recent.value(QStringLiteral("GLIFVersion")).toString() == version) {
        fillGLIFMenuWithFilterList(recent.value(QStringLiteral("GLIFList")).toList());
        return;
    }
    ITintwell* plugIn = CAEnvironment::sharedTWFInstance();
    if (!plugIn || plugIn->TWFMajorPlugInVersion() < 1 || plugIn->TWFMinorPlugInVersion() < 3)
        return;
    plugIn->TWFSetEffectsSet(1);
    // The plug-in groups its filters; the loops flatten the groups into one list in their given
    // order and keep just the identifier and the title, under the names fillGLIFMenuWithFilterList
    // looks for.
    QVariantList list;
    const QVariantList descriptors = plugIn->TWFAllFilterDescriptors();
    for (const QVariant& descriptor : descriptors) {
        const QVariantList filters = descriptor.toMap().value(QStringLiteral("TWFFilterList")).toList();
        for (const QVariant& filter : filters) {
            const QVariantMap entry = filter.toMap();
            list.append(QVariantMap{
                {QStringLiteral("GLIFIdentifier"), entry.value(QStringLiteral("TWFFilterIdentifier"))},
                {QStringLiteral("GLIFTitle"), entry.value(QStringLiteral("TWFFilterName"))}});
        }
    }
    fillGLIFMenuWithFilterList(list);
    // The version is stored along with the list, as it is what lets the next window use the list
    // without loading the plug-in.
    defaults.setObject(
        QVariantMap{{QStringLiteral("GLIFList"), list}, {QStringLiteral("GLIFVersion"), version}},
        kRecentFiltersKey);
}

// Rebuilds the menu from nothing each time. It belongs to the application's main menu while every
// window controller calls this as it opens, so without clearing, a second window would add all the
// filters again.
void CCDMainWindowController::fillGLIFMenuWithFilterList(const QVariantList& list)
{
    CCDMainController* app = application();
    QMenu* menu = app ? app->mainMenu().submenu(212) : nullptr;
    if (!menu)
        return;
    // A copy of the list, since removing actions from the menu while walking its own list would
    // upset the loop.
    const auto old = menu->actions();
    for (QAction* action : old) {
        menu->removeAction(action);
        // Only actions that are children of this menu are deleted; others are merely taken out, as
        // someone else owns them. The deletion waits for the event loop, so an action still being
        // handled is not pulled away.
        if (action->parent() == menu)
            action->deleteLater();
    }
    for (const QVariant& value : list) {
        // A damaged cache entry is left out, not shown as an empty item.
        if (value.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap entry = value.toMap();
        if (!entry.contains(QStringLiteral("GLIFTitle")) || !entry.contains(QStringLiteral("GLIFIdentifier")))
            continue;
        QAction* action =
            sw::ActionRouter::makeAction(entry.value(QStringLiteral("GLIFTitle")).toString(),
                                         QStringLiteral("insertGLIFRandomBackground:"), 0, menu);
        // The item carries the identifier with it. When it is chosen, the selector is forwarded to
        // the canvas with the item as sender, and the canvas can tell from it which filter is
        // meant.
        sw::ActionRouter::setRepresentedObject(action, entry.value(QStringLiteral("GLIFIdentifier")));
        menu->addAction(action);
    }
}

QString CCDMainWindowController::nextGeneratorName(const QStringList& names)
{
    // One past the highest number of all "gen" names, so that no existing picture is overwritten.
    static const QRegularExpression number(QStringLiteral("^gen(\\d+)"));
    // Starting at 0 makes the first name "gen001" in an empty folder. With "gen002", "gen007.pdf"
    // and "photo" the highest is 7 and the result "gen008". Three digits are a minimum, so 999 is
    // followed by "gen1000".
    qint64 highest = 0;
    for (const QString& name : names) {
        const QRegularExpressionMatch match = number.match(name);
        // At most nine digits are read, which keeps the value within range however long the name
        // is; a conversion that overflowed would give 0 and the name would not count.
        if (match.hasMatch())
            highest = std::max(highest, match.captured(1).left(9).toLongLong());
    }
    return QStringLiteral("gen%1").arg(highest + 1, 3, 10, QLatin1Char('0'));
}

void CCDMainWindowController::generatorsBrowserViewGenerateAddButton(QObject*)
{
    const QString folder = CAEnvironment::generatorsPath();
    CCDDocView* docView = canvas();
    if (!docView || folder.isEmpty())
        return;
    // Folders are listed along with files, so a folder named "gen005" also takes up its number.
    // The names are read at each call, which lets pictures added or removed outside the program
    // count too.
    const QString name =
        nextGeneratorName(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot));
    docView->addSelectionToLibrary(folder, name);
}

// Offers a generated picture to the canvas, from the plug-in's dialog if the plug-in's version
// allows it, otherwise from a pattern drawn here. Both work in the same frame of 400 by 400.
void CCDMainWindowController::generatorsBrowserViewGenerateButton(QObject*)
{
    CCDDocView* docView = canvas();
    if (!docView)
        return;
    const QRectF frame(0, 0, 400, 400);
    ITintwell* plugIn = CAEnvironment::sharedTWFInstance();
    if (plugIn && plugIn->TWFMajorPlugInVersion() > 1 && plugIn->TWFMinorPlugInVersion() > 1) {
        // A cancelled dialog ends the command. So does an empty output image further down: once
        // the plug-in has been asked, the built-in pattern does not step in.
        if (!plugIn->GLIFShowDialog(QImage(), frame))
            return;
        const QImage output = plugIn->TWFOutputImage();
        if (!output.isNull())
            docView->replaceGeneratorImage(sw::Image::fromBitmap(output));
        return;
    }
    // bounded(3) gives 0, 1 or 2, so one of three variants is drawn by chance at each click.
    CCRenderingView pattern(frame, int(QRandomGenerator::global()->bounded(3)));
    const QByteArray pdf = pattern.PDFData();
    // Empty data or data that makes no image gives a null pointer, and the canvas keeps what it
    // has.
    if (std::shared_ptr<sw::Image> image = pdf.isEmpty() ? nullptr : sw::Image::fromData(pdf))
        docView->replaceGeneratorImage(image);
}

// ---- forwarded to the canvas

namespace {

// Delete Design Element among them: the page strip, the side panel or the menu bar may hold the focus.
const char* const kForwarded[] = {"changeDesignElement:",
                                  "rearrangeDataHolders:",
                                  "replaceText:",
                                  "replaceImage:",
                                  "replaceCollageByAction:",
                                  "insertImage:",
                                  "insertRandomBackground:",
                                  "replaceImageiPhoto:",
                                  "insertGLIFRandomBackground:",
                                  "createCircleText:",
                                  "insertSmartField:",
                                  "createTextExt:",
                                  "paste:",
                                  "pasteAsPlainText:",
                                  "cut:",
                                  "copy:",
                                  "duplicate:",
                                  "selectAll:",
                                  "delete:",
                                  "replaceBasicShape:",
                                  "replaceBasicShapeWithMenu:",
                                  "customPaperDialog:",
                                  "zoomIn:",
                                  "zoomOut:",
                                  "setZoom100:",
                                  "zoomFit:",
                                  "showRuler:",
                                  "showMargins:",
                                  "setDrawObjectBorders:",
                                  "showGuidesAndMarginsAndObjectBorders:",
                                  "circleTextMode:",
                                  "circleMode:",
                                  "textExtMode:",
                                  "textExtNextMode:",
                                  "textExtPrevMode:",
                                  "separatorMode:",
                                  "rotationMode:",
                                  "smartFieldMode:",
                                  "selectMode:",
                                  "fieldMode:",
                                  "setZoom:",
                                  "deleteDesignElement:"};

} // namespace

// The set is built from kForwarded at the first call and then kept, since menu validation asks for
// many items in turn. The list governs validation only. A new forwarded command needs an entry
// there as well as a method below that sends the same selector; without the entry, its menu item
// is judged by the base class.
bool CCDMainWindowController::isForwarded(const QString& selector)
{
    static const QSet<QString> selectors = [] {
        QSet<QString> set;
        for (const char* name : kForwarded)
            set.insert(QString::fromLatin1(name));
        return set;
    }();
    return selectors.contains(selector);
}

// Sends the selector straight to the canvas, whichever view has the focus, and keeps the original
// sender so the canvas can read the tag or the attached object of the item. Without a canvas the
// command is dropped.
void CCDMainWindowController::forward(const char* selector, QObject* sender)
{
    if (m_docView)
        sw::ActionRouter::sendAction(QString::fromLatin1(selector), m_docView, sender);
}

// clang-format off
void CCDMainWindowController::changeDesignElement(QObject* sender) { forward("changeDesignElement:", sender); }
void CCDMainWindowController::rearrangeDataHolders(QObject* sender) { forward("rearrangeDataHolders:", sender); }
void CCDMainWindowController::replaceText(QObject* sender) { forward("replaceText:", sender); }
void CCDMainWindowController::replaceImage(QObject* sender) { forward("replaceImage:", sender); }
void CCDMainWindowController::replaceCollageByAction(QObject* sender) { forward("replaceCollageByAction:", sender); }
void CCDMainWindowController::insertImage(QObject* sender) { forward("insertImage:", sender); }
void CCDMainWindowController::insertRandomBackground(QObject* sender) { forward("insertRandomBackground:", sender); }
void CCDMainWindowController::replaceImageiPhoto(QObject* sender) { forward("replaceImageiPhoto:", sender); }
void CCDMainWindowController::insertGLIFRandomBackground(QObject* sender) { forward("insertGLIFRandomBackground:", sender); }
void CCDMainWindowController::createCircleText(QObject* sender) { forward("createCircleText:", sender); }
void CCDMainWindowController::insertSmartField(QObject* sender) { forward("insertSmartField:", sender); }
void CCDMainWindowController::createTextExt(QObject* sender) { forward("createTextExt:", sender); }
void CCDMainWindowController::paste(QObject* sender) { forward("paste:", sender); }
void CCDMainWindowController::pasteAsPlainText(QObject* sender) { forward("pasteAsPlainText:", sender); }
void CCDMainWindowController::cut(QObject* sender) { forward("cut:", sender); }
void CCDMainWindowController::copy(QObject* sender) { forward("copy:", sender); }
void CCDMainWindowController::duplicate(QObject* sender) { forward("duplicate:", sender); }
void CCDMainWindowController::selectAll(QObject* sender) { forward("selectAll:", sender); }
// The underscore is there because delete is a C++ keyword; the selector sent on has the plain
// name, the one listed in kForwarded.
void CCDMainWindowController::delete_(QObject* sender) { forward("delete:", sender); }
void CCDMainWindowController::replaceBasicShape(QObject* sender) { forward("replaceBasicShape:", sender); }
void CCDMainWindowController::replaceBasicShapeWithMenu(QObject* sender) { forward("replaceBasicShapeWithMenu:", sender); }
void CCDMainWindowController::customPaperDialog(QObject* sender) { forward("customPaperDialog:", sender); }
void CCDMainWindowController::zoomIn(QObject* sender) { forward("zoomIn:", sender); }
void CCDMainWindowController::zoomOut(QObject* sender) { forward("zoomOut:", sender); }
void CCDMainWindowController::setZoom100(QObject* sender) { forward("setZoom100:", sender); }
void CCDMainWindowController::zoomFit(QObject* sender) { forward("zoomFit:", sender); }
void CCDMainWindowController::showRuler(QObject* sender) { forward("showRuler:", sender); }
void CCDMainWindowController::showMargins(QObject* sender) { forward("showMargins:", sender); }
void CCDMainWindowController::setDrawObjectBorders(QObject* sender) { forward("setDrawObjectBorders:", sender); }
void CCDMainWindowController::showGuidesAndMarginsAndObjectBorders(QObject* sender) { forward("showGuidesAndMarginsAndObjectBorders:", sender); }
void CCDMainWindowController::circleTextMode(QObject* sender) { forward("circleTextMode:", sender); }
void CCDMainWindowController::circleMode(QObject* sender) { forward("circleMode:", sender); }
void CCDMainWindowController::textExtMode(QObject* sender) { forward("textExtMode:", sender); }
void CCDMainWindowController::textExtNextMode(QObject* sender) { forward("textExtNextMode:", sender); }
void CCDMainWindowController::textExtPrevMode(QObject* sender) { forward("textExtPrevMode:", sender); }
void CCDMainWindowController::separatorMode(QObject* sender) { forward("separatorMode:", sender); }
void CCDMainWindowController::rotationMode(QObject* sender) { forward("rotationMode:", sender); }
void CCDMainWindowController::smartFieldMode(QObject* sender) { forward("smartFieldMode:", sender); }
void CCDMainWindowController::selectMode(QObject* sender) { forward("selectMode:", sender); }
void CCDMainWindowController::fieldMode(QObject* sender) { forward("fieldMode:", sender); }
// Serves senders that reach the window controller. bindCanvas sends the same selector to the
// canvas directly, as it already knows that there is one.
void CCDMainWindowController::setZoom(QObject* sender) { forward("setZoom:", sender); }
void CCDMainWindowController::deleteDesignElement(QObject* sender) { forward("deleteDesignElement:", sender); }
// clang-format on
