/*
 * Drives a picture page whose single grid is filled from a catalogue category, a folder the user
 * picks, a text search of the catalogue or an internet search. The first three fill it at once;
 * internet results come in through CCGoogleSearch signals that prepare the grid and add items one
 * by one. m_currentCategory is the name under which a scroll position is saved, and it is empty
 * while search results are shown. Popup item 0 is a dash, so item n stands for category n - 1.
 */
#include "catalogues/ui/CCPictBrowserView.h"

#include "catalogues/CCClipArtCatalogue.h"
#include "catalogues/CCGoogleSearch.h"
#include "catalogues/ui/CCSearchField.h"
#include "catalogues/ui/FolderPanel.h"
#include "foundation/CAEnvironment.h"
#include "platform/Defaults.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"
#include "ui_PictBrowserView.h"
#include "views/CCPictCatalog.h"

#include <QComboBox>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace sw {

namespace {

const QString kCategoryIndexKey = QStringLiteral("ClipArtCategoryIndex");
// Compared with the catalogue's category name, not with the popup's text, which chooseCustomFolder
// rewrites.
const QString kCustomFolder = QStringLiteral("Choose custom folder");

} // namespace

CCPictBrowserView::CCPictBrowserView(QWidget* parent, const QString& categoriesFolder,
                                     const QString& indexPath)
    : QWidget(parent), m_ui(std::make_unique<Ui::PictBrowserView>()),
      m_catalogue(std::make_unique<CCClipArtCatalogue>(categoriesFolder, indexPath)),
      m_grid(new CCPictCatalog), m_search(new CCGoogleSearch(this))
{
    m_ui->setupUi(this);
    m_grid->installInScrollArea(m_ui->scrollView);
    m_grid->setAction(QStringLiteral("replaceImage:"));

    connect(m_search, &CCGoogleSearch::cleared, this, &CCPictBrowserView::prepareMatrixWithSender);
    connect(m_search, &CCGoogleSearch::added, this, &CCPictBrowserView::DynamicAddImage);
    connect(m_search, &CCGoogleSearch::stopped, this, &CCPictBrowserView::resetSearchField);
    searchField()->setTarget(this);
    searchField()->setStopTarget(this);
    searchField()->setStopAction(QStringLiteral("stopSearch:"));

    m_elements = CCArtElement::readCatalogue(Resources::path(QStringLiteral("Clipart.xml")));
    fillPopup();
    // activated is emitted for a user's choice only. Setting the index in code does not load
    // anything, which is why the constructor calls categoryPopup itself.
    connect(m_ui->categoryPopup, &QComboBox::activated, this, &CCPictBrowserView::categoryPopup);
    if (m_catalogue->categories().isEmpty())
        return;
    const Defaults& defaults = Defaults::standard();
    // A missing value is passed on as nullopt, so initialItem can tell it from a stored number.
    const std::optional<qint64> saved = defaults.hasStoredValue(kCategoryIndexKey)
                                            ? std::optional<qint64>(defaults.integerForKey(kCategoryIndexKey))
                                            : std::nullopt;
    const int item = m_catalogue->initialItem(saved);
    m_ui->categoryPopup->setCurrentIndex(item);
    // Opening on the custom folder would put a folder panel up before the window shows.
    if (m_catalogue->categories().value(item - 1) != kCustomFolder)
        categoryPopup(item);
}

CCPictBrowserView::~CCPictBrowserView() = default;

CCSearchField* CCPictBrowserView::searchField() const
{
    return m_ui->searchField;
}

QComboBox* CCPictBrowserView::categoryPopupButton() const
{
    return m_ui->categoryPopup;
}

void CCPictBrowserView::fillPopup()
{
    QComboBox* popup = m_ui->categoryPopup;
    popup->clear();
    popup->addItem(QStringLiteral("-"));
    for (int i = 0; i < m_catalogue->categories().size(); ++i)
        popup->addItem(m_catalogue->title(i));
}

void CCPictBrowserView::resetForBrowsing()
{
    CCSearchField* field = searchField();
    field->setDoubleValue(0);
    field->clear();
    field->searchCell()->setLength(0);
    field->searchCell()->switchToCollection(field->searchCell()->collectionItem());
    field->update();
    m_search->free();
}

double CCPictBrowserView::scrollOffset() const
{
    // One more than the scroll bar's value: 240 gives 241, and the top gives 1, never 0.
    return std::trunc(std::abs(double(m_ui->scrollView->verticalScrollBar()->value()))) + 1;
}

void CCPictBrowserView::categoryPopup(int item)
{
    const QStringList& categories = m_catalogue->categories();
    // The dash and any index outside the list load nothing; only the focus is handed back.
    if (item < 1 || item > categories.size()) {
        finishChoice();
        return;
    }
    const QString category = categories.at(item - 1);
    if (category == kCustomFolder) {
        chooseCustomFolder();
        finishChoice();
        return;
    }
    resetForBrowsing();
    const std::optional<QVariantList> items = m_catalogue->items(category);
    // m_currentCategory still names the category being left. Its offset has to be taken before the
    // refill below, which can move the scroll bar.
    if (!m_currentCategory.isEmpty())
        m_catalogue->setScrollPosition(m_currentCategory, scrollOffset());
    // A category without items from the catalogue shows an empty grid.
    m_grid->changeBySearch(items.value_or(QVariantList()), CAEnvironment::clipArtPath());
    m_currentCategory = category;
    m_currentName = m_catalogue->title(item - 1);
    m_ui->scrollView->verticalScrollBar()->setValue(int(m_catalogue->scrollPosition(category)));
    // Stored as the popup item, counted from 1. The custom folder returns earlier and is not
    // stored, so the next start opens the last real category chosen.
    Defaults::standard().setInteger(item, kCategoryIndexKey);
    Defaults::standard().synchronize();
    m_lastItem = item;
    finishChoice();
}

void CCPictBrowserView::chooseCustomFolder()
{
    const FilePanelResult result = DialogRunner::runOpenPanel(chooseFolderRequest(window(), m_customFolder));
    if (result.code != DialogRunner::OKButton || result.paths.isEmpty()) {
        // The popup already shows the custom entry, so a cancelled panel puts back the last
        // category that was loaded.
        m_ui->categoryPopup->setCurrentIndex(m_lastItem);
        return;
    }
    // Kept so that the next panel request is given this folder.
    m_customFolder = result.paths.first();
    resetForBrowsing();
    m_grid->changeBySearch(CCClipArtCatalogue::folderItems(m_customFolder), m_customFolder);
    m_ui->categoryPopup->setItemText(m_ui->categoryPopup->currentIndex(), swTr("Custom Folder"));
}

void CCPictBrowserView::finishChoice()
{
    if (m_viewResponder)
        m_viewResponder->setFocus();
}

void CCPictBrowserView::showSearchResult()
{
    if (!m_currentCategory.isEmpty())
        m_catalogue->setScrollPosition(m_currentCategory, scrollOffset());
    // With no current category, the next choice does not save the result list's offset under a
    // category.
    m_currentCategory.clear();
    m_currentName = swTr("Search Result");
    m_ui->scrollView->verticalScrollBar()->setValue(0);
}

void CCPictBrowserView::searchText(QObject*)
{
    CCSearchField* field = searchField();
    if (!field->text().isEmpty()) {
        field->setDoubleValue(0);
        m_search->free();
        // The text is lowered before the lookup, so "Cat" is searched as "cat". An empty field
        // skips the search and only takes the focus.
        m_grid->changeBySearch(m_catalogue->searchText(field->text().toLower()),
                               CAEnvironment::clipArtPath());
        showSearchResult();
    }
    field->setFocus();
}

void CCPictBrowserView::searchInternet(QObject*)
{
    CCSearchField* field = searchField();
    if (field->text().isEmpty()) {
        field->setFocus();
        return;
    }
    field->setMinValue(0);
    field->setMaxValue(100);
    // Shows some progress at once, before any result has arrived.
    field->setDoubleValue(23);
    // Emptied before the search starts, so that its results do not mix with the previous pictures.
    m_grid->clearMatrix();
    m_search->searchWithString(field->text());
    showSearchResult();
}

void CCPictBrowserView::stopSearch(QObject*)
{
    m_search->stop();
    m_grid->clearLoadingCells();
}

void CCPictBrowserView::prepareMatrixWithSender(CCGoogleSearch* search)
{
    m_grid->prepareMatrixWithSender(search);
}

void CCPictBrowserView::DynamicAddImage(CCGoogleSearch* search, CCGoogleSearchItem* item)
{
    CCSearchField* field = searchField();
    const int count = search->itemCount();
    // Progress runs from 20 to 97 by the share of items handled: with 10 items and current() at 4
    // it is 20 + 77 * 5 / 10 = 58.5. The check keeps a zero count out of the division.
    if (count > 0)
        field->setDoubleValue(20 + 77.0 * (search->current() + 1) / count);
    // The last item would show 97, but the indicator is set back to 0 here, before the repaint,
    // and the field gets the focus.
    if (search->current() >= count - 1) {
        field->setDoubleValue(0);
        field->setFocus();
    }
    // The progress is seen through the repaint, not by pausing the main thread.
    field->update();
    m_grid->DynamicAddImage(search, item);
}

void CCPictBrowserView::resetSearchField(CCGoogleSearch*)
{
    searchField()->setDoubleValue(0);
    searchField()->update();
}

void CCPictBrowserView::setViewResponder(QWidget* responder)
{
    // The first responder given is kept; a later one is ignored while it is set, and null cannot
    // clear it.
    if (m_viewResponder || !responder)
        return;
    m_viewResponder = responder;
}

} // namespace sw
