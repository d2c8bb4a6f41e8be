#pragma once
// The assistant's import page: it embeds the page's own instance of the
// import sheet a template asks for (0 music library, 1 photo library, 2 folder
// of files), made on first need and kept with its loaded data for the life of
// the page, so the libraries load once and the folder each time the page is
// set up. Which sheet classes serve, how their container view is found and
// how each loads is filled in from outside (setSheetFactory): the sheets live
// in the import layer's interface folder.
#include <QObject>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>

class CCDImportDialogController;
class QWidget;

class CCDAssistantImportConroller : public QObject
{
    Q_OBJECT
public:
    struct SheetFactory
    {
        // A new sheet of the category, loaded from its form; null when none serves.
        std::function<std::unique_ptr<CCDImportDialogController>(int category)> make;
        // The sheet's container view (its getView).
        std::function<QWidget*(CCDImportDialogController& sheet)> view;
        // Starts loading: the music library, the photo library, or the folder (asking for it).
        std::function<void(CCDImportDialogController& sheet, int category)> load;
    };
    static void setSheetFactory(SheetFactory factory);
    static bool hasSheetFactory();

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
