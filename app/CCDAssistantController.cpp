/*
 * Runs the new-document assistant as a modal dialog with a design page and an import page, and
 * turns the outcome into a document. loadInterface builds the window and the two page controllers
 * once, and later showings use them again. The buttons either change the page or end the run
 * through stopModal, whose code showDialogWithDesignElement returns. windowDidUpdate fits the
 * buttons to the selected template. The choice stays in the controllers after the run:
 * createWizardDocument reads it from there, and the page in front at that moment decides whether
 * imported content is filled in.
 */
#include "app/CCDAssistantController.h"

#include "app/AssistantFill.h"
#include "app/CCDAssistantDesignConroller.h"
#include "app/CCDAssistantImportConroller.h"
#include "document/CCDDocument.h"
#include "document/DocumentController.h"
#include "import/ui/CCDImportDialogController.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Log.h"
#include "platform/Strings.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"
#include "views/InterfaceImages.h"

#include "ui_wizard.h"

#include <QDialog>
#include <QFileIconProvider>
#include <QFileInfo>

namespace {

// Marks the "File..." item under its own role. The recent documents have no value there, which
// reads as 0.
constexpr int kFileItemTag = 100;

// Escape and closing the window both cancel.
class AssistantWindow : public QDialog
{
public:
    explicit AssistantWindow(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    // The base is not called, so the dialog does not close itself: cancel ends the modal run, and
    // showDialogWithDesignElement hides the window afterwards.
    void reject() override { m_cancel(); }

private:
    std::function<void()> m_cancel;
};

} // namespace

CCDAssistantController::CCDAssistantController() = default;

CCDAssistantController::~CCDAssistantController()
{
    // The import page hands the embedded sheet views back before the window takes them along.
    delete m_importController;
}

CCDAssistantController& CCDAssistantController::sharedAssistantController()
{
    // Allocated once and never deleted, so its widgets are not destroyed by static cleanup after
    // the application object has gone.
    static CCDAssistantController* shared = new CCDAssistantController;
    return *shared;
}

bool CCDAssistantController::loadInterface()
{
    // Built at the first showing only; a second setup would connect the buttons twice.
    if (m_window)
        return true;
    m_window = std::make_unique<AssistantWindow>([this] { cancel(); });
    m_ui = std::make_unique<Ui::Wizard>();
    m_ui->setupUi(m_window.get());
    // The pages are changed by showPage, which also sets the step image and the button titles, so
    // the tabs must not be clickable.
    m_ui->tabView->tabBar()->hide();
    // A template without an import page hides the previous button and finishes from the next one: its
    // place stays empty, as a hidden button leaves it, so that Cancel does not move in where Finish was.
    QSizePolicy kept = m_ui->prevButton->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    m_ui->prevButton->setSizePolicy(kept);
    m_ui->previewFrame->setPageControl(m_ui->designElementMatrix);
    m_designController =
        new CCDAssistantDesignConroller(m_ui->categoryPopUp, m_ui->designTable, m_window.get(),
                                        m_ui->previewView, m_ui->designElementMatrix, this);
    m_importController = new CCDAssistantImportConroller(m_ui->containerView, this);
    connect(m_ui->openButton, &QPushButton::clicked, this, [this] { open(); });
    connect(m_ui->newBlankButton, &QPushButton::clicked, this, [this] { newBlank(); });
    connect(m_ui->cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    // For a template without an import this button stands in for the previous one: on the design
    // page prev ends the run with Finish.
    connect(m_ui->nextButton, &QPushButton::clicked, this, [this] { m_nextFinishes ? prev() : next(); });
    connect(m_ui->prevButton, &QPushButton::clicked, this, [this] { prev(); });
    connect(m_ui->recentsPopUpButton, &QComboBox::activated, this,
            [this](int index) { recentsPopUp(index); });
    sw::ActionRouter::setWindowController(m_window.get(), this);
    return true;
}

int CCDAssistantController::showDialog()
{
    const int result = showDialogWithDesignElement(QString(), QString());
    // Makes the next showing fill the recent documents afresh; windowDidUpdate does it while this
    // is false.
    m_isFilled = false;
    return result;
}

int CCDAssistantController::showDialogWithDesignElement(const QString& elementID, const QString& category)
{
    if (!loadInterface()) {
        SW_LOG() << "Failed to load wizard.nib";
        return Cancel;
    }
    showPage(0);
    m_designController->reloadData(true, true);
    // A null ID keeps the design element as it is. An empty but non-null one counts as given and
    // leads to type 3.
    if (!elementID.isNull()) {
        const int type = elementID == QStringLiteral("12") ? 4 : 3;
        // A type that is not found, with a negative index, falls back to the first design element.
        m_designController->setDesignElementWithIndex(
            std::max(0, m_designController->designIndexForDocumentType(type)));
    }
    if (!category.isEmpty())
        m_designController->setCategoryName(category);
    // Called by hand before the window shows, so that the recents menu and the buttons already
    // match the selection.
    windowDidUpdate(m_window.get());
    m_isRunning = true;
    const int result = sw::DialogRunner::runModal(m_window.get(), QStringLiteral("Assistant"));
    m_window->hide();
    m_isRunning = false;
    return result;
}

void CCDAssistantController::stopModal(int code)
{
    // Outside a run there is no modal loop to end, so a late click or cancel does nothing.
    if (m_isRunning)
        sw::DialogRunner::stopModal(m_window.get(), code);
}

bool CCDAssistantController::isImportPage() const
{
    return m_ui && m_ui->tabView->currentWidget() == m_ui->importView;
}

void CCDAssistantController::showPage(int page)
{
    m_ui->tabView->setCurrentIndex(page);
    if (page == 1)
        m_importController->setupImportDialog(m_designController->getTemplateCategory());
    const QString image = page == 0 ? QStringLiteral("wizard_1") : QStringLiteral("wizard_2");
    QLabel* step = m_ui->assistantStepImageView;
    const QSizeF size = sw::InterfaceImages::size(image);
    step->setPixmap(sw::InterfaceImages::icon(image).pixmap(size.toSize(), step->devicePixelRatioF()));
    // The buttons change roles with the page. On page 0 the previous one finishes without an
    // import; on page 1 it goes back and the next one finishes. windowDidUpdate changes the title
    // again on page 0 when the template needs no import.
    m_ui->nextButton->setText(page == 0 ? swTr("Next") : swTr("Finish"));
    m_ui->prevButton->setText(page == 0 ? swTr("Finish") : swTr("Prev"));
}

void CCDAssistantController::open()
{
    stopModal(Open);
}

void CCDAssistantController::newBlank()
{
    stopModal(Blank);
}

void CCDAssistantController::cancel()
{
    stopModal(Cancel);
}

void CCDAssistantController::next()
{
    if (isImportPage())
        stopModal(Finish);
    else
        showPage(1);
}

void CCDAssistantController::prev()
{
    if (isImportPage())
        showPage(0);
    else
        stopModal(Finish);
}

void CCDAssistantController::changeDesignElement(QObject* sender)
{
    if (m_designController)
        m_designController->changeDesignElement(sender);
}

void CCDAssistantController::recentsPopUp(int index)
{
    // Index 0 is the "Open Recent" title, not a document.
    if (index <= 0)
        return;
    stopModal(m_ui->recentsPopUpButton->itemData(index, Qt::UserRole + 1).toInt() == kFileItemTag ? Open
                                                                                                  : Recent);
}

QString CCDAssistantController::selectedDocumentPath() const
{
    // The title and the "File..." item carry no path, so they give an empty string, as does a
    // window not yet loaded.
    return m_ui ? m_ui->recentsPopUpButton->currentData().toString() : QString();
}

QString CCDAssistantController::templatePath() const
{
    return m_designController ? m_designController->documentPath() : QString();
}

void CCDAssistantController::fillRecentsMenu()
{
    QComboBox* recents = m_ui->recentsPopUpButton;
    QSignalBlocker blocker(recents);
    recents->clear();
    recents->addItem(swTr("Open Recent"));
    QStringList paths;
    // A source of recent paths that has been set takes precedence; the application's document
    // controller is asked only without one, and if that is missing too the menu holds no
    // documents.
    if (m_recents)
        paths = m_recents();
    else if (auto* controller =
                 dynamic_cast<sw::DocumentController*>(sw::ActionRouter::applicationController()))
        paths = controller->recentDocumentPaths();
    QFileIconProvider icons;
    for (const QString& path : paths)
        recents->addItem(icons.icon(QFileInfo(path)), QFileInfo(path).completeBaseName(), path);
    recents->insertSeparator(recents->count());
    recents->addItem(swTr("File..."));
    recents->setItemData(recents->count() - 1, kFileItemTag, Qt::UserRole + 1);
    recents->setCurrentIndex(0);
    m_isFilled = true;
}

void CCDAssistantController::windowDidUpdate(QObject* window)
{
    if (!m_ui)
        return;
    if (!m_isFilled)
        fillRecentsMenu();
    const bool selected = m_designController->isDesignSelect();
    m_ui->nextButton->setEnabled(selected);
    m_ui->prevButton->setEnabled(selected);
    // Without a selection there is no template to ask about an import, so the visible buttons and
    // m_nextFinishes stay as they were.
    if (!selected)
        return;
    const bool import = m_designController->showNextButton();
    m_nextFinishes = !import;
    m_ui->nextButton->setVisible(true);
    m_ui->prevButton->setVisible(import);
    // On the import page the title set by showPage stands.
    if (!isImportPage())
        m_ui->nextButton->setText(import ? swTr("Next") : swTr("Finish"));
    passUpdateToSheet(window);
}

void CCDAssistantController::passUpdateToSheet(QObject* window)
{
    // The sheet is known only as a QObject, so its slot is called by name. The exact signature is
    // looked up first, because invokeMethod warns about a method that does not exist.
    QObject* sheet = mediaController().value<QObject*>();
    if (sheet && sheet->metaObject()->indexOfMethod("windowDidUpdate(QObject*)") >= 0)
        QMetaObject::invokeMethod(sheet, "windowDidUpdate", Q_ARG(QObject*, window));
}

std::unique_ptr<CFTCDDocumentController> CCDAssistantController::ftDocumentController()
{
    if (!m_designController)
        return nullptr;
    QString error;
    std::unique_ptr<CFTCDDocumentController> list = m_designController->createFTDocumentController(&error);
    // Cleared on success, so an earlier failure does not linger.
    m_templateError = list ? QString() : error;
    if (!list && !error.isEmpty())
        SW_LOG() << error;
    // Only with the import page in front: after going back and finishing from the design page, the
    // template keeps its own content. Each call starts from a newly created list, so nothing is
    // filled twice.
    if (list && isImportPage()) {
        AssistantFill::fillDocumentControllerWithData(list.get(), m_importController->importedData());
        AssistantFill::fillDocumentControllerWithImages(list.get(), m_importController->importedImages());
    }
    return list;
}

QVariant CCDAssistantController::mediaController()
{
    if (!isImportPage())
        return QVariant();
    QObject* sheet = m_importController->mediaController();
    return sheet ? QVariant::fromValue(sheet) : QVariant();
}

std::unique_ptr<CCDDocument> CCDAssistantController::createWizardDocument()
{
    std::unique_ptr<CFTCDDocumentController> list = ftDocumentController();
    // Null is passed on to the caller; the reason is then in m_templateError if the design
    // controller gave one.
    if (!list)
        return nullptr;
    return CCDDocument::withList(std::move(list));
}
