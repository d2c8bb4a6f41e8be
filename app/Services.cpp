#include "app/Services.h"
#include "app/CCDAssistantImportConroller.h"
#include "platform/ui/PictureWait.h"

#include "app/CCDMainController.h"
#include "app/CCDMainWindowController.h"
#include "app/PaperSelectionChooser.h"
#include "app/StartupPreferences.h"
#include "document/CCDDocument.h"

#include "app/CCDDesignElementTypeMenu.h"
#include "app/ImportPaneFactory.h"
#include "canvas/CCDDocView.h"
#include "canvas/CanvasDialogs.h"
#include "catalogues/CiPhoto.h"
#include "catalogues/ui/CCDCollageAlertController.h"
#include "catalogues/ui/CCGeneratorsBrowserView.h"
#include "catalogues/ui/CCatalogTabView.h"
#include "document/edit/ElementEditor.h"
#include "document/ui/CCDExportAccViewController.h"
#include "foundation/CDDString.h"
#include "foundation/CDDText.h"
#include "foundation/PictureLoader.h"
#include "foundation/ui/CCDMainPropertiesWindow.h"
#include "foundation/ui/CDDCircleTextEditor.h"
#include "foundation/ui/DefaultPrinterPaper.h"
#include "import/AudioFileCover.h"
#include "import/ImportRecordFormatter.h"
#include "import/TagPicture.h"
#include "import/ui/CCDFinderImportDialog.h"
#include "import/ui/CCDImportFinderController.h"
#include "import/ui/CCDImportTextFileController.h"
#include "import/ui/CCDPlatterlyImportDialog.h"
#include "import/ui/CCDTextFileImportDialog.h"
#include "import/ui/CCDiPhotoImportDialog.h"
#include "import/ui/CCDiTunesImportDialog.h"
#include "inspector/CCDDocumentSubView.h"
#include "inspector/CCDPropertiesController.h"
#include "inspector/CCImageEditorController.h"
#include "inspector/CSmartFieldEditor.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "kernel/ui/CCDCustomElementController.h"
#include "kernel/view/CFTCDView.h"
#include "platform/picture/PictureHelper.h"
#include "platform/picture/PictureWork.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/FontPanel.h"
#include "platform/ui/ToolWindows.h"
#include "platform/ui/WindowFrames.h"
#include "printing/RecentPaperFormats.h"
#include "printing/ui/CCDCalibrationController.h"
#include "printing/ui/CCDCustomPaperFormatEditor.h"
#include "printing/ui/CCDDocumentPrinting.h"
#include "printing/ui/CCDPaperSelectionController.h"
#include "printing/ui/LabelFlashPrintWindow.h"
#include "printing/ui/LightScribePrintWindow.h"
#include "text/CCDFontManager.h"
#include "views/CCPictCatalog.h"

#include <QImage>
#include <QPixmap>

#include <memory>
#include <mutex>

namespace sw {

namespace {

// The row of an assistant source served by sheets of one class: made from its form, shown through its
// getView.
template <class Sheet>
CCDAssistantImportConroller::Source sheetSource(CCDAssistantImportConroller::Source row, void (*load)(Sheet&))
{
    row.sheetClass = Sheet::staticMetaObject.className();
    row.make = [] { return std::unique_ptr<CCDImportDialogController>(std::make_unique<Sheet>()); };
    row.view = [](CCDImportDialogController& sheet) { return static_cast<Sheet&>(sheet).getView(); };
    row.load = [load](CCDImportDialogController& sheet) { load(static_cast<Sheet&>(sheet)); };
    return row;
}

} // namespace

void installServices()
{
    // A command that needs a picture from outside waits for it with a sheet and Stop.
    sw::PictureWait::install();
    // The text kit's font panel and size menu work through the text engine's
    // manager, whose changes go to the first responder as changeFont:.
    CCDFontManager::install([](sw::FontManager&) {
        sw::ActionRouter::sendAction(QStringLiteral("changeFont:"), nullptr, nullptr);
    });
    // The properties window hears the selected font's size and a changed unit.
    CCDPropertiesController::install();
    // The environment chooses paper formats from the kernel's catalogue...
    CCDPaperFormats::installInEnvironment();
    // ...and falls back on the default printer's paper.
    DefaultPrinterPaper::install();
    // ...and offers first the papers chosen lately.
    RecentPaperFormats::installInEnvironment();
    // The preferences model opens and closes its window.
    CCDMainPropertiesWindow::install();
    // The design-element commands choose labels in the shared paper chooser.
    PaperChooserHook::install(&PaperSelectionChooser::shared());
    // Opening a document and changing pages tell the chooser their paper (calibration reads it too).
    CCDDocument::setPaperChooser([](const QString& paperID, int type) {
        if (PaperChooserHook* chooser = PaperChooserHook::shared())
            chooser->setCurrentFormat(paperID, type);
    });
    // While a well of the inspector's shown page is active, the colour panel's colour is the well's.
    CCDDocView::setColorActiveQuery([] {
        return CCDPropertiesController::exists() &&
               CCDPropertiesController::sharedPropertiesController().colorActive();
    });
    // Menus and shortcuts validate along the responder chain, which follows the key window.
    sw::ActionRouter::install();
    // Circle texts are edited in their sheet, window-modal over the editing canvas's window.
    CDDCircleTextEditor::install();
    CDDCircleTextEditor::setRunHook([](QDialog& sheet, sw::TextEditingHost* host) {
        auto* canvas = dynamic_cast<QWidget*>(host);
        sw::DialogRunner::beginSheet(&sheet, canvas ? canvas->window() : nullptr,
                                     QStringLiteral("CircleTextEditor"));
    });
    // Each change the sheet makes, Cancel's restoring included, is one undoable change on its canvas.
    CDDCircleTextEditor::setChangeHook(
        [](sw::TextEditingHost* host, CFTACircleText& text, const sw::AttributedString& contents) {
            if (auto* canvas = dynamic_cast<CCDDocView*>(host))
                canvas->editor().setAtributedStringForCircleText(text, CDDString(contents));
            else if (text.GetTextData())
                text.GetTextData()->setAttributedString(CDDString(contents));
        });
    // The collage tip comes before a collage is applied, until the user turns it off.
    CCDDocView::setCollageTip([](QWidget* window) {
        sw::CCDCollageAlertController* tip = sw::CCDCollageAlertController::collageAlert();
        if (tip->showDialogAtStartupCheck())
            tip->runOn(window);
    });
    // Documents print through the print sheet and export through the save panel's accessory.
    CCDDocumentPrinting::install();
    CCDExportAccViewController::install();
    // Disc print jobs show their windows, and a quit that waited for a job's
    // end is answered by the application controller.
    LabelFlashPrintWindow::install();
    LightScribePrintWindow::install();
    DiscPrintWindow::setApplicationReply([](bool quit) {
        if (auto* controller = qobject_cast<CCDMainController*>(sw::ActionRouter::applicationController()))
            controller->replyToApplicationShouldTerminate(quit);
    });
    // Library pictures named by a photo-library key are that library's files.
    sw::PictureLoader::setPhotoLibraryPathSource(
        [](const QString& key) { return sw::CiPhoto::sharedInstance().imagePathForKey(key); });
    // The canvas opens the properties window's image editor and smart-field sheet and the
    // print sheet's paper chooser and calibration window.
    CanvasDialogs::install({
        [](const std::shared_ptr<sw::Image>& picture, bool useCrop, const QRectF& crop,
           const QSizeF& size) -> std::optional<CanvasDialogs::ImageEdit> {
            CCImageEditorController& editor = CCImageEditorController::sharedImageEditor();
            if (!editor.startEditor(picture, useCrop, crop, size))
                return std::nullopt;
            return CanvasDialogs::ImageEdit{editor.outputImage(), editor.isSelected(),
                                            editor.getSelectedRect()};
        },
        [](CFTComponent* component, QWidget* window, CSmartFieldEditorDelegate* delegate,
           const QVariantMap& description) {
            CSmartFieldEditor::sharedSmartFieldEditor().startSmartFieldEditor(component, window, delegate,
                                                                              description);
        },
        [] { return CSmartFieldEditor::sharedSmartFieldEditor().dataFormat(); },
        [](QWidget* window, std::function<void(const CCDLabelFormat*, CanvasDialogs::Paper)> added) {
            CCDPaperSelectionController& chooser =
                CCDPaperSelectionController::sharedPaperSelectionController();
            chooser.setSelectable(true);
            chooser.setAddElements(true);
            chooser.selectCustomTab();
            chooser.beginSheet(window, [&chooser, added = std::move(added)](int code) {
                if (code == CCDPaperSelectionController::Add)
                    added(chooser.getSelectedLabel(), chooser.getSelectedFormat());
            });
        },
        [] { return CCDPaperSelectionController::sharedPaperSelectionController().getSelectedFormat(); },
        [](const CalibrationRequest& request) {
            CCDCalibrationController::sharedCalibrationDialog(request).show();
        },
    });
    // The properties window's design-element page offers the document window's type menu.
    CCDDocumentSubView::setTypeMenu({
        &CCDDesignElementTypeMenu::fillPopupWithElementTypes,
        [](QObject* canvas, bool add) {
            if (auto* view = qobject_cast<CCDDocView*>(canvas))
                CCDDesignElementTypeMenu::designElementFromPaper(*view, add);
        },
    });
    // The custom paper editor edits the list of custom design elements in their dialog.
    CCDCustomPaperFormatEditor::setElementListDialog([]() -> QDialog* {
        CCDCustomElementController& elements = CCDCustomElementController::sharedCustomElementController();
        elements.prepareToRun(QString());
        return elements.window();
    });
    // The generated-images browser reads the selection of the main window's canvas.
    CCGeneratorsBrowserView::setCoreViewOfCanvas([](QObject* canvas) -> const CFTACoreView* {
        auto* view = qobject_cast<CCDDocView*>(canvas);
        return view ? view->ftView() : nullptr;
    });
    // A shape dragged from the shapes browser is a shape of the main window's canvas's default style.
    CCPictCatalog::setShapePayload([](const QString& file, const QSizeF& size) -> CCPictCatalog::Drag {
        QWidget* window = sw::ActionRouter::mainWindow();
        auto* controller = qobject_cast<CCDMainWindowController*>(
            window ? sw::ActionRouter::windowController(window) : nullptr);
        auto* canvas = controller ? qobject_cast<CCDDocView*>(controller->docView()) : nullptr;
        if (!canvas)
            return {};
        QImage shape;
        CCPictCatalog::Drag drag;
        drag.data = canvas->mimeDataForBasicShape(file, size, &shape);
        drag.image = QPixmap::fromImage(shape);
        return drag;
    });
    // The custom text tags stand for the columns of the text file formatted last.
    ImportRecordFormatter::installCustomFieldsSource();
    // The music sheets' artwork records carry their covers undecoded.
    sw::TagPicture::registerImageConversion();
    sw::AudioFileCover::registerImageConversion();
    // The side panel's import panes come from the import folder.
    CCatalogTabView::setImportPaneFactory(&ImportPaneFactory::makeImportPane);
    CCDImportFinderController::setFinderSheetFactory(
        [](QWidget* parent) -> CCDImportDialogController* { return new CCDFinderImportDialog(parent); });
    CCDImportFinderController::setPlatterlySheetFactory(
        [](QWidget* parent) -> CCDImportDialogController* { return new CCDPlatterlyImportDialog(parent); });
    // The assistant's import page embeds its own music, photo or folder sheet: one row a source.
    using Source = CCDAssistantImportConroller::Source;
    CCDAssistantImportConroller::setSources({
        sheetSource<CCDiTunesImportDialog>({.category = 0, .tab = QStringLiteral("music"), .paneType = 0},
                                           [](CCDiTunesImportDialog& sheet) { sheet.loadDataFromiTunes(); }),
        sheetSource<CCDiPhotoImportDialog>({.category = 1, .tab = QStringLiteral("photo"), .paneType = 4},
                                           [](CCDiPhotoImportDialog& sheet) { sheet.loadDataFromiPhoto(); }),
        sheetSource<CCDFinderImportDialog>(
            Source{.category = 2,
                   .tab = QStringLiteral("data"),
                   .paneType = 5,
                   .reloads = true,
                   .pictures = false},
            [](CCDFinderImportDialog& sheet) { sheet.loadDataFromFolder(true); }),
    });
    CCDImportTextFileController::setTextFileSheetFactory(
        [](QWidget* parent) -> CCDImportDialogController* { return new CCDTextFileImportDialog(parent); });
    // A new document takes the list the assistant prepared, once.
    CCDDocument::setIsReadyFTDocumentController(&CCDMainController::takeReadyFTDocumentController);
    // A window frame saved on a screen of another size opens where a new session on this one (a wide one)
    // puts the window.
    WindowFrames::setFramesAnew([](const QString& name) {
        const QSize screen = mainScreenSize();
        return frameForAnotherScreenSize(name, screen.width(), screen.height());
    });
}

void installPanels(CCDMainController& controller)
{
    controller.setFontPanel(
        {[] { return FontPanel::exists() && FontPanel::shared().isVisible(); },
         [](QObject*) { FontPanel::shared().orderFront(); },
         [](QObject*) {
             if (FontPanel::exists())
                 FontPanel::shared().close();
         },
         []() -> QWidget* { return FontPanel::exists() ? &FontPanel::shared() : nullptr; }});
    // The inspector follows the main window; shown, it comes to the front.
    controller.setPropertiesPanel(
        {[] {
             return CCDPropertiesController::exists() &&
                    CCDPropertiesController::sharedPropertiesController().window()->isVisible();
         },
         [](QObject*) {
             ToolWindows::showWithoutKeys(CCDPropertiesController::sharedPropertiesController().window());
         },
         [](QObject*) {
             if (CCDPropertiesController::exists())
                 CCDPropertiesController::sharedPropertiesController().window()->close();
         },
         []() -> QWidget* {
             return CCDPropertiesController::exists()
                        ? CCDPropertiesController::sharedPropertiesController().window()
                        : nullptr;
         }});
}

void installDocumentTypes(CCDMainController& controller)
{
    // The first document window starts a picture helper, beside it, so that the first picture the user
    // brings in finds its reader loaded; the window does not wait for it.
    auto first = std::make_shared<std::once_flag>();
    controller.registerDocumentType(
        CCDDocument::kDocumentType, {CCDDocument::kExtension}, [] { return std::make_unique<CCDDocument>(); },
        [first](CCDDocument& document, DocumentController& owner) -> std::unique_ptr<WindowController> {
            auto window = std::make_unique<CCDMainWindowController>(document, owner);
            std::call_once(*first, [] { PictureWork::start([] { PictureHelper::startAhead(); }); });
            return window;
        });
}

} // namespace sw
