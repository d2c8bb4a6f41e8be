/*
 * Shows the texts and pictures of one iDVD project, with m_video as the source for both. After
 * construction and after each newly chosen project the same steps run in order: loadPictures fills
 * the grid, loadTextData copies the texts into the base's model, and updateControls refreshes the
 * controls. A project that was refused is explained in an alert once the pane is up to date.
 */
#include "import/ui/CCDImportVideoController.h"

#include "import/ImportFormats.h"
#include "import/ui/ImportPictureArea.h"
#include "platform/ui/DialogRunner.h"

#include "ui_ImportVideo.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

CCDImportVideoController::CCDImportVideoController(const QString& home, QObject* parent)
    : CCDImportMediaController(ImportFormats::VideoPane, parent), m_ui(std::make_unique<Ui::ImportVideo>()),
      m_video(home)
{
    auto* view = new QWidget;
    m_ui->setupUi(view);
    m_ui->_pictCatalog->setEmptyStateText(tr("No Images"));
    setUpPane({.view = view,
               .splitView = m_ui->_splitView,
               .formatsPopUp = m_ui->_importDataFormatsPopUp,
               .picturesShare = 1});
    // No formats: the popup stays empty.
    m_ui->_importDataFormatsPopUp->clear();
    connect(m_ui->_projectButton, &QPushButton::clicked, this, &CCDImportVideoController::projectButton);

    loadPictures();
    loadTextData();
    updateControls();
    loadObjectViewHeight();
    // Once the pane is in its window.
    if (!m_video.refusal().isEmpty())
        QTimer::singleShot(0, this, &CCDImportVideoController::tellRefusal);
}

CCDImportVideoController::CCDImportVideoController(QObject* parent)
    : CCDImportVideoController(QDir::homePath(), parent)
{
}

CCDImportVideoController::~CCDImportVideoController() = default;

ImportPictureArea* CCDImportVideoController::pictCatalog() const
{
    return m_ui->_pictCatalog;
}

QString CCDImportVideoController::browseProject()
{
    sw::FilePanelRequest request;
    request.name = QStringLiteral("ChooseiDVDProject");
    request.title = tr("Choose iDVD project");
    request.fileTypes = {QStringLiteral("dvdproj")};
    // The panel opens where the current project lies: for /films/Trip.dvdproj the folder is /films
    // and the name Trip.dvdproj.
    if (!m_video.currentProject().isEmpty()) {
        const QFileInfo project(m_video.currentProject());
        request.directory = project.absolutePath();
        request.fileName = project.fileName();
    }
    request.window = view() ? view()->window() : nullptr;
    const sw::FilePanelResult result = sw::DialogRunner::runOpenPanel(request);
    if (result.code != sw::DialogRunner::OKButton || result.paths.isEmpty())
        return QString();
    return result.paths.first();
}

void CCDImportVideoController::projectButton()
{
    const QString project = browseProject();
    if (project.isEmpty())
        return;
    // The model takes the project first, since both loads read from it.
    m_video.setProject(project);
    loadPictures();
    loadTextData();
    updateControls();
    emit importedDataChanged();
    tellRefusal();
}

void CCDImportVideoController::tellRefusal()
{
    // Tested here too, as projectButton calls this after every choice, refused or not.
    if (m_video.refusal().isEmpty())
        return;
    sw::AlertRequest alert;
    alert.name = QStringLiteral("VideoProjectRefused");
    alert.messageText = tr("The project could not be imported.");
    alert.informativeText = m_video.refusal();
    alert.window = view() ? view()->window() : nullptr;
    sw::DialogRunner::runAlert(alert);
}

void CCDImportVideoController::loadPictures()
{
    m_ui->_pictCatalog->setItems(m_video.pictureItems());
    // No program on Linux keeps iDVD projects: without one copied here the
    // pane says so rather than showing an empty grid.
    const bool noProject = m_video.currentProject().isEmpty() || !QFileInfo::exists(m_video.currentProject());
    // A path whose file is gone counts as no project; a project that is there but holds no
    // pictures gets the short text.
    m_ui->_pictCatalog->setEmptyStateText(
        noProject
            ? tr("No iDVD project: iDVD projects are made on a Mac, and no program on this computer keeps "
                 "them. Choose a project copied from a Mac to import its texts and pictures.")
            : tr("No Images"));
}

void CCDImportVideoController::loadTextData()
{
    // Copies just the ImportPaneModel part, and one way: nothing here copies the base's model back
    // into m_video, so a reload replaces what was changed there.
    model() = static_cast<const ImportPaneModel&>(m_video);
}

void CCDImportVideoController::updateControls()
{
    CCDImportMediaController::updateControls();
    // After the base's own update, so that this setting has the last word; with no formats the
    // popup stays disabled.
    if (QComboBox* popup = formatsPopUp())
        popup->setEnabled(false);
}
