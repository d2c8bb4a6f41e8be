/*
 * Shows the import sheet of a category inside the assistant's page and hands out what was loaded
 * there. The sources are one list for the whole process and must be set before a category is set
 * up. setupImportDialog then finds or makes the category's sheet, moves its view into the
 * container and starts loading where needed. importedData and importedImages only read from a
 * sheet that already exists.
 */
#include "app/CCDAssistantImportConroller.h"

#include "import/ui/CCDImportDialogController.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {

// Built on first use, so the list can be filled even while other static objects are being set up.
std::vector<CCDAssistantImportConroller::Source>& installed()
{
    static std::vector<CCDAssistantImportConroller::Source> sources;
    return sources;
}

// The first match wins. The pointer leads into the shared list and does not outlive the next
// setSources.
const CCDAssistantImportConroller::Source* sourceOfCategory(int category)
{
    for (const CCDAssistantImportConroller::Source& source : installed())
        if (source.category == category)
            return &source;
    return nullptr;
}

} // namespace

void CCDAssistantImportConroller::setSources(std::vector<Source> sources)
{
    installed() = std::move(sources);
}

const std::vector<CCDAssistantImportConroller::Source>& CCDAssistantImportConroller::sources()
{
    return installed();
}

// inherits() goes by class name and accepts subclasses too, so a source for a base class placed
// earlier takes the sheets of its subclasses.
const CCDAssistantImportConroller::Source*
CCDAssistantImportConroller::sourceOfSheet(const CCDImportDialogController& sheet)
{
    for (const Source& source : installed())
        if (source.sheetClass && sheet.inherits(source.sheetClass))
            return &source;
    return nullptr;
}

CCDAssistantImportConroller::CCDAssistantImportConroller(QWidget* containerView, QObject* parent)
    : QObject(parent), m_containerView(containerView)
{
}

CCDAssistantImportConroller::~CCDAssistantImportConroller()
{
    // Must happen while m_sheets still lives, as the views are given back to the sheets in it.
    takeBackViews();
}

void CCDAssistantImportConroller::takeBackViews()
{
    // An embedded view still belongs to its sheet: it goes back there, not with the container.
    for (auto& [category, sheet] : m_sheets) {
        const Source* source = sourceOfCategory(category);
        QWidget* view = source && source->view ? source->view(*sheet) : nullptr;
        if (view && view->parentWidget() != sheet.get()) {
            view->hide();
            view->setParent(sheet.get());
        }
    }
}

// Uses find, since indexing the map would leave an empty entry for a category without a sheet.
CCDImportDialogController* CCDAssistantImportConroller::existingSheet() const
{
    const auto found = m_sheets.find(m_mediaController);
    return found == m_sheets.end() ? nullptr : found->second.get();
}

// Each category gets one sheet, kept for later calls, so returning to a category finds its loaded
// data. A failed make stores nothing and is tried again next time.
CCDImportDialogController* CCDAssistantImportConroller::mediaController()
{
    const Source* source = sourceOfCategory(m_mediaController);
    if (!source)
        return nullptr;
    if (CCDImportDialogController* sheet = existingSheet())
        return sheet;
    if (!source->make)
        return nullptr;
    std::unique_ptr<CCDImportDialogController> made = source->make();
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
    // Comes first because mediaController takes the category from this member.
    m_mediaController = category;
    CCDImportDialogController* sheet = mediaController();
    if (!sheet)
        return;
    // Not null here: mediaController returns a sheet only for a category that has a source.
    const Source& source = *sourceOfCategory(category);
    if (m_containerView && source.view) {
        // Clears the container of any other category's view, so that just one is laid out in it.
        takeBackViews();
        if (QWidget* view = source.view(*sheet)) {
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
    // A sheet that is already imported is not loaded again unless its source asks for it on every
    // visit.
    const bool load = source.reloads || !sheet->isImported();
    if (load && source.load)
        source.load(*sheet);
}

QVariantList CCDAssistantImportConroller::importedData() const
{
    const CCDImportDialogController* sheet = existingSheet();
    return sheet ? sheet->getData() : QVariantList();
}

// Empty for a source not marked as having pictures, whatever its sheet holds, and also before the
// sheet has been made.
QVariantList CCDAssistantImportConroller::importedImages() const
{
    const Source* source = sourceOfCategory(m_mediaController);
    if (!source || !source->pictures)
        return {};
    const CCDImportDialogController* sheet = existingSheet();
    return sheet ? sheet->getArtWorks() : QVariantList();
}
