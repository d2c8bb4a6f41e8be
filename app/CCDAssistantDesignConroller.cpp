/*
 * Fills the category pop-up and the template table, and shows the chosen template's design
 * elements in the preview. Two parallel lists carry the state: a pop-up index is also an index in
 * m_pathCategory, and a table row is also an index in m_rows. reloadData has to run first, since
 * it builds the pop-up and then hands over to categoryChanged, which rebuilds the rows and selects
 * one. That selection leads to tableSelectionChanged and on to designChanged, which reads previews
 * into a cache keyed by template path. The page queries answer from that cache alone.
 */
#include "app/CCDAssistantDesignConroller.h"

#include "app/AssistantTemplateLibrary.h"
#include "app/CCDCategoryCell.h"
#include "app/CCDPagesRadioMode.h"
#include "foundation/CAEnvironment.h"
#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/ui/DialogRunner.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

namespace Lib = AssistantTemplateLibrary;

namespace {

// Stands in m_pathCategory for a pop-up separator. Separators count as items in a QComboBox, so
// without it every later path would be off by one.
const QString kSeparator = QStringLiteral("-");

// Serves both as the item's text and as the test for it, so the pop-up and the comparisons must
// all take it from here.
QString customFolderTitle()
{
    return swTr("Custom Folder...");
}

QString myTemplatesTitle()
{
    return swTr("My Templates");
}

} // namespace

CCDAssistantDesignConroller::CCDAssistantDesignConroller(QComboBox* categoryPopUp, QListWidget* table,
                                                         QWidget* window, QLabel* preview,
                                                         CCDPagesRadioMode* designElementMatrix,
                                                         QObject* parent)
    : QObject(parent), m_categoryPopUp(categoryPopUp), m_table(table), m_window(window), m_preview(preview),
      m_designElementMatrix(designElementMatrix)
{
    m_table->setItemDelegate(new CCDCategoryCell(m_table));
    // activated comes from the user's choice only. Code that sets the index itself has to call
    // categoryChanged as well.
    connect(m_categoryPopUp, &QComboBox::activated, this, [this] { categoryChanged(); });
    connect(m_table, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_filling)
            tableSelectionChanged();
    });
}

CCDAssistantDesignConroller::~CCDAssistantDesignConroller()
{
    // The strip was given this object as its document, so it is detached before the object goes.
    // The QPointer is null if the strip went first.
    if (m_designElementMatrix)
        m_designElementMatrix->setDocument(nullptr);
}

void CCDAssistantDesignConroller::reloadData(bool reload, bool select)
{
    // Without reload, select has no effect either, and the table and cached previews stay as they
    // are.
    if (!reload)
        return;
    m_previews.clear();
    if (m_designElementMatrix)
        m_designElementMatrix->setDocument(this);
    m_pathCategory.clear();
    m_folderList.clear();
    m_rows.clear();
    QSignalBlocker blocker(m_categoryPopUp);
    m_categoryPopUp->clear();
    const QString root = CAEnvironment::templatePath();
    m_categoryPopUp->addItem(swTr("All"));
    m_categoryPopUp->insertSeparator(1);
    // With category folders A and B and a user folder, the pop-up holds All, separator, A, B,
    // separator, My Templates, Custom Folder at 0 to 6, and this list ends up as "", "-", A, B,
    // "-", the user folder, "".
    m_pathCategory << QString() << kSeparator;
    for (const Lib::Folder& folder : Lib::categoryFolders()) {
        m_pathCategory << folder.path;
        m_folderList.push_back({folder.path, swTr(folder.name), root});
        m_categoryPopUp->addItem(swTr(folder.name));
    }
    // The first two entries are "All" and its separator, so more than two means at least one
    // category folder was added. With none, a second separator would directly follow the first.
    if (m_pathCategory.size() > 2) {
        m_categoryPopUp->insertSeparator(m_categoryPopUp->count());
        m_pathCategory << kSeparator;
    }
    const QString mine = Lib::userTemplatesFolder();
    if (!mine.isEmpty()) {
        m_pathCategory << mine;
        m_folderList.push_back({mine, myTemplatesTitle(), mine});
        m_categoryPopUp->addItem(myTemplatesTitle());
    }
    // Empty until the user picks a folder; categoryChanged then writes the chosen path into this
    // slot.
    m_pathCategory << QString();
    m_categoryPopUp->addItem(customFolderTitle());

    // The custom folder is not restored: its slot is empty again after a rebuild, and taking it
    // would open the folder panel at once. A title that is no longer in the pop-up falls back to
    // "All".
    const QString last = sw::Defaults::standard().stringForKey(QStringLiteral("FTLastTemplateCategory"));
    const int lastIndex =
        last.isEmpty() || last == customFolderTitle() ? -1 : m_categoryPopUp->findText(last);
    m_categoryPopUp->setCurrentIndex(lastIndex >= 0 ? lastIndex : 0);
    categoryChanged();
    m_lastPopupItem = m_categoryPopUp->currentText();
    if (select) {
        const auto remembered = m_recentDesignIndex.find(m_lastPopupItem);
        if (remembered != m_recentDesignIndex.end() && remembered->second < int(m_rows.size()) &&
            !m_rows[size_t(remembered->second)].header)
            m_table->setCurrentRow(remembered->second);
    }
}

// Runs for the user's choice, for setCategoryName and at the end of reloadData. It settles the
// folder, rebuilds m_rows, fills the table from them and only then selects, because selecting
// reads m_rows by table row.
void CCDAssistantDesignConroller::categoryChanged()
{
    int index = std::max(0, m_categoryPopUp->currentIndex());
    const QString title = m_categoryPopUp->currentText();
    if (title == customFolderTitle()) {
        QString start = sw::Defaults::standard().stringForKey(QStringLiteral("RecentAssistantCustomFolder"));
        if (start.isEmpty() || !QFileInfo(start).isDir())
            start = QDir::homePath();
        sw::FilePanelRequest request;
        request.name = QStringLiteral("AssistantCustomFolder");
        request.directory = start;
        request.choosesFolders = true;
        request.prompt = swTr("Choose");
        request.window = m_window;
        const sw::FilePanelResult result = sw::DialogRunner::runOpenPanel(request);
        // Cancelling puts the former item back and leaves before the rows are touched, so table
        // and selection still belong to that item.
        if (result.code != sw::DialogRunner::OKButton) {
            QSignalBlocker blocker(m_categoryPopUp);
            m_categoryPopUp->setCurrentIndex(std::max(0, m_categoryPopUp->findText(m_lastPopupItem)));
            return;
        }
        if (!result.paths.isEmpty()) {
            m_pathCategory[index] = result.paths.front();
            // The parent is kept, not the folder itself: after choosing /a/b the next panel opens
            // in /a, where its neighbours can be seen.
            sw::Defaults::standard().setString(QFileInfo(result.paths.front()).path(),
                                               QStringLiteral("RecentAssistantCustomFolder"));
            sw::Defaults::standard().synchronize();
        }
    }
    const QString folder = index < m_pathCategory.size() ? m_pathCategory.at(index) : QString();
    // "All" is told by its index, as its path is empty just like that of an unchosen custom
    // folder.
    int row = index == 0 ? changeCategoryAll() : changeCategory(folder);
    fillTable();
    // A row remembered for this title wins over the default one. It may date from a longer list,
    // hence the range check here and the header check below.
    if (const auto remembered = m_recentDesignIndex.find(title); remembered != m_recentDesignIndex.end() &&
                                                                 remembered->second >= 0 &&
                                                                 remembered->second < int(m_rows.size()))
        row = remembered->second;
    // changeCategory answers 0 even for an empty list, so the size is checked too. Selecting a row
    // refreshes the preview through tableSelectionChanged; with no row to select, designChanged is
    // called directly to clear it.
    if (row != -1 && row < int(m_rows.size()) && !m_rows[size_t(row)].header) {
        m_table->clearSelection();
        m_table->setCurrentRow(row);
    } else {
        designChanged();
    }
    // Set only once the category has really been taken, so that a cancelled folder panel has an
    // item to return to.
    m_lastPopupItem = title;
    sw::Defaults::standard().setString(title, QStringLiteral("FTLastTemplateCategory"));
    sw::Defaults::standard().synchronize();
}

// listedFrom goes with each row because the import and blank tests later work on the template's
// path relative to it.
void CCDAssistantDesignConroller::appendTemplates(const QString& folder, const QString& listedFrom)
{
    for (const QString& path : Lib::templatesIn(folder))
        m_rows.push_back({path, listedFrom, false});
}

// Lists every folder record under a header row and returns the first row holding a template from a
// record's own folder, or -1. If the first folder is empty and the second has two templates, the
// rows are header, header, template, template and the result is 2.
int CCDAssistantDesignConroller::changeCategoryAll()
{
    m_rows.clear();
    int first = -1;
    for (const FolderRecord& record : m_folderList) {
        m_rows.push_back({record.title, QString(), true});
        const size_t before = m_rows.size();
        appendTemplates(record.path, record.listedFrom);
        if (first == -1 && m_rows.size() > before)
            first = int(before);
        if (record.title == myTemplatesTitle()) {
            const QString shared = Lib::sharedTemplatesFolder();
            appendTemplates(shared, shared);
        }
    }
    return first;
}

// A folder picked by the user has no record and counts as its own base, whereas category folders
// are listed from the template root.
QString CCDAssistantDesignConroller::listedFromFor(const QString& folder) const
{
    for (const FolderRecord& record : m_folderList)
        if (record.path == folder)
            return record.listedFrom;
    return folder;
}

int CCDAssistantDesignConroller::changeCategory(const QString& folder)
{
    m_rows.clear();
    // The rows are already cleared, so an empty path or a separator leaves an empty table.
    if (folder.isEmpty() || folder == kSeparator)
        return 0;
    appendTemplates(folder, listedFromFor(folder));
    if (QFileInfo(folder).fileName() == QStringLiteral("My Templates")) {
        const QString shared = Lib::sharedTemplatesFolder();
        appendTemplates(shared, shared);
    }
    return 0;
}

// Makes one item per row in the same order, which selectedRow relies on to get from an item back
// to its row.
void CCDAssistantDesignConroller::fillTable()
{
    // m_rows already holds the new category while clear() drops the old items. A selection signal
    // handled in between would match old items with new rows.
    m_filling = true;
    m_table->clear();
    for (const Row& row : m_rows) {
        // Only the last suffix is dropped, so "a.b.c" is shown as "a.b". A header's path is its
        // title and is shown whole.
        auto* item = new QListWidgetItem(row.header ? row.path : QFileInfo(row.path).completeBaseName());
        if (row.header) {
            // Without flags a header can be neither selected nor clicked.
            item->setFlags(Qt::NoItemFlags);
            QFont font = item->font();
            font.setPointSize(9);
            item->setFont(font);
            item->setForeground(QColor::fromRgbF(0.4, 0.4, 0.4));
            item->setData(CCDCategoryCell::kSeparatorRole, true);
        }
        m_table->addItem(item);
    }
    m_filling = false;
}

void CCDAssistantDesignConroller::tableSelectionChanged()
{
    // The active element of the former template may not exist in this one, so it starts from the
    // first.
    m_activeDocument = 0;
    const int row = m_table->currentRow();
    if (!selectedRow()) {
        designChanged();
        return;
    }
    const QString title = m_categoryPopUp->currentText();
    // Rows of the custom folder are not remembered, as the same title can stand for another folder
    // next time.
    if (m_categoryPopUp->currentIndex() >= 0 && title != customFolderTitle()) {
        m_recentDesignIndex[title] = row;
        QVariantMap remembered;
        for (const auto& [category, index] : m_recentDesignIndex)
            remembered.insert(category, index);
        sw::Defaults::standard().setObject(remembered, QStringLiteral("FTRecentAssistantDesignIndex"));
    }
    // This must come before the lookup below: it puts the template's previews in the cache, and
    // without them the lookup finds no type.
    designChanged();
    // Keeps the kind of element in view when the template changes. With current type 3 and a
    // template of types 1 and 3, index 1 is taken; if the type is absent, index 0.
    const int index = std::max(0, designIndexForDocumentType(m_currDocumentType));
    m_activeDocument = index;
    changeDesignElementWithIndex(index);
}

// Looks in the cache without filling it, so the result is null until designChanged has run for the
// selected template.
const std::vector<CCDDocument::PreviewEntry>* CCDAssistantDesignConroller::selectedPreviews() const
{
    const auto found = m_previews.find(documentPath());
    return found == m_previews.end() ? nullptr : &found->second;
}

// Previews are read the first time a template is shown and reused until reloadData clears them.
// With no selection, no previews or an active index out of range, the preview is cleared, but the
// notification still goes out so that observers can drop old pages.
void CCDAssistantDesignConroller::designChanged()
{
    QImage image;
    const QString path = documentPath();
    if (!path.isEmpty()) {
        auto found = m_previews.find(path);
        if (found == m_previews.end())
            found = m_previews.emplace(path, CCDDocument::documentPreviewWithPath(path, false)).first;
        const std::vector<CCDDocument::PreviewEntry>& previews = found->second;
        if (m_activeDocument >= 0 && m_activeDocument < int(previews.size())) {
            int index = m_activeDocument;
            // A blank template shows its first element and offers no pages.
            if (isBlankTemplate()) {
                // The -1 also tells changeDesignElementWithIndex to leave the current type alone.
                // It has to be set back to 0 or more before a further call, or the image is not
                // shown again.
                m_activeDocument = -1;
                index = 0;
            }
            image = previews[size_t(index)].image;
        }
    }
    if (m_preview) {
        if (image.isNull())
            m_preview->clear();
        else
            m_preview->setPixmap(QPixmap::fromImage(
                image.scaled(m_preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    sw::NotificationCenter::defaultCenter().post(kPageCountChangedNotification,
                                                 static_cast<CCDocumentChanging*>(this));
}

// Keeps the order of the cached previews, so a position here is also the index that
// documentTypeByDocIndex and m_activeDocument use.
QVariantList CCDAssistantDesignConroller::availableDocumentTypes() const
{
    const std::vector<CCDDocument::PreviewEntry>* previews = selectedPreviews();
    if (!previews || isBlankTemplate())
        return {};
    QVariantList types;
    for (const CCDDocument::PreviewEntry& entry : *previews)
        types << entry.type;
    return types;
}

QString CCDAssistantDesignConroller::descriptionByDocIndex(unsigned index) const
{
    return CCDDesignElementFormat::designElementUserName(documentTypeByDocIndex(int(index)), QString());
}

int CCDAssistantDesignConroller::designIndexForDocumentType(int type) const
{
    const QVariantList types = availableDocumentTypes();
    for (qsizetype i = 0; i < types.size(); ++i)
        if (types.at(i).toInt() == type)
            return int(i);
    return -1;
}

int CCDAssistantDesignConroller::documentTypeByDocIndex(int index) const
{
    const std::vector<CCDDocument::PreviewEntry>* previews = selectedPreviews();
    if (!previews || index < 0 || index >= int(previews->size()))
        return 3;
    return (*previews)[size_t(index)].type;
}

// The pointer leads into the cache. Adding other templates leaves it valid, but reloadData ends
// its life.
const CCDDocument::PreviewEntry* CCDAssistantDesignConroller::dictionaryForDocumentPath(const QString& path,
                                                                                        int index) const
{
    const auto found = m_previews.find(path);
    if (found == m_previews.end() || index < 0 || index >= int(found->second.size()))
        return nullptr;
    return &found->second[size_t(index)];
}

// Does not set m_activeDocument: callers do so first, so observers of the notification already
// read the new page. The type is stored after designChanged, which may have turned the active
// index to -1 for a blank template; the former type then lasts until the next template with pages.
void CCDAssistantDesignConroller::changeDesignElementWithIndex(int index)
{
    sw::NotificationCenter::defaultCenter().post(kActivePageChangedNotification,
                                                 static_cast<CCDocumentChanging*>(this));
    designChanged();
    if (index != -1 && m_activeDocument != -1)
        m_currDocumentType = documentTypeByDocIndex(index);
}

void CCDAssistantDesignConroller::setDesignElementWithIndex(int index)
{
    m_activeDocument = 0;
    if (!selectedRow())
        return;
    designChanged();
    m_activeDocument = std::max(0, index);
    changeDesignElementWithIndex(m_activeDocument);
}

void CCDAssistantDesignConroller::changeDesignElement(QObject* sender)
{
    auto* strip = qobject_cast<CCDPagesRadioMode*>(sender);
    if (!strip || m_previews.empty() || m_activeDocument == strip->tag())
        return;
    m_activeDocument = strip->selectedPage();
    changeDesignElementWithIndex(m_activeDocument);
}

// Takes the title as displayed. One that is not in the pop-up changes nothing.
void CCDAssistantDesignConroller::setCategoryName(const QString& title)
{
    const int index = m_categoryPopUp->findText(title);
    if (index < 0)
        return;
    m_categoryPopUp->setCurrentIndex(index);
    categoryChanged();
}

// Goes by the selection, not the current row, which can outlast a cleared selection. The pointer
// holds only until m_rows is next rebuilt.
const CCDAssistantDesignConroller::Row* CCDAssistantDesignConroller::selectedRow() const
{
    const QList<QListWidgetItem*> selected = m_table->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int row = m_table->row(selected.front());
    if (row < 0 || row >= int(m_rows.size()) || m_rows[size_t(row)].header)
        return nullptr;
    return &m_rows[size_t(row)];
}

QString CCDAssistantDesignConroller::documentPath() const
{
    const Row* row = selectedRow();
    return row ? row->path : QString();
}

bool CCDAssistantDesignConroller::isDesignSelect() const
{
    return selectedRow() != nullptr;
}

bool CCDAssistantDesignConroller::showNextButton() const
{
    const Row* row = selectedRow();
    return row && Lib::callsForImport(Lib::relativePath(row->path, row->listedFrom));
}

// Without a selection the answer is 0, which is also a real category, so isDesignSelect or
// showNextButton has to be asked first.
int CCDAssistantDesignConroller::getTemplateCategory() const
{
    const Row* row = selectedRow();
    return row ? Lib::importCategory(Lib::relativePath(row->path, row->listedFrom)) : 0;
}

bool CCDAssistantDesignConroller::isBlankTemplate() const
{
    const Row* row = selectedRow();
    return row && Lib::isBlank(Lib::relativePath(row->path, row->listedFrom));
}

// Reads the template afresh on each call, apart from the preview cache. error may be null when the
// caller needs no reason.
std::unique_ptr<CFTCDDocumentController>
CCDAssistantDesignConroller::createFTDocumentController(QString* error) const
{
    const QString path = documentPath();
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("No template is chosen.");
        return nullptr;
    }
    return Lib::readTemplate(path, error);
}

// Header titles are included so that positions match the table's rows.
QStringList CCDAssistantDesignConroller::pathDesign() const
{
    QStringList rows;
    for (const Row& row : m_rows)
        rows << row.path;
    return rows;
}
