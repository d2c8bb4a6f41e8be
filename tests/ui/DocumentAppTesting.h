#pragma once
// An application controller for tests: it records quits instead of ending the
// process, answers the quit question as told, and opens Sleevewright documents
// in their real windows; plus saved document files to open.
#include "app/CCDMainController.h"
#include "app/CCDMainWindowController.h"
#include "app/MainMenu.h"
#include "document/CCDDocument.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/ui/ActionRouter.h"

#include <QDir>
#include <QString>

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
