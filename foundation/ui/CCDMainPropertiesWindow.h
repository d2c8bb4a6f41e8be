#pragma once
// The Preferences window (Preferences.ui): three pages whose controls store
// their preference at once through the shared CCDMainPropertiesController.
// Made when first shown and kept.

#include <QDialog>

#include <memory>

class CCDMainPropertiesController;
class QButtonGroup;
namespace Ui {
class Preferences;
}

class CCDMainPropertiesWindow : public QDialog
{
    Q_OBJECT
public:
    explicit CCDMainPropertiesWindow(CCDMainPropertiesController& controller, QWidget* parent = nullptr);
    ~CCDMainPropertiesWindow() override;

    // Makes this window the one the shared preferences show and close.
    static void install();
    // The window once it has been shown; null before.
    static CCDMainPropertiesWindow* sharedWindow();
    // Deletes the shared window (tests, and when the application quits).
    static void deleteShared();

    // The import sheet may have changed this preference meanwhile.
    void updateAppleScriptCheck();

private:
    void awakeFromNib();
    void connectControls();
    void showResolution(double resolution);

    std::unique_ptr<Ui::Preferences> m_ui;
    CCDMainPropertiesController& m_controller;
    QButtonGroup* m_units = nullptr;
    QButtonGroup* m_orderFirstName = nullptr;
};
