/*
 * Runs the application's documents from launch to quit: it opens them, gives them windows and
 * menus, keeps the tool panels above the window in use and asks before ending. The base controller
 * keeps the documents; m_windowControllers maps each to the window controllers owned here, filled
 * by adoptDocument and emptied by documentGone. A design list from the assistant reaches a new
 * document through a file-level pointer set only while that document is made. Quitting goes from
 * terminate through reviewDocumentsAndQuit to quitNow, and flags keep a second request out while
 * one is under way.
 */
#include "app/CCDMainController.h"

#include "app/CCDAboutController.h"
#include "app/CCDMainWindowController.h"
#include "app/CCHelpButton.h"
#include "app/MainMenu.h"
#include "app/NewDocumentAssistant.h"
#include "app/WindowController.h"
#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CCDMainPropertiesController.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "kernel/document/PreparedDesign.h"
#include "platform/AppInfo.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/Workspace.h"
#include "platform/text/FontManager.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/ToolWindows.h"
#include "printing/CCDLabelFlashPrinting.h"
#include "printing/CCDLightScribePrinting.h"
#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

namespace {

// The list being handed to the next new document.
std::unique_ptr<CFTCDDocumentController> sFTDocumentController;

// A document's panels and questions belong to its window: while one runs, that
// document is in use (a scripted close waits for it).
QWidget* windowFor(const QObject* document)
{
    QWidget* window = sw::ActionRouter::documentWindow(document);
    // A document that has no window yet borrows the main window.
    return window ? window : sw::ActionRouter::mainWindow();
}

const QString kSaveAsFileKey = QStringLiteral("FTSaveAsFile");

// The two forms a document is written in; the choice is the setting every later save follows.
class DocumentFormatChoice : public QWidget
{
public:
    DocumentFormatChoice()
    {
        setObjectName(QStringLiteral("_saveFormatView"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(swTr("Format:"), this);
        m_formats = new QComboBox(this);
        m_formats->setObjectName(QStringLiteral("_saveFormat"));
        m_formats->addItem(swTr("Sleevewright Document (folder)"));
        m_formats->addItem(swTr("Sleevewright Document (single file)"));
        // Index 1 is the single file, index 0 the folder; store relies on the same order of items.
        m_formats->setCurrentIndex(sw::Defaults::standard().boolForKey(kSaveAsFileKey) ? 1 : 0);
        label->setBuddy(m_formats);
        layout->addWidget(label);
        layout->addWidget(m_formats);
        layout->addStretch(1);
    }
    // Called only after OK, so a cancelled panel leaves the setting as it was.
    void store() const { sw::Defaults::standard().setBool(m_formats->currentIndex() == 1, kSaveAsFileKey); }

private:
    QComboBox* m_formats = nullptr;
};

// Asks where to save. The result is empty when the user cancels or no path comes back; otherwise
// it is the first path.
std::optional<QString> runSavePanel(const sw::SavePanelRequest& request)
{
    sw::FilePanelRequest panel;
    panel.name = QStringLiteral("saveDocument");
    panel.title = !request.title.isEmpty()                         ? request.title
                  : request.operation == sw::SaveOperation::SaveTo ? swTr("Export")
                                                                   : swTr("Save As");
    panel.directory = request.folder;
    panel.fileName = request.name;
    panel.fileTypes = {CCDDocument::kExtension};
    panel.window = windowFor(request.document);
    // An export writes the document's form as it stands; a save may choose the other.
    std::optional<DocumentFormatChoice> formats;
    // The choice lives in this function's frame because it is read after the panel has closed. For
    // an export the optional stays empty, and no setting is written later.
    if (request.operation != sw::SaveOperation::SaveTo)
        panel.accessoryView = &formats.emplace();
    const sw::FilePanelResult result = sw::DialogRunner::runSavePanel(panel);
    if (result.code != sw::DialogRunner::OKButton || result.paths.isEmpty())
        return std::nullopt;
    if (formats)
        formats->store();
    return result.paths.first();
}

// The document controller's question as an alert; the index of the button chosen.
int runAlertPanel(const sw::DocumentAlertRequest& request)
{
    sw::AlertRequest alert;
    alert.name = request.name.isEmpty() ? QStringLiteral("documentAlert") : request.name;
    alert.messageText = request.message;
    alert.informativeText = request.information;
    alert.buttons = request.buttons;
    alert.window = windowFor(request.document);
    // Button codes count up from AlertFirstButtonReturn, so the first button gives 0 and the third
    // 2.
    const int index = sw::DialogRunner::runAlert(alert) - sw::DialogRunner::AlertFirstButtonReturn;
    // A request that lists no buttons still accepts index 0, as if it had one.
    if (index >= 0 && index < std::max(int(request.buttons.size()), 1))
        return index;
    // An alert ended some other way (a quit aborting it) answers as its button that cancels.
    return sw::cancellingButton(request.buttons);
}

// For messages that need no answer: the result of the alert is dropped.
void showAlert(const QString& name, const QString& message, sw::AlertRequest::Style style)
{
    sw::AlertRequest alert;
    alert.name = name;
    alert.messageText = message;
    alert.style = style;
    alert.window = sw::ActionRouter::mainWindow();
    sw::DialogRunner::runAlert(alert);
}

} // namespace

CCDMainController::CCDMainController(sw::MainMenu& menu, QObject* parent)
    : sw::DocumentController(parent), m_menu(menu)
{
    setObjectName(QStringLiteral("CCDMainController"));
    // The base controller asks its questions through these two functions, so it needs no knowledge
    // of the dialogs.
    setSavePanel(&runSavePanel);
    setAlertPanel(&runAlertPanel);
    connect(this, &sw::DocumentController::documentRemoved, this, &CCDMainController::documentGone);
    connect(this, &sw::DocumentController::recentDocumentsChanged, this,
            [this] { m_menu.fillRecentDocumentsMenu(recentDocumentPaths()); });
    // The callback holds this object, which is why the destructor replaces it with an empty one.
    CCDMainPropertiesController::setValidateDocumentsView([this] { validateDocumentsView(nullptr); });
    if (QMenu* windows = m_menu.windowsMenu()) {
        // The list is rebuilt at each opening, as windows come and go; the new items are then
        // validated before they are seen.
        connect(windows, &QMenu::aboutToShow, this, [this, windows] {
            m_menu.fillWindowsMenu(documentWindows(), sw::ActionRouter::mainWindow());
            sw::ActionRouter::validateMenu(windows);
        });
    }
    // The panels follow the document window the user turns to.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        // Focus moving to a panel or out of the application matches no document window and leaves
        // the panels where they are. The test for null matters: a window not yet created has a
        // null handle as well and would match.
        for (const auto& [document, controllers] : m_windowControllers)
            for (const auto& controller : controllers)
                if (focused && controller->window()->windowHandle() == focused)
                    keepPanelsAbove(controller->window());
    });
}

CCDMainController::~CCDMainController()
{
    // Cleared first, so a change of the settings cannot call into an object being destroyed.
    CCDMainPropertiesController::setValidateDocumentsView({});
    // Windows go before their documents.
    for (auto& [document, controllers] : m_windowControllers) {
        // Each controller is told that its document is closing while the map is still whole; only
        // then are they destroyed together.
        for (auto& controller : controllers)
            controller->documentClosed();
    }
    m_windowControllers.clear();
    // A quit ends the loop before it deletes them: they go now, storing their window's state.
    for (const QPointer<sw::WindowController>& closed : m_closedWindowControllers)
        delete closed.data();
}

// ---- document types and windows

void CCDMainController::registerDocumentType(const QString& type, const QStringList& extensions,
                                             Factory factory, WindowFactory windowFactory)
{
    sw::DocumentController::registerDocumentType(type, extensions, std::move(factory));
    // The window factory is filed under the same type name the base uses. Registering a type again
    // replaces its window factory.
    m_windowFactories[type] = std::move(windowFactory);
}

// The pointers are borrowed and stay valid only until the document is removed; a document without
// windows gives an empty list.
std::vector<sw::WindowController*> CCDMainController::windowControllers(const CCDDocument* document) const
{
    std::vector<sw::WindowController*> found;
    const auto entry = m_windowControllers.find(document);
    if (entry != m_windowControllers.end()) {
        for (const auto& controller : entry->second)
            found.push_back(controller.get());
    }
    return found;
}

// Gives a document its window once the base has taken it in. The window is not shown here:
// showWindows does that, so a caller can finish preparing the document first.
void CCDMainController::adoptDocument(CCDDocument* document)
{
    sw::DocumentController::adoptDocument(document);
    auto factory = m_windowFactories.find(document->fileType());
    // A type with no window factory of its own uses the default type's. When that is missing too,
    // the document stays open without a window.
    if (factory == m_windowFactories.end())
        factory = m_windowFactories.find(defaultType());
    if (factory == m_windowFactories.end() || !factory->second)
        return;
    std::unique_ptr<sw::WindowController> controller = factory->second(*document, *this);
    if (!controller)
        return;
    // Every document window shows the one main menu.
    controller->window()->setMenuBar(m_menu.makeMenuBar(controller->window()));
    m_windowControllers[document].push_back(std::move(controller));
}

void CCDMainController::documentGone(CCDDocument* document)
{
    const auto entry = m_windowControllers.find(document);
    if (entry == m_windowControllers.end())
        return;
    // The entry leaves the map before anything is told, so lookups made while the windows close no
    // longer find them.
    std::vector<std::unique_ptr<sw::WindowController>> controllers = std::move(entry->second);
    m_windowControllers.erase(entry);
    // The window may be inside its own close event: it goes on the next turn of the loop.
    std::erase_if(m_closedWindowControllers, [](const auto& closed) { return closed.isNull(); });
    for (auto& controller : controllers) {
        controller->documentClosed();
        // Noted before ownership passes to the event loop: if the loop ends before the deletion
        // runs, the destructor deletes the controller through this pointer.
        m_closedWindowControllers.emplace_back(controller.get());
        controller.release()->deleteLater();
    }
}

QList<QWidget*> CCDMainController::documentWindows() const
{
    QList<QWidget*> windows;
    for (const auto& document : documents()) {
        for (sw::WindowController* controller : windowControllers(document.get()))
            windows.append(controller->window());
    }
    return windows;
}

void CCDMainController::showWindows(const CCDDocument* document)
{
    for (sw::WindowController* controller : windowControllers(document))
        controller->showWindow();
    // Panels left open in the last session wait for a visible document window to sit above;
    // restorePanels clears the flag, so this happens once per launch.
    if (m_panelsPending && documentWindowInUse())
        restorePanels();
}

// The document window panels should follow: the main window if it is a visible document window,
// otherwise the first visible one found, and null when there is none.
QWidget* CCDMainController::documentWindowInUse() const
{
    QWidget* main = sw::ActionRouter::mainWindow();
    QWidget* first = nullptr;
    for (const auto& [document, controllers] : m_windowControllers)
        for (const auto& controller : controllers) {
            QWidget* window = controller->window();
            if (!window->isVisible())
                continue;
            if (window == main)
                return window;
            first = first ? first : window;
        }
    return first;
}

void CCDMainController::keepPanelsAbove(QWidget* documentWindow)
{
    for (const PanelHandle* panel : {&m_fontPanel, &m_propertiesPanel})
        if (QWidget* window = panel->panelWindow())
            sw::ToolWindows::keepAbove(window, documentWindow);
    // Asked first, so that following a window does not bring a colour panel into being.
    if (sw::ColorPanel::exists())
        sw::ToolWindows::keepAbove(&sw::ColorPanel::shared(), documentWindow);
}

void CCDMainController::showPanel(const PanelHandle& panel, QObject* sender)
{
    if (!panel.show)
        return;
    // Determined once, before showing, because the new panel may change which window is active.
    QWidget* owner = documentWindowInUse();
    // An existing panel is attached before it appears. One that is only made by its first showing
    // has no window yet and is attached afterwards.
    if (QWidget* window = panel.panelWindow())
        sw::ToolWindows::keepAbove(window, owner);
    panel.show(sender);
    // Made by its first showing.
    if (QWidget* window = panel.panelWindow(); window && sw::ToolWindows::owner(window) != owner)
        sw::ToolWindows::keepAbove(window, owner);
}

void CCDMainController::restorePanels()
{
    // Cleared before any panel is shown, so a nested call to showWindows does not restore them
    // twice.
    m_panelsPending = false;
    if (CAEnvironment::colorPanelVisible()) {
        sw::ToolWindows::keepAbove(&sw::ColorPanel::shared(), documentWindowInUse());
        sw::ColorPanel::shared().orderFront();
    }
    if (CAEnvironment::fontPanelVisible())
        showPanel(m_fontPanel, nullptr);
    if (CAEnvironment::propertiesWindowVisible())
        showPanel(m_propertiesPanel, nullptr);
}

// ---- documents

CFTCDDocumentController* CCDMainController::isReadyFTDocumentController()
{
    // Only a look: the list stays here until takeReadyFTDocumentController moves it out, after
    // which this returns null.
    return sFTDocumentController.get();
}

std::unique_ptr<CFTCDDocumentController> CCDMainController::takeReadyFTDocumentController()
{
    return std::move(sFTDocumentController);
}

CCDDocument* CCDMainController::plainUntitledDocument(const QString& type, bool display)
{
    CCDDocument* document = sw::DocumentController::openUntitledDocumentOfType(type);
    if (document && display)
        showWindows(document);
    return document;
}

// Turns the assistant's result into a shown document. The order counts: the list is checked,
// handed over while the document is made, then import sources and paper size are set, and the
// windows come last. It returns null when the template is unusable or the document cannot be made.
CCDDocument* CCDMainController::documentFromAssistant(const QString& type)
{
    std::unique_ptr<CFTCDDocumentController> list = m_assistant->ftDocumentController();
    // A list without design elements counts as none: a document never starts without pages.
    if (!PreparedDesign::isUsable(list.get())) {
        // Said where it is seen: from the menu nothing else would follow the Finish.
        const QString name = QFileInfo(m_assistant->templatePath()).completeBaseName();
        const QString why = m_assistant->templateError();
        // The assistant's own reason is preferred; the general sentence with the template's name
        // is used only when it gives none.
        showAlert(
            QStringLiteral("templateWithoutDesign"),
            !why.isEmpty()
                ? why
                : swTr("The template \u201c%1\u201d holds no design element: no document was made from it.")
                      .arg(name.isEmpty() ? swTr("Untitled") : name),
            sw::AlertRequest::Warning);
        return nullptr;
    }
    // Read now, because the list is moved away on the next step and may belong to the document
    // afterwards.
    const std::optional<QSizeF> paper = PreparedDesign::paperSize(*list);
    // Creating the document has no parameter for a list, so it is left here for the new document
    // to take.
    sFTDocumentController = std::move(list);
    CCDDocument* document = sw::DocumentController::openUntitledDocumentOfType(type);
    // Drops a list that nobody took; otherwise the next plain document could pick up this
    // template's design.
    sFTDocumentController.reset();
    if (!document)
        return nullptr;
    // Sent before the windows are shown; without import data from the assistant nothing is
    // emitted.
    const QVariant media = m_assistant->mediaController();
    if (media.isValid())
        emit document->initImportSources(media);
    // Made by the assistant, not yet saved: closing it asks.
    document->undoManager()->noteChangeWithoutUndo();
    if (paper)
        document->setPrintInfoPaperSize(*paper);
    showWindows(document);
    return document;
}

CCDDocument* CCDMainController::firstDocument() const
{
    return documents().empty() ? nullptr : documents().front().get();
}

// The first request after launch may show the assistant, if there is one and the setting asks for
// it; later requests go straight to an empty document. A document from the assistant, or one
// opened through it, is shown even when display is false.
CCDDocument* CCDMainController::openUntitledDocumentOfType(const QString& type, bool display)
{
    if (m_launched)
        return plainUntitledDocument(type, display);
    // Set before the dialog runs, so a request for a document made during it does not start a
    // second assistant.
    m_launched = true;
    if (!m_assistant || !CCDMainPropertiesController::properties().assistantStart())
        return plainUntitledDocument(type, display);
    CCDDocument* document = nullptr;
    switch (m_assistant->showDialog()) {
    case NewDocumentAssistant::Finish:
        document = documentFromAssistant(type);
        break;
    case NewDocumentAssistant::Open:
        openDocument(nullptr);
        // The open panel may have brought in several documents or none; the first in the
        // controller's list stands for them.
        document = firstDocument();
        break;
    case NewDocumentAssistant::Recent:
        openDocumentWithContentsOfFile(m_assistant->selectedDocumentPath(), true);
        document = firstDocument();
        break;
    default:
        break;
    }
    // Blank, a cancelled assistant, a failed open and an unusable template all end here, so the
    // launch still leads to an empty document.
    return document ? document : plainUntitledDocument(type, display);
}

// Opens a document and reports a failure itself, so callers need only test for null. A warning
// about content left out comes after the window is shown.
CCDDocument* CCDMainController::openDocumentWithContentsOfFile(const QString& path, bool display)
{
    QString error;
    CCDDocument* document = sw::DocumentController::openDocumentWithContentsOfFile(path, &error);
    if (!document) {
        showAlert(
            QStringLiteral("openFailed"),
            error.isEmpty()
                ? QStringLiteral("The document “%1” could not be opened.").arg(QFileInfo(path).fileName())
                : error,
            sw::AlertRequest::Critical);
        return nullptr;
    }
    if (display)
        showWindows(document);
    // Opened with something left out: the user hears what.
    if (!document->readWarning().isEmpty())
        showAlert(QStringLiteral("openWarning"), document->readWarning(), sw::AlertRequest::Warning);
    return document;
}

// Tells whether every file opened. With three paths of which one is refused, it returns false and
// adds no empty document, as two are open. An empty list returns true and opens an untitled one.
bool CCDMainController::openFiles(const QStringList& paths)
{
    bool opened = false;
    bool every = true;
    for (const QString& path : paths) {
        const bool one = openDocumentWithContentsOfFile(path, true);
        opened = opened || one;
        every = every && one;
    }
    // Something to work in, also when every file was refused.
    if (!opened)
        openUntitledDocumentOfType(defaultType(), true);
    return every;
}

void CCDMainController::terminateAfterLastWindowClosed()
{
    // Queued: the window finishes closing before the quit asks about the other documents.
    // By then another window may have come up in its place (the assistant hands over to the
    // document it made), and the application stays.
    connect(
        qApp, &QGuiApplication::lastWindowClosed, this,
        [this] {
            // The count is taken when the queued call runs, not when the last window closed.
            if (!hasWindowKeepingApplication())
                terminate(nullptr);
        },
        Qt::QueuedConnection);
}

bool CCDMainController::hasWindowKeepingApplication()
{
    // The windows the platform counts for its last-window notice.
    const auto windows = QApplication::topLevelWidgets();
    // A window with a parent, a hidden one or one without WA_QuitOnClose does not keep the
    // application running.
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* window) {
        return window->isVisible() && !window->parentWidget() && window->testAttribute(Qt::WA_QuitOnClose);
    });
}

// ---- document commands

void CCDMainController::newDocument(QObject*)
{
    openUntitledDocumentOfType(defaultType(), true);
}

void CCDMainController::openDocument(QObject*)
{
    sw::FilePanelRequest request;
    request.name = QStringLiteral("openDocument");
    request.title = QStringLiteral("Open");
    request.fileTypes = {CCDDocument::kExtension};
    request.allowsMultipleSelection = true;
    const QStringList recent = recentDocumentPaths();
    // The panel starts in the folder of the first recent document; with no recent ones the
    // directory is left unset.
    if (!recent.isEmpty())
        request.directory = QFileInfo(recent.first()).absolutePath();
    request.window = sw::ActionRouter::mainWindow();
    const sw::FilePanelResult result = sw::DialogRunner::runOpenPanel(request);
    if (result.code != sw::DialogRunner::OKButton)
        return;
    // Files are opened one by one, so one that fails shows its alert and the rest still open.
    for (const QString& path : result.paths)
        openDocumentWithContentsOfFile(path, true);
}

void CCDMainController::openRecentDocument(QObject* sender)
{
    const auto* item = qobject_cast<QAction*>(sender);
    // The full path travels in the item's represented object, since the title need not be a path.
    // Another kind of sender gives an empty path and is ignored.
    const QString path = item ? sw::ActionRouter::representedObject(item).toString() : QString();
    if (!path.isEmpty())
        openDocumentWithContentsOfFile(path, true);
}

void CCDMainController::clearRecentDocuments(QObject*)
{
    sw::DocumentController::clearRecentDocuments();
}

void CCDMainController::runWizard(QObject*)
{
    if (!m_assistant)
        return;
    // The assistant has run: a new document asked for afterwards does not show it again.
    m_launched = true;
    answerAssistant(m_assistant->showDialog());
}

// Used when the assistant was asked for by command. Unlike at launch, cancelling opens nothing,
// and an empty document is made only for Blank.
void CCDMainController::answerAssistant(int result)
{
    switch (result) {
    case NewDocumentAssistant::Finish:
        if (!documentFromAssistant(defaultType()))
            SW_LOG() << "Document is not created";
        break;
    case NewDocumentAssistant::Open:
        openDocument(nullptr);
        break;
    case NewDocumentAssistant::Blank:
        if (!openBlankDocument())
            SW_LOG() << "Document is not created";
        break;
    case NewDocumentAssistant::Recent:
        openDocumentWithContentsOfFile(m_assistant->selectedDocumentPath(), true);
        break;
    default:
        break;
    }
}

void CCDMainController::openAssistantWithParameters(const QVariantMap& parameters)
{
    if (!m_assistant)
        return;
    // The assistant cannot be started inside its own run. It is ended with Finish, and the request
    // returns from the event loop with its own copy of the parameters once the present call has
    // unwound.
    if (m_assistant->isRunning()) {
        m_assistant->stopModal(NewDocumentAssistant::Finish);
        QTimer::singleShot(0, this, [this, parameters] { openAssistantWithParameters(parameters); });
        return;
    }
    m_launched = true;
    const QString elementID = parameters.isEmpty()
                                  ? QStringLiteral("")
                                  : parameters.value(QStringLiteral("designElementID")).toString();
    answerAssistant(m_assistant->showDialogWithDesignElement(
        elementID, parameters.value(QStringLiteral("catName")).toString()));
}

CCDDocument* CCDMainController::openBlankDocument()
{
    return plainUntitledDocument(defaultType(), true);
}

// Tells the open windows that the measurement units changed. Windows of another controller class
// are passed over by the cast.
void CCDMainController::validateDocumentsView(QObject*)
{
    for (const auto& document : documents()) {
        for (sw::WindowController* controller : windowControllers(document.get())) {
            if (auto* window = qobject_cast<CCDMainWindowController*>(controller))
                window->measurementUnitsChanged();
        }
    }
}

// Decides whether a menu item is enabled, and for font traits also its tick. Selectors not named
// here stay enabled.
bool CCDMainController::validateMenuItem(QAction* item)
{
    const QString selector = sw::ActionRouter::selector(item);
    if (selector == QLatin1String("clearRecentDocuments:"))
        return !recentDocumentPaths().isEmpty();
    if (selector == QLatin1String("runWizard:"))
        return m_assistant != nullptr;
    if (selector == QLatin1String("addFontTrait:")) {
        // Something must take the font change: a canvas, an edited text, the Text page.
        const bool enabled = sw::ActionRouter::targetForAction(QStringLiteral("changeFont:")) != nullptr;
        const sw::FontManager& fonts = sw::FontManager::sharedFontManager();
        // The tick needs one valid font with all the traits in the item's tag. A selection of
        // mixed fonts shows none, though the item stays usable.
        const bool on = enabled && !fonts.isMultiple() && fonts.selectedFont().isValid() &&
                        sw::FontManager::hasTraits(fonts.selectedFont(), sw::ActionRouter::tag(item));
        sw::ActionRouter::setState(item, on ? sw::ActionRouter::OnState : sw::ActionRouter::OffState);
        return enabled;
    }
    return true;
}

// Fills the menus that depend on files and settings, then deals with the panels. Documents may
// already be open by now, in which case the panels return at once.
void CCDMainController::applicationDidFinishLaunching()
{
    m_menu.fillRecentDocumentsMenu(recentDocumentPaths());
    m_menu.fillShapesMenu(CAEnvironment::basicShapePath());
    m_menu.fillDesignElementsMenu();
    m_menu.finishLaunching();
    // Not over the assistant or an empty screen: with the first document window.
    m_panelsPending = true;
    if (documentWindowInUse())
        restorePanels();
    sw::Defaults::standard().setString(QCoreApplication::applicationDirPath(),
                                       QStringLiteral("FTLastRunningPath"));
}

// Gives one of the codes that terminate switches on. While LightScribe's progress is launching its
// answer counts; otherwise Labelflash is asked.
int CCDMainController::applicationShouldTerminate()
{
    CCDLightScribePrinting& lightScribe = CCDLightScribePrinting::sharedLightScribeController();
    if (lightScribe.isProgressLaunching())
        return lightScribe.isLightScribeActivated();
    return CCDLabelFlashPrinting::sharedLableFlashController().isLabelFlashActivated();
}

void CCDMainController::replyToApplicationShouldTerminate(bool quit)
{
    // An answer nobody waits for, such as a second one, is ignored.
    if (!m_waitingToTerminate)
        return;
    // Cleared before going on, so after a refusal or a cancelled question the user can ask to quit
    // again.
    m_waitingToTerminate = false;
    if (quit)
        reviewDocumentsAndQuit();
    else
        emit terminationDecided(false);
}

// Stores which panels are open, the values restorePanels reads at the next launch. It must run
// while the panels still exist.
void CCDMainController::applicationWillTerminate()
{
    CAEnvironment::setColorPanelVisible(sw::ColorPanel::exists() && sw::ColorPanel::shared().isVisible());
    CAEnvironment::setFontPanelVisible(m_fontPanel.visible());
    CAEnvironment::setPropertiesWindowVisible(m_propertiesPanel.visible());
}

void CCDMainController::showPropertiesWindow(QObject* sender)
{
    togglePanel(m_propertiesPanel, sender);
}

void CCDMainController::togglePanel(const PanelHandle& panel, QObject* sender)
{
    // A panel kept above another window may be out of sight: it comes over this one instead.
    const QWidget* window = panel.panelWindow();
    // A panel without a window has no owner to compare, so its visible state alone decides between
    // closing and showing.
    const bool inSight = !window || sw::ToolWindows::owner(window) == documentWindowInUse();
    if (panel.visible() && inSight) {
        if (panel.close)
            panel.close(sender);
    } else {
        showPanel(panel, sender);
    }
}

void CCDMainController::showMainPropertiesWindow(QObject*)
{
    CCDMainPropertiesController::properties().showWindow();
}

void CCDMainController::aboutWindow(QObject*)
{
    CCDAboutController about;
    about.showPanel();
}

void CCDMainController::showHelp(QObject*)
{
    GoToMyHelpAnchor(QString());
}

void CCDMainController::checkForUpdates(QObject*)
{
    CAEnvironment::checkUpdates();
}

void CCDMainController::manufacturerHomePage(QObject*)
{
    CAEnvironment::gotoHomePage();
}

void CCDMainController::gotoUsefulResources(QObject*)
{
    CAEnvironment::gotoUsefulResources();
}

void CCDMainController::gotoFacetforge(QObject*)
{
    CAEnvironment::gotoFacetforge();
}

void CCDMainController::buyPaper(QObject*) {}

void CCDMainController::sendFeedBack(QObject*)
{
    const QString base = sw::AppInfo::value(QStringLiteral("FTFeedbackMailURL")).toString();
    // The version and a closing bracket are appended, so the stored address has to end inside an
    // open one.
    sw::Workspace::openUrl(QUrl(base + sw::AppInfo::bundleVersion() + QLatin1Char(')')));
}

void CCDMainController::orderFrontColorPanel(QObject*)
{
    // Attached to the window in use before it comes forward, so that it does not appear above a
    // different document.
    sw::ToolWindows::keepAbove(&sw::ColorPanel::shared(), documentWindowInUse());
    sw::ColorPanel::shared().orderFront();
}

void CCDMainController::orderFrontFontPanel(QObject* sender)
{
    showPanel(m_fontPanel, sender);
}

void CCDMainController::addFontTrait(QObject* sender)
{
    auto* item = qobject_cast<QAction*>(sender);
    const int traits = item ? sw::ActionRouter::tag(item) : 0;
    // A sender that is no action, or an item tagged 0, names no trait and changes nothing.
    if (traits != 0)
        sw::FontManager::sharedFontManager().addFontTrait(traits);
}

void CCDMainController::hide(QObject*)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        // Open menus and other popups are top-level widgets too, and are left alone.
        if (window->isVisible() && window->windowType() != Qt::Popup)
            window->showMinimized();
    }
}

void CCDMainController::arrangeInFront(QObject*)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        // Qt still counts a minimised window as visible, so those are included and restored before
        // being raised.
        if (window->isVisible() && window->windowType() != Qt::Popup) {
            if (window->isMinimized())
                window->showNormal();
            window->raise();
        }
    }
}

void CCDMainController::makeKeyAndOrderFront(QObject* sender)
{
    const auto* item = qobject_cast<QAction*>(sender);
    const QObject* wanted = item ? sw::ActionRouter::representedObject(item).value<QObject*>() : nullptr;
    // Compared before it is used: the item may outlive its window.
    const QList<QWidget*> windows = documentWindows();
    // The stored pointer is only compared by address with the windows now open; a stale one
    // matches none and is never followed. The window used afterwards comes from the current list.
    const auto found = std::find(windows.cbegin(), windows.cend(), wanted);
    if (!wanted || found == windows.cend())
        return;
    QWidget* window = *found;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

// Asks the application to end, at once or later. Open dialogs are aborted first, then documents
// still in use are waited for, then the disc printing is asked, and only then come the questions
// about unsaved work.
void CCDMainController::terminate(QObject*)
{
    // Closing the windows of a quit must not start another one.
    if (m_waitingToTerminate || m_terminating || m_terminatingAfterRuns)
        return;
    // The rollback clears the flag on each way out; where the quit has to wait, one of the other
    // two flags takes over the guarding.
    const QScopedValueRollback<bool> terminating(m_terminating, true);
    sw::DialogRunner::abortModal();
    // A quit arriving inside a run (a session's TERM under the export panel) would free the
    // document and its window while the run's caller, and the panel on its stack, still use
    // them: the quit goes on once those callers have returned.
    if (!sw::DialogRunner::documentsInUse().isEmpty()) {
        m_terminatingAfterRuns = true;
        // The guarded pointer covers a controller destroyed before the last run ends.
        sw::DialogRunner::whenRunEnds([controller = QPointer<CCDMainController>(this)] {
            if (!controller)
                return;
            // Must be cleared before the new attempt, which would otherwise return at its first
            // test.
            controller->m_terminatingAfterRuns = false;
            controller->terminate(nullptr);
        });
        return;
    }
    switch (applicationShouldTerminate()) {
    case TerminateNow:
        reviewDocumentsAndQuit();
        break;
    case TerminateLater:
        // The quit stops here until replyToApplicationShouldTerminate brings the answer.
        m_waitingToTerminate = true;
        break;
    default:
        emit terminationDecided(false);
        break;
    }
}

void CCDMainController::reviewDocumentsAndQuit()
{
    // Set again because the path through replyToApplicationShouldTerminate arrives with the flag
    // cleared; coming from terminate, the rollback restores true and the outer one ends it.
    const QScopedValueRollback<bool> terminating(m_terminating, true);
    // Cancelling one of the questions keeps the application and the remaining documents.
    if (reviewUnsavedDocumentsForQuit())
        quitNow();
    else
        emit terminationDecided(false);
}

// The panel states are written first, so that synchronize stores them with the other settings
// before the application ends.
void CCDMainController::quitNow()
{
    applicationWillTerminate();
    sw::Defaults::standard().synchronize();
    // Told while the application still runs: whoever asked hears it before the end.
    emit terminationDecided(true);
    quitApplication();
}

void CCDMainController::quitApplication()
{
    QCoreApplication::quit();
}
