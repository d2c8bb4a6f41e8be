#pragma once
// An application controller for tests: it records quits instead of ending the
// process, answers the quit question as told, and opens Sleevewright documents
// in their real windows; a new-document assistant that records its showings;
// plus saved document files to open.
#include "app/CCDMainController.h"
#include "app/CCDMainWindowController.h"
#include "app/MainMenu.h"
#include "app/NewDocumentAssistant.h"
#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"
#include "platform/ui/ActionRouter.h"

#include <QDir>
#include <QMainWindow>
#include <QString>
#include <QTest>

#include <functional>

namespace apptest {

class Controller : public CCDMainController
{
public:
    // onMake runs as each document is made (inside the factory).
    explicit Controller(sw::MainMenu& menu, std::function<void()> onMake = {})
        : CCDMainController(menu), m_onMake(std::move(onMake))
    {
        sw::ActionRouter::setApplicationController(this);
        registerDocumentType(
            CCDDocument::kDocumentType, {CCDDocument::kExtension},
            [this] {
                if (m_onMake)
                    m_onMake();
                return std::make_unique<CCDDocument>();
            },
            [](CCDDocument& document,
               sw::DocumentController& owner) -> std::unique_ptr<sw::WindowController> {
                return std::make_unique<CCDMainWindowController>(document, owner);
            });
    }
    ~Controller() override
    {
        if (sw::ActionRouter::applicationController() == this)
            sw::ActionRouter::setApplicationController(nullptr);
    }
    int applicationShouldTerminate() override
    {
        ++asked;
        return reply;
    }
    void quitApplication() override { ++quits; }

    CCDMainWindowController* windowOf(const CCDDocument* document) const
    {
        const auto controllers = windowControllers(document);
        return controllers.empty() ? nullptr : qobject_cast<CCDMainWindowController*>(controllers.front());
    }

    int reply = TerminateNow;
    int asked = 0;
    int quits = 0;

private:
    std::function<void()> m_onMake;
};

// Answers each showing with `result` at once, recording its preset (a null
// element id as "<none>"); its finished design is two disc labels.
class StandInAssistant : public NewDocumentAssistant
{
public:
    int showDialog() override { return showDialogWithDesignElement(QString(), QString()); }
    int showDialogWithDesignElement(const QString& id, const QString& category) override
    {
        shown << QStringList{id.isNull() ? QStringLiteral("<none>") : id, category};
        if (onShow)
            onShow();
        return result;
    }
    bool isRunning() const override { return running; }
    void stopModal(int code) override
    {
        stopped << code;
        running = false;
    }
    std::unique_ptr<CFTCDDocumentController> ftDocumentController() override
    {
        if (!withList)
            return nullptr;
        auto list = std::make_unique<CFTCDDocumentController>();
        for (int i = 0; i < 2; ++i) {
            auto* element = new CFTCDDocument;
            element->setDocumentType(kDocumentDiscLabel);
            list->AddDocument(element);
        }
        list->m_currentIndex = 0;
        return list;
    }
    QVariant mediaController() override { return {}; }
    QString selectedDocumentPath() const override { return recent; }

    int result = Cancel;
    bool withList = true;
    bool running = false;
    QString recent;
    QList<QStringList> shown;
    QList<int> stopped;
    std::function<void()> onShow; // as each showing starts
};

// A fresh main menu and application controller per test, the windows' stored
// state (the keys given) removed first; shown document windows on request.
class WindowTestEnvironment
{
public:
    void start(std::initializer_list<const char*> keys)
    {
        sw::Defaults::resetShared();
        for (const char* key : keys)
            sw::Defaults::standard().removeObjectForKey(QLatin1String(key));
        menu = new sw::MainMenu;
        controller = new Controller(*menu);
    }
    void stop()
    {
        delete controller;
        delete menu;
        controller = nullptr;
        menu = nullptr;
        CAEnvironment::resetRoots();
    }
    // A shown window of a new document with the given number of design elements.
    CCDMainWindowController* openWindow(int designs = 1)
    {
        CCDDocument* document = controller->openUntitledDocumentOfType(CCDDocument::kDocumentType, true);
        for (int i = 1; i < designs; ++i)
            document->addDesignElement(std::make_unique<CFTCDDocument>());
        CCDMainWindowController* window = controller->windowOf(document);
        return QTest::qWaitForWindowExposed(window->window()) ? window : nullptr;
    }

    sw::MainMenu* menu = nullptr;
    Controller* controller = nullptr;
};

// A document saved in the folder under the name; with extra design elements when asked.
inline QString savedDocument(const QString& folder, const QString& name, int extraElements = 0)
{
    CCDDocument document;
    for (int i = 0; i < extraElements; ++i) {
        auto element = std::make_unique<CFTCDDocument>();
        const auto format = CCDDesignElementFormat::designElementFormat(3, QString());
        CCDDocument::setDesignElementFormat(format.get(), element.get(), QString());
        element->setDocumentType(kDocumentDiscLabel);
        document.addDesignElement(std::move(element));
    }
    const QString path = QDir(folder).filePath(name + QStringLiteral(".slvdoc"));
    return document.writeToPath(path) ? path : QString();
}

} // namespace apptest
