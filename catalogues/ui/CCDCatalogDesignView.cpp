/*
 * Holds five picture browsers as pages of one stack, with a wrapping row of buttons to choose
 * between them. The position in identifiers() ties these together: it is a page's index in the
 * stack and its button's id. Selecting a page makes its browser if needed, shows the page, checks
 * the button and then asks the generators or collages browser to validate its data. Separately,
 * focus changes are followed to the current main window and its canvas; a new window or a changed
 * selection sets m_needsUpdate, and the next windowDidUpdate hands the canvas on through
 * updateGenerators.
 */
#include "catalogues/ui/CCDCatalogDesignView.h"

#include "catalogues/ui/CCDCollagesBrowserView.h"
#include "catalogues/ui/CCGeneratorsBrowserView.h"
#include "catalogues/ui/CCPictBrowserView.h"
#include "catalogues/ui/CCustomFolderBrowserView.h"
#include "catalogues/ui/CShapeBrowserView.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/ui/ActionRouter.h"
#include "ui_CatalogDesignView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace sw {

namespace {

const QString kGenerators = QStringLiteral("generators");
const QString kShapes = QStringLiteral("smart shapes");
const QString kCustomFolder = QStringLiteral("custom folder");
const QString kCollages = QStringLiteral("collages");
// Dynamic property with a button's full title, kept because the visible text may be a shortened
// form of it.
const char* const kTitle = "swTitle";

// The page must already have a layout; as parent, it also owns the browser.
template <class Browser> Browser* addBrowser(QWidget* page)
{
    auto* browser = new Browser(page);
    page->layout()->addWidget(browser);
    return browser;
}

} // namespace

// The order is fixed by the form's pages and buttons: "generators" is at 3, so it belongs to
// pageButton3 and to page 3 of the stack. A new name needs its title, button and page at the same
// position.
const QStringList& CCDCatalogDesignView::identifiers()
{
    static const QStringList names{QStringLiteral("clipart"), kShapes, kCustomFolder, kGenerators, kCollages};
    return names;
}

CCDCatalogDesignView::CCDCatalogDesignView(QWidget* parent)
    : CCDMinSizeView(parent), m_ui(std::make_unique<Ui::CatalogDesignView>()),
      m_buttons(new QButtonGroup(this))
{
    m_ui->setupUi(this);
    // The clip art browser is the only one made at once; the others wait for preparePage.
    m_pictBrowser = new CCPictBrowserView(m_ui->clipartPage);
    m_ui->clipartPage->layout()->addWidget(m_pictBrowser);

    const QStringList titles{swTr("Clipart"), swTr("Smart Shapes"), swTr("Custom Folder"), swTr("Pictorium"),
                             swTr("Collages")};
    const QList<QToolButton*> buttons{m_ui->pageButton0, m_ui->pageButton1, m_ui->pageButton2,
                                      m_ui->pageButton3, m_ui->pageButton4};
    for (int tag = 0; tag < buttons.size(); ++tag) {
        buttons[tag]->setToolTip(titles[tag]);
        buttons[tag]->setText(titles[tag]);
        buttons[tag]->setProperty(kTitle, titles[tag]);
        // The buttons share the pane's width; a title too long for its share is shortened.
        buttons[tag]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The small control size of a pane's switches.
        QFont small = buttons[tag]->font();
        // A font set in pixels reports a point size of -1, so its pixel size is scaled instead,
        // never below 1.
        if (small.pointSizeF() > 0)
            small.setPointSizeF(small.pointSizeF() * 0.85);
        else
            small.setPixelSize(std::max(1, int(small.pixelSize() * 0.85)));
        buttons[tag]->setFont(small);
        buttons[tag]->installEventFilter(this);
        m_buttons->addButton(buttons[tag], tag);
        // Taken out of the form's own layout, since arrangeButtons places the buttons in the grid.
        m_ui->pageButtons->removeWidget(buttons[tag]);
    }
    // The buttons wrap onto more rows when the pane is too narrow for their titles.
    m_buttonGrid = new QGridLayout;
    m_buttonGrid->setSpacing(0);
    m_ui->pageButtons->addLayout(m_buttonGrid);
    // Has to follow the loop, because the column count is measured from the titles and the reduced
    // fonts.
    arrangeButtons(width());
    m_buttons->setExclusive(true);

    // Observes this notification from every sender; selectionChanged then picks out the followed
    // canvas.
    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("Change Selection Notification"), nullptr,
        [this](const Notification& notification) { selectionChanged(notification.object); });
    connect(qApp, &QApplication::focusChanged, this, &CCDCatalogDesignView::followActiveWindow);
    // setMainWindow sets only the canvas and the update flag, so its callers record m_mainWindow
    // themselves.
    setMainWindow(ActionRouter::mainWindow());
    m_mainWindow = ActionRouter::mainWindow();
}

CCDCatalogDesignView::~CCDCatalogDesignView()
{
    // The observer's lambda holds this pane's pointer and must not be called after the pane is
    // gone.
    NotificationCenter::defaultCenter().removeObserver(this);
    // Hiding the children while the widget goes moves the focus: the slot must not see a half-destroyed
    // widget.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void CCDCatalogDesignView::arrangeButtons(int width)
{
    const auto buttons = m_buttons->buttons();
    // Starting at 1 keeps the division below from dividing by zero.
    int widest = 1;
    for (const QAbstractButton* button : buttons) {
        // Measured from the full title, as a shortened text would make the buttons seem to need
        // less room.
        const QString title = button->property(kTitle).toString();
        widest = std::max(widest, button->fontMetrics().horizontalAdvance(title) +
                                      button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button));
    }
    // With a widest title of 80 and a width of 250 there are 3 columns: buttons 0 to 2 fill the
    // first row, 3 and 4 the second. A very narrow pane still gets one column.
    const int columns = std::clamp(width / widest, 1, int(buttons.size()));
    // The count starts at 0, so the first call always lays the buttons out; later ones do so only
    // when the count changes.
    if (columns == m_buttonColumns)
        return;
    m_buttonColumns = columns;
    for (int index = 0; index < buttons.size(); ++index) {
        m_buttonGrid->removeWidget(buttons[index]);
        m_buttonGrid->addWidget(buttons[index], index / columns, index % columns);
    }
    // Columns no longer used go back to stretch 0, or they would keep a share of the width while
    // empty.
    for (int column = 0; column < buttons.size(); ++column)
        m_buttonGrid->setColumnStretch(column, column < columns ? 1 : 0);
}

void CCDCatalogDesignView::resizeEvent(QResizeEvent* event)
{
    arrangeButtons(event->size().width());
    CCDMinSizeView::resizeEvent(event);
}

bool CCDCatalogDesignView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // The cast holds because the filter is installed on the page buttons alone.
        auto* button = static_cast<QAbstractButton*>(watched);
        const int room =
            button->width() - button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        button->setText(button->fontMetrics().elidedText(button->property(kTitle).toString(), Qt::ElideRight,
                                                         std::max(room, 0)));
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* CCDCatalogDesignView::page(const QString& identifier) const
{
    const int index = int(identifiers().indexOf(identifier));
    return index >= 0 ? m_ui->pageTabView->widget(index) : nullptr;
}

void CCDCatalogDesignView::selectDesignViewWithIdentifier(const QString& identifier)
{
    const int index = int(identifiers().indexOf(identifier));
    if (index < 0)
        return;
    // The browser has to exist before its page is shown and before the validate notifications
    // below, which it could not otherwise receive.
    preparePage(identifier);
    m_ui->pageTabView->setCurrentIndex(index);
    // setChecked does not emit idClicked, so the selection does not come back through the
    // controller.
    if (QAbstractButton* button = m_buttons->button(index))
        button->setChecked(true);
    if (identifier == kGenerators)
        NotificationCenter::defaultCenter().post(QStringLiteral("GeneratorsNeedsValidateData Notification"),
                                                 this);
    else if (identifier == kCollages)
        NotificationCenter::defaultCenter().post(QStringLiteral("CollagesNeedsValidateData Notification"),
                                                 this);
    // The canvas is known only as a QObject, so the method is looked up by name and a canvas
    // without it is passed over.
    if (m_canvas && m_canvas->metaObject()->indexOfMethod("selectionChanged()") >= 0)
        QMetaObject::invokeMethod(m_canvas, "selectionChanged");
}

void CCDCatalogDesignView::preparePage(const QString& identifier)
{
    QWidget* target = page(identifier);
    // A browser pointer that is still null marks a page not yet prepared; later visits keep the
    // browser and its state.
    if (identifier == kShapes && !m_shapeBrowser) {
        m_shapeBrowser = addBrowser<CShapeBrowserView>(target);
    } else if (identifier == kCustomFolder && !m_customFolderBrowser) {
        m_customFolderBrowser = addBrowser<CCustomFolderBrowserView>(target);
        m_customFolderBrowser->loadPictures();
    } else if (identifier == kGenerators && !m_generatorsBrowser) {
        m_generatorsBrowser = addBrowser<CCGeneratorsBrowserView>(target);
        m_generatorsBrowser->loadPictures(true, false);
        // Connected only once the browser exists; an updateGenerators emitted earlier does not
        // reach it.
        connect(this, &CCDCatalogDesignView::updateGenerators, m_generatorsBrowser,
                &CCGeneratorsBrowserView::updateWithCanvas);
    } else if (identifier == kCollages && !m_collagesBrowser) {
        m_collagesBrowser = addBrowser<CCDCollagesBrowserView>(target);
        m_collagesBrowser->loadPictures(true, false);
    }
}

QString CCDCatalogDesignView::identifierOfSelectedDesignView() const
{
    return identifiers().value(m_ui->pageTabView->currentIndex());
}

void CCDCatalogDesignView::setMainWindow(QWidget* window)
{
    // A null window, or one without a controller, leaves no canvas. The update flag is set even
    // then, so that the generators browser is told to let go of the old one.
    QObject* controller = window ? ActionRouter::windowController(window) : nullptr;
    // Only a document window's controller offers a canvas.
    m_canvas = controller ? controller->property("docView").value<QObject*>() : nullptr;
    m_needsUpdate = true;
}

void CCDCatalogDesignView::mainWindowChanged(QWidget* window)
{
    if (window != m_mainWindow)
        setMainWindow(window);
    m_mainWindow = window;
}

void CCDCatalogDesignView::mainWindowResigned()
{
    setMainWindow(nullptr);
    m_mainWindow = nullptr;
}

void CCDCatalogDesignView::followActiveWindow()
{
    QWidget* main = ActionRouter::mainWindow();
    // Focus also moves between widgets of one window; only a different main window is acted on.
    if (main != m_mainWindow) {
        if (main)
            mainWindowChanged(main);
        else
            mainWindowResigned();
    }
}

void CCDCatalogDesignView::selectionChanged(const void* sender)
{
    if (m_canvas && sender == objectIdentity(m_canvas.data()))
        m_needsUpdate = true;
}

void CCDCatalogDesignView::windowDidUpdate(QObject*)
{
    if (!m_needsUpdate)
        return;
    // Cleared before the signal, so that a change arriving while the slots run is kept for the
    // next update.
    m_needsUpdate = false;
    // With another page in front the browser gets null, and so does not work on a canvas while
    // hidden.
    emit updateGenerators(identifierOfSelectedDesignView() == kGenerators ? m_canvas.data() : nullptr);
}

} // namespace sw
