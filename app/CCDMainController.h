#pragma once
// The application's document controller and the controller at the end of every
// responder chain. It makes each document's windows, opens documents (by panel,
// path, recent list or command line), decides what the first untitled document
// after launch is (the new-document assistant when the preferences ask for it),
// hands a list the assistant prepared to the next new document, finishes
// launching (the generated menus, the panels open at the last quit, the running
// path), decides whether the application may quit (a disc being printed, edited
// documents), remembers the open panels when it quits, and answers the
// application's own menu commands.
#include "app/PanelHandle.h"
#include "document/DocumentController.h"

#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CCDDocument;
class CFTCDDocumentController;
class NewDocumentAssistant;
class QAction;

namespace sw {
class MainMenu;
class WindowController;
} // namespace sw

class CCDMainController : public sw::DocumentController
{
    Q_OBJECT
public:
    // Terminate replies.
    enum TerminateReply { TerminateCancel = 0, TerminateNow = 1, TerminateLater = 2 };
    // Makes a document's window controller.
    using WindowFactory = std::function<std::unique_ptr<sw::WindowController>(CCDDocument& document,
                                                                              sw::DocumentController& owner)>;

    explicit CCDMainController(sw::MainMenu& menu, QObject* parent = nullptr);
    ~CCDMainController() override;

    sw::MainMenu& mainMenu() const { return m_menu; }
    void setFontPanel(PanelHandle panel) { m_fontPanel = std::move(panel); }
    void setPropertiesPanel(PanelHandle panel) { m_propertiesPanel = std::move(panel); }
    const PanelHandle& fontPanel() const { return m_fontPanel; }
    const PanelHandle& propertiesPanel() const { return m_propertiesPanel; }
    // Closes the panel the user sees over the document window in use; shows it there otherwise.
    void togglePanel(const PanelHandle& panel, QObject* sender);
    // Not owned; null: none (a plain untitled document instead).
    void setAssistant(NewDocumentAssistant* assistant) { m_assistant = assistant; }

    // ---- document types and their windows
    using sw::DocumentController::registerDocumentType;
    void registerDocumentType(const QString& type, const QStringList& extensions, Factory factory,
                              WindowFactory windowFactory);
    std::vector<sw::WindowController*> windowControllers(const CCDDocument* document) const;

    // ---- documents
    // The list the assistant prepared for the document being made, or null.
    static CFTCDDocumentController* isReadyFTDocumentController();
    // Hands that list over (the new document's constructor takes it).
    static std::unique_ptr<CFTCDDocumentController> takeReadyFTDocumentController();
    // Set by the first request for an untitled document (or the assistant from the menu).
    bool bLaunched() const { return m_launched; }
    // The first request after launch may run the assistant; null only when no
    // document of the type can be made.
    CCDDocument* openUntitledDocumentOfType(const QString& type, bool display);
    // An open document comes to the front; a file that cannot be opened gives
    // an alert naming it and null.
    CCDDocument* openDocumentWithContentsOfFile(const QString& path, bool display);
    // The paths given on the command line; an untitled document when none of them opens.
    // Whether every one opened.
    bool openFiles(const QStringList& paths);
    // The scripted assistant: a showing preset with "catName" and
    // "designElementID" (none: the disc label). A running showing is ended with
    // Finish first and answers its own caller; this one opens once it has returned.
    void openAssistantWithParameters(const QVariantMap& parameters);
    // A plain untitled document, shown and not marked as changed.
    CCDDocument* openBlankDocument();
    // Closing the last window quits the way the Quit command does.
    void terminateAfterLastWindowClosed();

    // ---- application delegate
    void applicationDidFinishLaunching();
    // A running LightScribe print answers, else the LabelFlash controller.
    virtual int applicationShouldTerminate();
    // The answer to an earlier TerminateLater.
    void replyToApplicationShouldTerminate(bool quit);
    void applicationWillTerminate();
    // True between TerminateLater and its reply.
    bool isWaitingToTerminate() const { return m_waitingToTerminate; }

    // ---- document commands
    Q_INVOKABLE void newDocument(QObject* sender);
    Q_INVOKABLE void openDocument(QObject* sender);
    // The sender's represented object is the path.
    Q_INVOKABLE void openRecentDocument(QObject* sender);
    Q_INVOKABLE void clearRecentDocuments(QObject* sender);
    Q_INVOKABLE void runWizard(QObject* sender);
    // Every document window's ruler takes the measurement unit of the preferences.
    Q_INVOKABLE void validateDocumentsView(QObject* sender);
    Q_INVOKABLE bool validateMenuItem(QAction* item);

    // ---- menu commands
    Q_INVOKABLE void showPropertiesWindow(QObject* sender);
    Q_INVOKABLE void showMainPropertiesWindow(QObject* sender);
    Q_INVOKABLE void checkForUpdates(QObject* sender);
    Q_INVOKABLE void aboutWindow(QObject* sender);
    // The help book's contents page.
    Q_INVOKABLE void showHelp(QObject* sender);
    Q_INVOKABLE void manufacturerHomePage(QObject* sender);
    Q_INVOKABLE void gotoUsefulResources(QObject* sender);
    Q_INVOKABLE void gotoFacetforge(QObject* sender);
    Q_INVOKABLE void buyPaper(QObject* sender);
    Q_INVOKABLE void sendFeedBack(QObject* sender);
    Q_INVOKABLE void orderFrontColorPanel(QObject* sender);
    Q_INVOKABLE void orderFrontFontPanel(QObject* sender);
    // Bold and Italic (the item's tag is the trait mask) through the shared font manager;
    // the items are ticked while the selected font has the trait.
    Q_INVOKABLE void addFontTrait(QObject* sender);
    // Hide: every window minimised.
    Q_INVOKABLE void hide(QObject* sender);
    Q_INVOKABLE void arrangeInFront(QObject* sender);
    // A Window menu item: its window (the represented object) comes to the front and takes the keys.
    Q_INVOKABLE void makeKeyAndOrderFront(QObject* sender);
    // Quit: running modal dialogs and sheets are cancelled first; once the
    // callers waiting in those over a document have returned, the quit is
    // asked for and edited documents are reviewed before the application ends.
    Q_INVOKABLE void terminate(QObject* sender);

signals:
    // A quit asked for was decided: true just before the application ends, false when it was
    // refused or the user cancelled one of its questions.
    void terminationDecided(bool quits);

protected:
    void adoptDocument(CCDDocument* document) override;
    // Ends the main loop.
    virtual void quitApplication();

private:
    CCDDocument* plainUntitledDocument(const QString& type, bool display);
    // The assistant's finished design as a new, edited document; null without a usable list.
    CCDDocument* documentFromAssistant(const QString& type);
    // Makes or opens what the assistant's answer asks for.
    void answerAssistant(int result);
    CCDDocument* firstDocument() const;
    void showWindows(const CCDDocument* document);
    // Every document's windows, in the order the documents were opened.
    QList<QWidget*> documentWindows() const;
    // The shown document window the user works in (the main one, else the first shown).
    QWidget* documentWindowInUse() const;
    // The floating panels become tool windows of the document window.
    void keepPanelsAbove(QWidget* documentWindow);
    // Shows the panel above the document window in use.
    void showPanel(const PanelHandle& panel, QObject* sender);
    // Shows the panels that were open at the last quit.
    void restorePanels();
    void documentGone(CCDDocument* document);
    void reviewDocumentsAndQuit();
    void quitNow();
    static bool hasWindowKeepingApplication();

    sw::MainMenu& m_menu;
    PanelHandle m_fontPanel;
    PanelHandle m_propertiesPanel;
    NewDocumentAssistant* m_assistant = nullptr;
    std::map<QString, WindowFactory> m_windowFactories;
    std::map<const CCDDocument*, std::vector<std::unique_ptr<sw::WindowController>>> m_windowControllers;
    // Closed windows waiting for the event loop to delete them.
    std::vector<QPointer<sw::WindowController>> m_closedWindowControllers;
    bool m_launched = false;
    // Panels open at the last quit wait for the first document window.
    bool m_panelsPending = false;
    bool m_waitingToTerminate = false;
    bool m_terminating = false;
    // Between a quit's aborting the runs and their callers' return.
    bool m_terminatingAfterRuns = false;
};
