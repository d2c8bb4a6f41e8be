#pragma once
// The assistant's import page: it embeds the page's own instance of the
// import sheet a template asks for (0 music library, 1 photo library, 2 folder
// of files), made on first need and kept with its loaded data for the life of
// the page. The sources are rows installed at start-up (setSources), each
// saying everything about one: its category, its sheet, how the sheet loads,
// and which side-panel pane takes its records on in the new document.
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CCDImportDialogController;
class QWidget;

class CCDAssistantImportConroller : public QObject
{
    Q_OBJECT
public:
    struct Source
    {
        int category = -1;                // what a template's folder asks for
        const char* sheetClass = nullptr; // the class its sheets inherit
        QString tab;                      // the side panel's tab showing its records in the document
        int paneType = -1;                // that tab's pane (CCatalogTabView::importMediaControllerWithType)
        bool reloads = false;             // loads at every setup of the page (asking for a folder), not once
        bool pictures = true;             // its sheet delivers pictures with the records
        // A new sheet, loaded from its form.
        std::function<std::unique_ptr<CCDImportDialogController>()> make;
        // The sheet's container view (its getView).
        std::function<QWidget*(CCDImportDialogController& sheet)> view;
        std::function<void(CCDImportDialogController& sheet)> load;
    };
    static void setSources(std::vector<Source> sources);
    static const std::vector<Source>& sources();
    // The row of the source whose sheet this is; null for none.
    static const Source* sourceOfSheet(const CCDImportDialogController& sheet);

    explicit CCDAssistantImportConroller(QWidget* containerView, QObject* parent = nullptr);
    ~CCDAssistantImportConroller() override;

    // Puts the category's sheet into the container and starts its loading.
    void setupImportDialog(int category);
    // The sheet of the category last set up, made when missing; null for
    // another category or without a factory.
    CCDImportDialogController* mediaController();
    int mediaControllerIndex() const { return m_mediaController; }
    // The records of the category's sheet when it exists (none otherwise).
    QVariantList importedData() const;
    // The pictures of the music or photo sheet; none for the folder.
    QVariantList importedImages() const;

private:
    CCDImportDialogController* existingSheet() const;
    void takeBackViews();

    QWidget* m_containerView;
    int m_mediaController = -1;
    std::map<int, std::unique_ptr<CCDImportDialogController>> m_sheets;
};
