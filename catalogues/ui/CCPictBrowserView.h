#pragma once
// The "Clipart" page of the side panel: the clip art one category at a time
// (chosen in the pop-up), the pictures of a folder the user picks ("Choose
// custom folder"), a keyword search in the collection or an internet search,
// chosen in the search field's mode menu. The grid's clicks send
// "replaceImage:" along the responder chain.

#include "catalogues/CCArtElement.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace Ui {
class PictBrowserView;
}

class QComboBox;
class QScrollArea;

namespace sw {

class CCClipArtCatalogue;
class CCGoogleSearch;
class CCGoogleSearchItem;
class CCPictCatalog;
class CCSearchField;

class CCPictBrowserView : public QWidget
{
    Q_OBJECT

public:
    // The folders default to the content library's.
    explicit CCPictBrowserView(QWidget* parent = nullptr, const QString& categoriesFolder = QString(),
                               const QString& indexPath = QString());
    ~CCPictBrowserView() override;

    CCSearchField* searchField() const;
    QComboBox* categoryPopupButton() const;
    CCPictCatalog* catalog() const { return m_grid; }
    CCGoogleSearch* internetSearch() const { return m_search; }
    const QList<CCArtElement>& artElements() const { return m_elements; }
    // The localized title of what the grid shows: a category or "Search Result".
    QString currentCategoryName() const { return m_currentName; }

    // Shows the category of pop-up item n (category n - 1), or the custom folder.
    void categoryPopup(int item);
    Q_INVOKABLE void searchText(QObject* sender);
    Q_INVOKABLE void searchInternet(QObject* sender);
    Q_INVOKABLE void stopSearch(QObject* sender);

    // The internet search's callbacks.
    void prepareMatrixWithSender(CCGoogleSearch* search);
    void DynamicAddImage(CCGoogleSearch* search, CCGoogleSearchItem* item);
    void resetSearchField(CCGoogleSearch* search);

    // Set once: the search field's next responder, and the focus after a category choice.
    void setViewResponder(QWidget* responder);

private:
    void fillPopup();
    void resetForBrowsing();
    void chooseCustomFolder();
    void showSearchResult();
    void finishChoice();
    double scrollOffset() const;

    std::unique_ptr<Ui::PictBrowserView> m_ui;
    std::unique_ptr<CCClipArtCatalogue> m_catalogue;
    CCPictCatalog* m_grid;
    CCGoogleSearch* m_search;
    QList<CCArtElement> m_elements;
    QString m_currentCategory; // the category shown, or empty
    QString m_currentName;
    QString m_customFolder;
    int m_lastItem = 0;
    QPointer<QWidget> m_viewResponder;
};

} // namespace sw
