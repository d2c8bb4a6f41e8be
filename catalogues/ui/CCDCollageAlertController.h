#pragma once
// The tip the canvas shows before a dropped collage replaces the design,
// until the user turns it off ("FTShowCollageDialogAtStartUp").

#include <QObject>
#include <QPointer>

#include <memory>

namespace Ui {
class CollageAlert;
}

class QCheckBox;
class QDialog;
class QWidget;

namespace sw {

class CCDCollageAlertController : public QObject
{
    Q_OBJECT

public:
    // The one tip, made on first use.
    static CCDCollageAlertController* collageAlert();

    CCDCollageAlertController();
    ~CCDCollageAlertController() override;

    QDialog* window() const { return m_window.get(); }
    QCheckBox* checkBox() const;

    // The check box's action: on means the tip is not to be shown again.
    Q_INVOKABLE void showDialogAtStartupCheck(QObject* sender);
    bool showDialogAtStartupCheck() const { return m_show; }
    // The close button's action: ends the tip's modal run with code 0.
    Q_INVOKABLE void close(QObject* sender = nullptr);
    void showWindow();
    // Runs the tip modally over the window until it is closed; its code.
    int runOn(QWidget* window);

private:
    std::unique_ptr<QDialog> m_window;
    std::unique_ptr<Ui::CollageAlert> m_ui;
    bool m_show = true;
};

} // namespace sw
