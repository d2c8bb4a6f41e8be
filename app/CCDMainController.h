#pragma once
// The application controller at the end of every responder chain: it finishes
// launching (the generated menus, the panels open at the last quit, the
// running path), decides whether the application may quit while a disc is
// being printed, remembers the open panels when it quits, and answers the
// application's own menu commands.
#include "app/PanelHandle.h"

#include <QObject>

namespace sw {
class MainMenu;
}

class CCDMainController : public QObject
{
    Q_OBJECT
public:
    // Terminate replies.
    enum TerminateReply { TerminateCancel = 0, TerminateNow = 1, TerminateLater = 2 };

    explicit CCDMainController(sw::MainMenu& menu, QObject* parent = nullptr);
    ~CCDMainController() override;

    sw::MainMenu& mainMenu() const { return m_menu; }
    void setFontPanel(PanelHandle panel) { m_fontPanel = std::move(panel); }
    void setPropertiesPanel(PanelHandle panel) { m_propertiesPanel = std::move(panel); }

    // ---- application delegate
    void applicationDidFinishLaunching();
    // A running LightScribe print answers, else the LabelFlash controller.
    virtual int applicationShouldTerminate();
    // The answer to an earlier TerminateLater.
    void replyToApplicationShouldTerminate(bool quit);
    void applicationWillTerminate();
    // True between TerminateLater and its reply.
    bool isWaitingToTerminate() const { return m_waitingToTerminate; }

    // ---- menu commands
    Q_INVOKABLE void showPropertiesWindow(QObject* sender);
    Q_INVOKABLE void showMainPropertiesWindow(QObject* sender);
    Q_INVOKABLE void checkForUpdates(QObject* sender);
    Q_INVOKABLE void manufacturerHomePage(QObject* sender);
    Q_INVOKABLE void gotoUsefulResources(QObject* sender);
    Q_INVOKABLE void gotoFacetforge(QObject* sender);
    Q_INVOKABLE void buyPaper(QObject* sender);
    Q_INVOKABLE void sendFeedBack(QObject* sender);
    Q_INVOKABLE void orderFrontColorPanel(QObject* sender);
    Q_INVOKABLE void orderFrontFontPanel(QObject* sender);
    // Hide: every window minimised.
    Q_INVOKABLE void hide(QObject* sender);
    Q_INVOKABLE void arrangeInFront(QObject* sender);
    // Quit: a running modal dialog is cancelled first, then the quit is asked for.
    Q_INVOKABLE void terminate(QObject* sender);

protected:
    // Ends the main loop.
    virtual void quitApplication();

private:
    void quitNow();

    sw::MainMenu& m_menu;
    PanelHandle m_fontPanel;
    PanelHandle m_propertiesPanel;
    bool m_waitingToTerminate = false;
};
