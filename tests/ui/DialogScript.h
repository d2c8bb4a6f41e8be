#pragma once
// Answers the application's dialogs in a test, by request name, in order.
// A request nobody scripted fails the running test and is cancelled, so a
// test never waits on a dialog. Installing a script stacks it over the one
// before; destroying it restores that one.
#include "platform/ui/DialogRunner.h"

#include <QList>
#include <QStringList>

class QWidget;
#include <functional>

class DialogScript : public sw::DialogRunner::Handler
{
public:
    // Gets the real dialog (to fill in its fields) and returns its code; an alert's gets none.
    using Driver = std::function<int(QDialog* dialog)>;

    DialogScript();
    ~DialogScript() override;
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Dialogs, sheets and alerts.
    void answer(const QString& name, int code);
    void drive(const QString& name, Driver driver);
    // Open and save panels.
    void answerPanel(const QString& name, int code, const QStringList& paths = {});
    // Gets the panel's accessory view (to set its boxes) before answering.
    using AccessoryDriver = std::function<void(QWidget* accessory)>;
    void drivePanel(const QString& name, AccessoryDriver driver, int code, const QStringList& paths = {});

    // The names of the requests seen, in order.
    QStringList seen() const { return m_seen; }
    QList<sw::AlertRequest> alerts() const { return m_alerts; }
    QList<sw::FilePanelRequest> panels() const { return m_panels; }
    // True when every scripted answer was used.
    bool finished() const { return m_steps.isEmpty(); }

    int runDialog(QDialog* dialog, const QString& name) override;
    int runAlert(const sw::AlertRequest& request) override;
    sw::FilePanelResult runOpenPanel(const sw::FilePanelRequest& request) override;
    sw::FilePanelResult runSavePanel(const sw::FilePanelRequest& request) override;

private:
    struct Step
    {
        QString name;
        int code = 0;
        Driver driver;
        QStringList paths;
        AccessoryDriver accessory;
    };
    // The next step when it is for this name; fails the test otherwise.
    bool take(const QString& name, Step& step);

    sw::DialogRunner::Handler* m_previous = nullptr;
    QList<Step> m_steps;
    QStringList m_seen;
    QList<sw::AlertRequest> m_alerts;
    QList<sw::FilePanelRequest> m_panels;
};
