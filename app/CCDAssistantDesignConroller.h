#pragma once
// The assistant's design page: the category pop-up ("All", the category
// folders of the template root, "My Templates", "Custom Folder..."), the list
// of templates of the category taken (in "All", a header row per folder), and
// reading the chosen template. Rows remembered per category last for the
// running process.
#include <QObject>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class CFTCDDocumentController;
class QComboBox;
class QListWidget;
class QWidget;

class CCDAssistantDesignConroller : public QObject
{
    Q_OBJECT
public:
    CCDAssistantDesignConroller(QComboBox* categoryPopUp, QListWidget* table, QWidget* window,
                                QObject* parent = nullptr);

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

    QComboBox* m_categoryPopUp;
    QListWidget* m_table;
    QWidget* m_window;
    QStringList m_pathCategory;
    std::vector<FolderRecord> m_folderList;
    std::vector<Row> m_rows;
    QString m_lastPopupItem;
    std::map<QString, int> m_recentDesignIndex;
    bool m_filling = false;
};
