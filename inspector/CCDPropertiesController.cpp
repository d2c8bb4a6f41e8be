/*
 * Runs the floating properties window: it builds the pages, follows the main window's canvas and
 * keeps the shown page in step with it. A selection or main window change only sets a flag;
 * windowDidUpdate later clears it and refreshes the visible page, while switching pages fills the
 * new page at once. One index identifies a page in the stack, the height list, the tool bar and
 * kPages, so their orders must agree. Canvas and main window are held weakly, and a destroyed
 * canvas reaches the pages as null.
 */
#include "inspector/CCDPropertiesController.h"

#include "foundation/CCDMainPropertiesController.h"
#include "inspector/CCDDocumentSubView.h"
#include "inspector/CCDGeometrySubView.h"
#include "inspector/CCDGraphicSubView.h"
#include "inspector/CCDImageSubView.h"
#include "inspector/CCDPropertiesSubView.h"
#include "inspector/CCDShadowSubView.h"
#include "inspector/CCDTextSubView.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/SharedObject.h"
#include "platform/ui/WindowFrames.h"
#include "text/CCDFontManager.h"
#include "ui_PropertiesPanel.h"
#include "views/EditingCanvas.h"
#include "views/InterfaceImages.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDebug>
#include <QLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace sw {

namespace {

const QString kFrameName = QStringLiteral("PropertiesPanel");
constexpr int kMinimumPageHeight = 40;

struct PageItem
{
    const char* name;
    const char* image;
};

// Entries follow the order of the Page enum, because the constructor reads them with the same
// index it gives to makePage. The image name also becomes the object name of the tool bar item.
const PageItem kPages[] = {
    {"Design Element", "inspector_design"},
    {"Geometry", "inspector_transform"},
    {"Fill & Shadow", "inspector_graphic"},
    {"Image", "inspector_picture"},
    {"Text", "inspector_txt"},
    {"Alignment", "inspector_alignment"},
};

// Returns a page without a parent; adding it to the stack hands ownership to the window's widget
// tree. An index outside the enum gets the plain base page.
CCDPropertiesSubView* makePage(int index)
{
    switch (index) {
    case CCDPropertiesController::DesignElementPage:
        return new CCDDocumentSubView;
    case CCDPropertiesController::GeometryPage:
        return new CCDGeometrySubView;
    case CCDPropertiesController::GraphicPage:
        return new CCDGraphicSubView;
    case CCDPropertiesController::ImagePage:
        return new CCDImageSubView;
    case CCDPropertiesController::TextPage:
        return new CCDTextSubView;
    case CCDPropertiesController::AlignmentPage:
        return new CCDShadowSubView;
    default:
        return new CCDPropertiesSubView;
    }
}

void logMissedItem(int index)
{
    qWarning().noquote() << QStringLiteral("Properties inspector item '%1' missed").arg(index);
}

} // namespace

// Both callbacks ask exists() first, since sharedPropertiesController() would otherwise build the
// whole window merely because a font size or a preference changed.
void CCDPropertiesController::install()
{
    if (CCDFontManager* fonts = CCDFontManager::shared()) {
        fonts->setFontSizeListener([](double size) {
            if (exists())
                sharedPropertiesController().setFontSizeControls(float(size));
        });
    }
    CCDMainPropertiesController::setValidateDocumentsView([] {
        if (exists())
            sharedPropertiesController().setNeedsUpdate();
        // The controller's own setNeedsUpdate only sets its flag, so the pass that acts on it is
        // requested separately.
        ActionRouter::setNeedsUpdate();
    });
}

CCDPropertiesController& CCDPropertiesController::sharedPropertiesController()
{
    return SharedObject<CCDPropertiesController>::get([] { return new CCDPropertiesController; });
}

bool CCDPropertiesController::exists()
{
    return SharedObject<CCDPropertiesController>::exists();
}

void CCDPropertiesController::reset()
{
    SharedObject<CCDPropertiesController>::reset();
}

// The window starts on page 0: title, checked item and height are set directly, without
// propertiesTabChange. The main window is adopted last, once the pages that will show its canvas
// exist.
CCDPropertiesController::CCDPropertiesController()
    : m_window(std::make_unique<QWidget>(nullptr, Qt::Tool)), m_ui(std::make_unique<Ui::PropertiesPanel>())
{
    m_ui->setupUi(m_window.get());
    ActionRouter::setPanel(m_window.get(), true);
    ActionRouter::setWindowController(m_window.get(), this);

    // Each page fixes the window's size: the stack does not ask for its largest page.
    m_window->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    m_ui->_tabView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    int width = 0;
    for (int index = 0; index < PageCount; ++index) {
        CCDPropertiesSubView* page = makePage(index);
        // The height is recorded once and used for each later switch to the page. A page without a
        // layout hints at -1 and so gets the minimum of 40.
        m_subViewsHeights.push_back(std::max(page->sizeHint().height(), kMinimumPageHeight));
        // The widest page sets one width for the whole window, so changing pages alters only the
        // height.
        width = std::max(width, page->sizeHint().width());
        m_subViewsList.push_back(page);
        m_ui->_tabView->addWidget(page);

        QAction* item =
            m_ui->_toolbar->addAction(InterfaceImages::icon(QString::fromLatin1(kPages[index].image)),
                                      ActionRouter::literalTitle(swTr(kPages[index].name)));
        item->setObjectName(QString::fromLatin1(kPages[index].image));
        item->setToolTip(swTr(kPages[index].name));
        item->setCheckable(true);
        // The page index becomes the item's tag, which propertiesTabChange reads back to choose
        // the page.
        ActionRouter::adopt(item, QStringLiteral("propertiesTabChange:"), index);
        ActionRouter::setTarget(item, this);
    }
    m_toolbarItems = new QActionGroup(this);
    for (QAction* item : m_ui->_toolbar->actions())
        m_toolbarItems->addAction(item);
    m_toolbarItems->setExclusive(true);
    m_toolbarItems->actions().constFirst()->setChecked(true);
    m_window->setWindowTitle(swTr("Design Element"));

    m_window->setFixedWidth(width);
    WindowFrames::setAutosaveName(m_window.get(), kFrameName);
    // A stored frame gives the place; the page gives the size.
    m_window->setFixedSize(width, m_ui->_toolbar->sizeHint().height() + loadedHeight(0));
    // Wider than the stored frame, the panel by the screen's right edge would reach past it.
    WindowFrames::keepOnScreen(m_window.get());

    // The observer is not tied to one canvas, as the inspected one changes with the main window;
    // selectionChanged compares the sender instead.
    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("Change Selection Notification"), nullptr,
        [this](const Notification& notification) { selectionChanged(notification.object); });
    connect(qApp, &QApplication::focusChanged, this, &CCDPropertiesController::followActiveWindow);
    setMainWindow(ActionRouter::mainWindow());
    // setMainWindow leaves m_mainWindow alone, so it is recorded here; otherwise the next focus
    // change would take the same window for a new one.
    m_mainWindow = ActionRouter::mainWindow();
}

CCDPropertiesController::~CCDPropertiesController()
{
    // The registered callback captures this and must not outlive the controller.
    NotificationCenter::defaultCenter().removeObserver(this);
    // Hiding the children while the widget goes moves the focus: the slot must not see a half-destroyed
    // widget.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

CCDPropertiesSubView* CCDPropertiesController::page(int index) const
{
    return index >= 0 && index < int(m_subViewsList.size()) ? m_subViewsList[size_t(index)] : nullptr;
}

int CCDPropertiesController::loadedHeight(int index) const
{
    if (index < 0 || index >= int(m_subViewsHeights.size())) {
        logMissedItem(index);
        return 0;
    }
    return m_subViewsHeights[size_t(index)];
}

void CCDPropertiesController::propertiesTabChange(QObject* sender)
{
    // A sender that is no action gives its tag property; with no sender, or no such property, the
    // tag is 0 and the first page is chosen.
    int tag = 0;
    if (auto* action = qobject_cast<QAction*>(sender))
        tag = ActionRouter::tag(action);
    else if (sender)
        tag = sender->property("tag").toInt();
    selectTabAtIndex(tag);
    // The selected index is read back instead of using the tag, because selectTabAtIndex refuses
    // an index without a page: title and height then follow the page still shown.
    if (CCDPropertiesSubView* shown = page(selectedTabIndex()))
        m_window->setWindowTitle(shown->displayName());
    // The top edge stays: the window grows or shrinks at the bottom by the
    // difference of the pages' heights.
    const QPoint topLeft = m_window->pos();
    m_window->setFixedSize(m_window->width(),
                           m_ui->_toolbar->sizeHint().height() + loadedHeight(selectedTabIndex()));
    m_window->move(topLeft);
    // Grown past the screen's bottom, it moves up: every control of the page stays in reach.
    WindowFrames::keepOnScreen(m_window.get());
}

// Switches the page only; title and window height are the work of propertiesTabChange. Asking for
// the page already shown does nothing, not even a refresh.
void CCDPropertiesController::selectTabAtIndex(int index)
{
    if (index < 0 || index >= m_ui->_tabView->count()) {
        logMissedItem(index);
        return;
    }
    const int old = m_ui->_tabView->currentIndex();
    if (index == old)
        return;
    // A hidden page's wells must not go on taking the colour panel's colour.
    if (CCDPropertiesSubView* leaving = page(old))
        leaving->deactivateColorWells();
    m_ui->_tabView->setCurrentIndex(index);
    didSelectPage(index);
}

void CCDPropertiesController::didSelectPage(int index)
{
    // The page may have missed selection changes while hidden, as update passes refresh only the
    // shown one, so it is filled immediately.
    if (CCDPropertiesSubView* shown = page(index))
        shown->updateWithView(m_inspectingDocView.data());
    if (m_inspectingDocView) {
        const QList<QAction*> items = m_toolbarItems->actions();
        if (index < items.size())
            items[index]->setChecked(true);
    }
}

int CCDPropertiesController::selectedTabIndex() const
{
    return m_ui->_tabView->currentIndex();
}

bool CCDPropertiesController::colorActive() const
{
    const CCDPropertiesSubView* shown = page(selectedTabIndex());
    return m_window->isVisible() && shown && shown->colorActive();
}

void CCDPropertiesController::setFontSizeControls(float size)
{
    for (CCDPropertiesSubView* subView : m_subViewsList)
        subView->setFontSizeControls(size);
}

CFTCDView* CCDPropertiesController::ftView() const
{
    auto* canvas = EditingCanvas::of(m_inspectingDocView.data());
    return canvas ? canvas->ftView() : nullptr;
}

void CCDPropertiesController::setMainWindow(QWidget* window)
{
    QObject* controller = window ? ActionRouter::windowController(window) : nullptr;
    // Only a document window's controller offers a canvas.
    m_inspectingDocView = controller ? controller->property("docView").value<QObject*>() : nullptr;
    markForUpdate();
}

void CCDPropertiesController::markForUpdate()
{
    m_bNeedsUpdate = true;
    // Window updates follow the user's events: a change that came without one (a file opened or
    // reverted after its alert, an undo step from a menu) would wait for the next event.
    ActionRouter::setNeedsUpdate();
}

void CCDPropertiesController::mainWindowChanged(QWidget* window)
{
    // The same window coming back keeps its canvas and causes no refresh.
    if (window != m_mainWindow)
        setMainWindow(window);
    m_mainWindow = window;
}

void CCDPropertiesController::mainWindowResigned()
{
    setMainWindow(nullptr);
    m_mainWindow = nullptr;
}

void CCDPropertiesController::followActiveWindow()
{
    // focusChanged also fires for moves between widgets of one window; comparing main windows
    // filters those out.
    QWidget* main = ActionRouter::mainWindow();
    if (main == m_mainWindow)
        return;
    if (main)
        mainWindowChanged(main);
    else
        mainWindowResigned();
}

void CCDPropertiesController::selectionChanged(const void* sender)
{
    if (m_inspectingDocView && sender == objectIdentity(m_inspectingDocView.data()))
        markForUpdate();
}

void CCDPropertiesController::windowDidUpdate(QObject*)
{
    if (!m_bNeedsUpdate)
        return;
    // Cleared before the refresh, so that a change marked while the page updates survives for the
    // next pass.
    m_bNeedsUpdate = false;
    // A closed canvas is gone from the QPointer: the page is told there is none.
    if (CCDPropertiesSubView* shown = page(selectedTabIndex()))
        shown->updateWithView(m_inspectingDocView.data());
}

} // namespace sw
