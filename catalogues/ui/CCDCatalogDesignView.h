#pragma once
// The side panel's design pane ("CatalogDesignView"): the picture browsers
// behind a row of page buttons ("clipart", "smart shapes", "custom folder",
// "generators", "collages"). It follows the main window, so that the
// generated-images browser can act on that window's canvas: the window's
// controller offers the canvas as its "docView" property and forwards its
// `windowDidUpdate:` here.

#include <QPointer>
#include <QWidget>

#include <memory>

namespace Ui {
class CatalogDesignView;
}

class QButtonGroup;

namespace sw {

class CCPictBrowserView;

class CCDCatalogDesignView : public QWidget
{
    Q_OBJECT

public:
    explicit CCDCatalogDesignView(QWidget* parent = nullptr);
    ~CCDCatalogDesignView() override;

    static const QStringList& identifiers();

    CCPictBrowserView* pictBrowser() const { return m_pictBrowser; }
    // The pages the other browsers go into.
    QWidget* page(const QString& identifier) const;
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

private:
    void followActiveWindow();

    std::unique_ptr<Ui::CatalogDesignView> m_ui;
    QButtonGroup* m_buttons;
    CCPictBrowserView* m_pictBrowser;
    QPointer<QWidget> m_mainWindow;
    QPointer<QObject> m_canvas;
    bool m_needsUpdate = false;
};

} // namespace sw
