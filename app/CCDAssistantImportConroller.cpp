#include "app/CCDAssistantImportConroller.h"

#include "import/ui/CCDImportDialogController.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int kMusicLibrary = 0;
constexpr int kPhotoLibrary = 1;
constexpr int kFolder = 2;

CCDAssistantImportConroller::SheetFactory& sheetFactory()
{
    static CCDAssistantImportConroller::SheetFactory factory;
    return factory;
}

bool isImportCategory(int category)
{
    return category == kMusicLibrary || category == kPhotoLibrary || category == kFolder;
}

} // namespace

void CCDAssistantImportConroller::setSheetFactory(SheetFactory factory)
{
    sheetFactory() = std::move(factory);
}

bool CCDAssistantImportConroller::hasSheetFactory()
{
    return bool(sheetFactory().make);
}

CCDAssistantImportConroller::CCDAssistantImportConroller(QWidget* containerView, QObject* parent)
    : QObject(parent), m_containerView(containerView)
{
}

CCDAssistantImportConroller::~CCDAssistantImportConroller()
{
    takeBackViews();
}

void CCDAssistantImportConroller::takeBackViews()
{
    // An embedded view still belongs to its sheet: it goes back there, not with the container.
    if (!sheetFactory().view)
        return;
    for (auto& [category, sheet] : m_sheets)
        if (QWidget* view = sheetFactory().view(*sheet); view && view->parentWidget() != sheet.get()) {
            view->hide();
            view->setParent(sheet.get());
        }
}

CCDImportDialogController* CCDAssistantImportConroller::existingSheet() const
{
    const auto found = m_sheets.find(m_mediaController);
    return found == m_sheets.end() ? nullptr : found->second.get();
}

CCDImportDialogController* CCDAssistantImportConroller::mediaController()
{
    if (!isImportCategory(m_mediaController))
        return nullptr;
    if (CCDImportDialogController* sheet = existingSheet())
        return sheet;
    if (!sheetFactory().make)
        return nullptr;
    std::unique_ptr<CCDImportDialogController> made = sheetFactory().make(m_mediaController);
    if (!made)
        return nullptr;
    made->setAutomaticallyRearrangeDataHolders(true);
    // A window of the assistant's, hidden: its loading panel is then not
    // blocked by the assistant's modal run.
    if (m_containerView)
        made->setParent(m_containerView->window(), made->windowFlags());
    return (m_sheets[m_mediaController] = std::move(made)).get();
}

void CCDAssistantImportConroller::setupImportDialog(int category)
{
    m_mediaController = category;
    CCDImportDialogController* sheet = mediaController();
    if (!sheet)
        return;
    if (m_containerView && sheetFactory().view) {
        takeBackViews();
        if (QWidget* view = sheetFactory().view(*sheet)) {
            // Laid out, so that the view follows the window's size.
            if (!m_containerView->layout())
                new QVBoxLayout(m_containerView);
            m_containerView->layout()->setContentsMargins(0, 0, 0, 0);
            view->setParent(m_containerView);
            m_containerView->layout()->addWidget(view);
            view->setGeometry(QRect(QPoint(0, 0), m_containerView->size()));
            view->show();
        }
    }
    const bool load = category == kFolder || !sheet->isImported();
    if (load && sheetFactory().load)
        sheetFactory().load(*sheet, category);
}

QVariantList CCDAssistantImportConroller::importedData() const
{
    const CCDImportDialogController* sheet = existingSheet();
    return sheet ? sheet->getData() : QVariantList();
}

QVariantList CCDAssistantImportConroller::importedImages() const
{
    if (m_mediaController == kFolder)
        return {};
    const CCDImportDialogController* sheet = existingSheet();
    return sheet ? sheet->getArtWorks() : QVariantList();
}
