#pragma once
// The new-document assistant: a modal window with the design page (a template
// and its category) and the import page. It answers how it was left and, on
// request, the chosen template's design elements; the caller decides what to
// make of them. One process-wide instance, registered with the application
// controller.
#include "app/NewDocumentAssistant.h"

#include <QObject>

#include <functional>
#include <memory>

class CCDAssistantDesignConroller;
class CCDAssistantImportConroller;
class CCDDocument;
class QDialog;
namespace Ui {
class Wizard;
}

class CCDAssistantController : public QObject, public NewDocumentAssistant
{
    Q_OBJECT
public:
    CCDAssistantController();
    ~CCDAssistantController() override;
    static CCDAssistantController& sharedAssistantController();

    // ---- NewDocumentAssistant
    int showDialog() override;
    std::unique_ptr<CFTCDDocumentController> ftDocumentController() override;
    // On the import page, the embedded sheet (a QObject*, the
    // CCDImportDialogController) with its loaded data; else none.
    QVariant mediaController() override;
    QString selectedDocumentPath() const override;
    QString templatePath() const override;
    QString templateError() const override { return m_templateError; }

    // An element id ("12" presets the cover, any other the disc label, a null
    // string nothing) and a category title, either of which may be missing.
    int showDialogWithDesignElement(const QString& elementID, const QString& category) override;
    bool isRunning() const override { return m_isRunning; }
    // Ends the running modal loop with the code.
    void stopModal(int code) override;
    // A document holding every design element of the chosen template; null
    // when none can be read.
    std::unique_ptr<CCDDocument> createWizardDocument();

    // The recent documents offered; the application controller's by default.
    using RecentsSource = std::function<QStringList()>;
    void setRecentsSource(RecentsSource source) { m_recents = std::move(source); }

    // ---- actions
    void open();
    void newBlank();
    void cancel();
    void next();
    void prev();
    void recentsPopUp(int index);
    // The page strip of the design page, through the responder chain.
    Q_INVOKABLE void changeDesignElement(QObject* sender);
    // The window-update pass: button states and the recents list.
    Q_INVOKABLE void windowDidUpdate(QObject* window);

    QDialog* window() const { return m_window.get(); }
    CCDAssistantDesignConroller* designController() const { return m_designController; }
    CCDAssistantImportConroller* importController() const { return m_importController; }
    bool isImportPage() const;

private:
    bool loadInterface();
    void fillRecentsMenu();
    // The embedded sheet updates its own controls.
    void passUpdateToSheet(QObject* window);
    void showPage(int page);

    std::unique_ptr<QDialog> m_window;
    std::unique_ptr<Ui::Wizard> m_ui;
    CCDAssistantDesignConroller* m_designController = nullptr;
    CCDAssistantImportConroller* m_importController = nullptr;
    RecentsSource m_recents;
    bool m_isRunning = false;
    QString m_templateError;
    bool m_isFilled = false;
    bool m_nextFinishes = false;
};
