#pragma once
// The about panel: white, with a title bar and a close button, taking keys and
// clicks; its delegate sees each key press and mouse press first and may
// consume it.
#include <QDialog>

class CCDAboutPanelDelegate
{
public:
    virtual ~CCDAboutPanelDelegate() = default;
    virtual bool handlesKeyDown(QEvent* event, QWidget* window) = 0;
    virtual bool handlesMouseDown(QEvent* event, QWidget* window) = 0;
    virtual void windowDidBecomeKey() = 0;
};

class CCDAboutPanel : public QDialog
{
    Q_OBJECT
public:
    explicit CCDAboutPanel(CCDAboutPanelDelegate* delegate, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool offer(QEvent* event);

    CCDAboutPanelDelegate* m_delegate;
};
