#pragma once
// The about panel's controller: version and copyright, and the credits
// scrolling slowly upwards, starting and ending off screen. Any key or click
// closes the panel. One controller serves one showing.
#include "app/CCDAboutPanel.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace Ui {
class About;
}
class QTextEdit;

class CCDAboutController : public QObject, public CCDAboutPanelDelegate
{
    Q_OBJECT
public:
    explicit CCDAboutController(QObject* parent = nullptr);
    ~CCDAboutController() override;

    // Runs the panel modally from the top of the credits.
    void showPanel();
    void hidePanel();
    void setShowsScroller(bool shows);
    // The credits of the resources ("Credits.rtf"); empty when they cannot be read.
    static QString textToScroll();

    // ---- scrolling
    void startScrollingAnimation();
    void stopScrollingAnimation();
    void scrollOneUnit();
    void setScrollAmount(int y);
    bool isScrolling() const { return m_scrollingTimer.isActive(); }
    long tickCnt() const { return m_tickCnt; }

    CCDAboutPanel* panelToDisplay() const { return m_panel.get(); }
    QTextEdit* textView() const;
    QString versionText() const;
    QString copyrightText() const;

    // ---- panel delegate
    bool handlesKeyDown(QEvent* event, QWidget* window) override;
    bool handlesMouseDown(QEvent* event, QWidget* window) override;
    void windowDidBecomeKey() override { startScrollingAnimation(); }

private:
    void displayVersionInfo();
    void loadTextToScroll();

    std::unique_ptr<CCDAboutPanel> m_panel;
    std::unique_ptr<Ui::About> m_ui;
    QTimer m_scrollingTimer;
    long m_tickCnt = 0;
};
