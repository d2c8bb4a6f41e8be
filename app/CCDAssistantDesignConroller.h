#pragma once
// The assistant's design page: the category pop-up ("All", the category
// folders of the template root, "My Templates", "Custom Folder..."), the list
// of templates of the category taken (in "All", a header row per folder), and
// reading the chosen template. The chosen template's design elements show in
// the page strip and its active one in the preview. Rows remembered per
// category last for the running process.
#include "document/CCDDocument.h"
#include "document/CCDocumentChanging.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class CCDPagesRadioMode;
class CFTCDDocumentController;
class QComboBox;
class QLabel;
class QListWidget;
class QWidget;

class CCDAssistantDesignConroller : public QObject, public CCDocumentChanging
{
    Q_OBJECT
public:
    // The preview and the page strip may be null (no previews shown).
    CCDAssistantDesignConroller(QComboBox* categoryPopUp, QListWidget* table, QWidget* window,
                                QLabel* preview = nullptr, CCDPagesRadioMode* designElementMatrix = nullptr,
                                QObject* parent = nullptr);
    ~CCDAssistantDesignConroller() override;

    void reloadData(bool reload, bool select);
    // The pop-up's action.
    void categoryChanged();
    int changeCategoryAll();
    int changeCategory(const QString& folder);
    void setCategoryName(const QString& title);

    // ---- for the assistant
    QString documentPath() const;
    bool isDesignSelect() const;
    bool showNextButton() const;
    // 0 music library, 1 photo library, 2 folder of files.
    int getTemplateCategory() const;
    bool isBlankTemplate() const;
    // The chosen template read; null with *error when it cannot be used.
    std::unique_ptr<CFTCDDocumentController> createFTDocumentController(QString* error = nullptr) const;

    // ---- the chosen template's design elements
    // The preview shown again for the active design element.
    void designChanged();
    // The first design element of the type, -1 when none.
    int designIndexForDocumentType(int type) const;
    // 3 (disc label) when there is no such design element.
    int documentTypeByDocIndex(int index) const;
    void setDesignElementWithIndex(int index);
    void changeDesignElementWithIndex(int index);
    // The page strip's click (its selectedPage() and tag()).
    void changeDesignElement(QObject* sender);
    // The cached preview of a template's design element; null when none.
    const CCDDocument::PreviewEntry* dictionaryForDocumentPath(const QString& path, int index) const;
    int currentDocumentType() const { return m_currDocumentType; }

    // ---- CCDocumentChanging
    int activeDocument() const override { return m_activeDocument; }
    QVariantList availableDocumentTypes() const override;
    QString descriptionByDocIndex(unsigned index) const override;

    // One entry per pop-up item: "" for "All" and an unchosen custom folder,
    // "-" for separators, else the folder.
    const QStringList& pathCategory() const { return m_pathCategory; }
    // The table's rows: header titles and template paths.
    QStringList pathDesign() const;

private:
    struct Row
    {
        QString path; // the template, or the header's title
        QString listedFrom;
        bool header = false;
    };
    struct FolderRecord
    {
        QString path;
        QString title;
        QString listedFrom;
    };

    void appendTemplates(const QString& folder, const QString& listedFrom);
    void fillTable();
    void tableSelectionChanged();
    const Row* selectedRow() const;
    QString listedFromFor(const QString& folder) const;

    const std::vector<CCDDocument::PreviewEntry>* selectedPreviews() const;

    QComboBox* m_categoryPopUp;
    QListWidget* m_table;
    QWidget* m_window;
    QLabel* m_preview;
    // A sibling widget of the assistant: it may go first when the assistant closes.
    QPointer<CCDPagesRadioMode> m_designElementMatrix;
    // Template path -> its previews, made once per showing.
    std::map<QString, std::vector<CCDDocument::PreviewEntry>> m_previews;
    int m_activeDocument = 0;
    int m_currDocumentType = 3;
    QStringList m_pathCategory;
    std::vector<FolderRecord> m_folderList;
    std::vector<Row> m_rows;
    QString m_lastPopupItem;
    std::map<QString, int> m_recentDesignIndex;
    bool m_filling = false;
};
