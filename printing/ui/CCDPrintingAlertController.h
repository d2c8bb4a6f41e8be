#pragma once
// The tip shown before printing on the disc trays of some printers, until the
// user switches it off ("FTShowPrintingDialogAtStartUp"). One for the process.

#include <QDialog>

#include <memory>

namespace Ui {
class PrintingAlert;
}

class CCDPrintingAlertController : public QDialog
{
    Q_OBJECT
public:
    static CCDPrintingAlertController& printingAlert();
    // Forgets the shared tip (tests).
    static void resetShared();

    CCDPrintingAlertController();
    ~CCDPrintingAlertController() override;

    // The tip is still to be shown.
    bool showDialogAtStartupCheck() const { return m_showDialogAtStartup; }
    // The checkbox's action: ticked switches the tip off.
    void showDialogAtStartupCheck(bool ticked);
    // Ends the tip's run with 0.
    void close();
    // Runs the tip modally over the window; answers its code.
    int runOn(QWidget* window);

    // Whether printing on this maker's disc tray shows the tip.
    static bool isTipManufacturer(const QString& manufacturer);

private:
    std::unique_ptr<Ui::PrintingAlert> m_ui;
    bool m_showDialogAtStartup = true;
};
