#pragma once
// The side panel's design pane ("CatalogDesignView"): the picture browsers
// behind a row of page buttons ("clipart", "smart shapes", "custom folder",
// "generators", "collages"). It follows the main window, so that the
// generated-images browser can act on that window's canvas: the window's
// controller offers the canvas as its "docView" property and forwards its
// `windowDidUpdate:` here. It never becomes smaller than 100 x 50.

#include "views/CCDMinSizeView.h"

#include <QPointer>

#include <memory>

namespace Ui {
class CatalogDesignView;
}

class QButtonGroup;
class QGridLayout;

namespace sw {

class CCDCollagesBrowserView;
class CCGeneratorsBrowserView;
class CCPictBrowserView;
class CCustomFolderBrowserView;
class CShapeBrowserView;

class CCDCatalogDesignView : public CCDMinSizeView
{
    Q_OBJECT

public:
    explicit CCDCatalogDesignView(QWidget* parent = nullptr);
    ~CCDCatalogDesignView() override;

    static const QStringList& identifiers();

    CCPictBrowserView* pictBrowser() const { return m_pictBrowser; }
    // The pages the browsers go into.
    QWidget* page(const QString& identifier) const;
    // The other browsers, made when their page is first shown (null before).
    CShapeBrowserView* shapeBrowser() const { return m_shapeBrowser; }
    CCustomFolderBrowserView* customFolderBrowser() const { return m_customFolderBrowser; }
    CCGeneratorsBrowserView* generatorsBrowser() const { return m_generatorsBrowser; }
    CCDCollagesBrowserView* collagesBrowser() const { return m_collagesBrowser; }
    QButtonGroup* pageButtons() const { return m_buttons; }

    void selectDesignViewWithIdentifier(const QString& identifier);
    QString identifierOfSelectedDesignView() const;

    // Following the main window.
    void setMainWindow(QWidget* window);
    void mainWindowChanged(QWidget* window);
    void mainWindowResigned();
    void selectionChanged(const void* sender);
    Q_INVOKABLE void windowDidUpdate(QObject* window);
    QWidget* mainWindow() const { return m_mainWindow; }
    QObject* canvas() const { return m_canvas; }
    bool needsUpdate() const { return m_needsUpdate; }

signals:
    // The generated-images browser is to show what the canvas (null: none) holds.
    void updateGenerators(QObject* canvas);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // As many buttons to a row as the width gives room for their titles.
    void arrangeButtons(int width);

    void followActiveWindow();
    // Makes the page's browser and loads it, the first time it is shown.
    void preparePage(const QString& identifier);

    std::unique_ptr<Ui::CatalogDesignView> m_ui;
    QButtonGroup* m_buttons;
    QGridLayout* m_buttonGrid = nullptr;
    int m_buttonColumns = 0;
    CCPictBrowserView* m_pictBrowser;
    CShapeBrowserView* m_shapeBrowser = nullptr;
    CCustomFolderBrowserView* m_customFolderBrowser = nullptr;
    CCGeneratorsBrowserView* m_generatorsBrowser = nullptr;
    CCDCollagesBrowserView* m_collagesBrowser = nullptr;
    QPointer<QWidget> m_mainWindow;
    QPointer<QObject> m_canvas;
    bool m_needsUpdate = false;
};

} // namespace sw
