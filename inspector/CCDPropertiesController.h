#pragma once
// The properties window: one floating tool window with six pages chosen by a
// tool bar, showing the selection of the main document window's canvas. A
// selection change of that canvas marks the window; the next window-update
// pass refreshes the shown page once, however many changes came.
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class CFTCDView;
class QActionGroup;
class QWidget;

namespace Ui {
class PropertiesPanel;
}

namespace sw {

class CCDPropertiesSubView;

class CCDPropertiesController : public QObject
{
    Q_OBJECT
public:
    // Page indexes, tool bar tags and menu tags alike.
    enum Page { DesignElementPage, GeometryPage, GraphicPage, ImagePage, TextPage, AlignmentPage, PageCount };

    // Points the font manager's size listener at the Text page and makes a
    // changed preference (the unit) refresh the shown page.
    static void install();
    static CCDPropertiesController& sharedPropertiesController();
    static bool exists();
    // Deletes the shared controller and its window (tests).
    static void reset();
    ~CCDPropertiesController() override;

    QWidget* window() const { return m_window.get(); }
    CCDPropertiesSubView* page(int index) const;
    // The page's height as loaded; 0, logged, for an index without a page.
    int loadedHeight(int index) const;

    // Shows the page whose index is the sender's tag, the window's top edge kept.
    Q_INVOKABLE void propertiesTabChange(QObject* sender);
    void selectTabAtIndex(int index);
    int selectedTabIndex() const;
    // The window shows and its page's colour well is active.
    bool colorActive() const;
    void setFontSizeControls(float size);
    // The inspected canvas's kernel view; null without one.
    CFTCDView* ftView() const;
    QObject* inspectingDocView() const { return m_inspectingDocView.data(); }
    QWidget* mainWindow() const { return m_mainWindow.data(); }
    bool needsUpdate() const { return m_bNeedsUpdate; }
    // Marks the shown page for a refresh in the next update pass (a changed unit).
    void setNeedsUpdate() { m_bNeedsUpdate = true; }

    // Adopts the window: its canvas when it is a document window, else none.
    void setMainWindow(QWidget* window);
    void mainWindowChanged(QWidget* window);
    void mainWindowResigned();
    Q_INVOKABLE void windowDidUpdate(QObject* window);

private:
    CCDPropertiesController();
    void selectionChanged(const void* sender);
    // Sets the refresh flag and asks for an update pass.
    void markForUpdate();
    void followActiveWindow();
    void didSelectPage(int index);

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<Ui::PropertiesPanel> m_ui;
    QActionGroup* m_toolbarItems = nullptr;
    QPointer<QWidget> m_mainWindow;
    QPointer<QObject> m_inspectingDocView;
    bool m_bNeedsUpdate = false;
    std::vector<CCDPropertiesSubView*> m_subViewsList;
    std::vector<int> m_subViewsHeights; // as loaded, in page order
};

} // namespace sw
