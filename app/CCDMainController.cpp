#include "app/CCDMainController.h"

#include "app/MainMenu.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CCDMainPropertiesController.h"
#include "platform/AppInfo.h"
#include "platform/Defaults.h"
#include "platform/Workspace.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/DialogRunner.h"
#include "printing/CCDLabelFlashPrinting.h"
#include "printing/CCDLightScribePrinting.h"

#include <QApplication>
#include <QUrl>
#include <QWidget>

CCDMainController::CCDMainController(sw::MainMenu& menu, QObject* parent) : QObject(parent), m_menu(menu)
{
    setObjectName(QStringLiteral("CCDMainController"));
}

CCDMainController::~CCDMainController() = default;

void CCDMainController::applicationDidFinishLaunching()
{
    m_menu.fillShapesMenu(CAEnvironment::basicShapePath());
    m_menu.fillDesignElementsMenu();
    m_menu.finishLaunching();
    if (CAEnvironment::colorPanelVisible())
        sw::ColorPanel::shared().orderFront();
    if (CAEnvironment::fontPanelVisible() && m_fontPanel.show)
        m_fontPanel.show(nullptr);
    if (CAEnvironment::propertiesWindowVisible())
        showPropertiesWindow(nullptr);
    sw::Defaults::standard().setString(QCoreApplication::applicationDirPath(),
                                       QStringLiteral("FTLastRunningPath"));
}

int CCDMainController::applicationShouldTerminate()
{
    CCDLightScribePrinting& lightScribe = CCDLightScribePrinting::sharedLightScribeController();
    if (lightScribe.isProgressLaunching())
        return lightScribe.isLightScribeActivated();
    return CCDLabelFlashPrinting::sharedLableFlashController().isLabelFlashActivated();
}

void CCDMainController::replyToApplicationShouldTerminate(bool quit)
{
    if (!m_waitingToTerminate)
        return;
    m_waitingToTerminate = false;
    if (quit)
        quitNow();
}

void CCDMainController::applicationWillTerminate()
{
    CAEnvironment::setColorPanelVisible(sw::ColorPanel::exists() && sw::ColorPanel::shared().isVisible());
    CAEnvironment::setFontPanelVisible(m_fontPanel.visible());
    CAEnvironment::setPropertiesWindowVisible(m_propertiesPanel.visible());
}

void CCDMainController::showPropertiesWindow(QObject* sender)
{
    if (m_propertiesPanel.visible()) {
        if (m_propertiesPanel.close)
            m_propertiesPanel.close(sender);
    } else if (m_propertiesPanel.show) {
        m_propertiesPanel.show(sender);
    }
}

void CCDMainController::showMainPropertiesWindow(QObject*)
{
    CCDMainPropertiesController::properties().showWindow();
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
    sw::Workspace::openUrl(QUrl(base + sw::AppInfo::bundleVersion() + QLatin1Char(')')));
}

void CCDMainController::orderFrontColorPanel(QObject*)
{
    sw::ColorPanel::shared().orderFront();
}

void CCDMainController::orderFrontFontPanel(QObject* sender)
{
    if (m_fontPanel.show)
        m_fontPanel.show(sender);
}

void CCDMainController::hide(QObject*)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible() && window->windowType() != Qt::Popup)
            window->showMinimized();
    }
}

void CCDMainController::arrangeInFront(QObject*)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible() && window->windowType() != Qt::Popup) {
            if (window->isMinimized())
                window->showNormal();
            window->raise();
        }
    }
}

void CCDMainController::terminate(QObject*)
{
    if (m_waitingToTerminate)
        return;
    sw::DialogRunner::abortModal();
    switch (applicationShouldTerminate()) {
    case TerminateNow:
        quitNow();
        break;
    case TerminateLater:
        m_waitingToTerminate = true;
        break;
    default:
        break;
    }
}

void CCDMainController::quitNow()
{
    applicationWillTerminate();
    sw::Defaults::standard().synchronize();
    quitApplication();
}

void CCDMainController::quitApplication()
{
    QCoreApplication::quit();
}
