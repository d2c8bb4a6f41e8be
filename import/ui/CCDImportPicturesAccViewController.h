#pragma once
// The check box under the photo pane's picture-folder panel: refill the
// design's data holders right after the folder is imported, the setting every
// import sheet's rearrange check box shows. Its view goes to the panel as
// the request's accessory view.

#include <QObject>

#include <memory>

class QCheckBox;
class QWidget;

namespace Ui {
class importPicturesAccessoryView;
}

class CCDImportPicturesAccViewController : public QObject
{
    Q_OBJECT
public:
    // Loads the form; the check box shows the stored setting.
    explicit CCDImportPicturesAccViewController(QObject* parent = nullptr);
    ~CCDImportPicturesAccViewController() override;

    // The accessory view, its box showing the setting as it now stands (a sheet
    // may have changed it since the last panel).
    QWidget* openView();
    QCheckBox* automaticallyReplaceCheck() const;

    // The check box was clicked: stores its state.
    void automaticallyReplace(bool on);

private:
    std::unique_ptr<Ui::importPicturesAccessoryView> m_ui;
    std::unique_ptr<QWidget> m_openView;
};
