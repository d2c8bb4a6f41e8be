#pragma once
// The video pane ("iDVD"): the texts of an iDVD project (disc name, menu
// titles, button labels) as plain lines in the preview, and the pictures the
// project holds or uses in the picture area. It opens the application's last
// project by itself; the user can choose another. It has no import formats.

#include "import/VideoPaneModel.h"
#include "import/ui/CCDImportMediaController.h"

#include <memory>

namespace Ui {
class ImportVideo;
}
class ImportPictureArea;

class CCDImportVideoController : public CCDImportMediaController
{
    Q_OBJECT
public:
    // The project is the last one of the application's preferences under home.
    explicit CCDImportVideoController(const QString& home, QObject* parent = nullptr);
    explicit CCDImportVideoController(QObject* parent = nullptr);
    ~CCDImportVideoController() override;

    const VideoPaneModel& videoModel() const { return m_video; }
    QString currentProject() const { return m_video.currentProject(); }

    // Another project chosen: its texts and pictures.
    void projectButton();
    // The project to open; empty when none was chosen.
    QString browseProject();
    void loadPictures();
    void loadTextData();

    void updateControls() override;
    // An alert saying why the project's data was refused, when it was.
    void tellRefusal();

    ImportPictureArea* pictCatalog() const;

private:
    std::unique_ptr<Ui::ImportVideo> m_ui;
    VideoPaneModel m_video;
};
