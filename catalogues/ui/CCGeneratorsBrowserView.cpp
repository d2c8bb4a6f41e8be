/*
 * Shows the pictures found under the generated-images folder and keeps the grid in step with the
 * disk. loadPictures fills the grid, points the watcher at the folder and its subfolders and
 * stores a signature of their listing. A watcher signal or a validate notification compares a
 * fresh signature with the stored one and reloads on a difference, while the reload notification
 * loads regardless. The Generate and Add buttons only send actions, and Add is enabled according
 * to the canvas selection.
 */
#include "catalogues/ui/CCGeneratorsBrowserView.h"

#include "catalogues/CCFolderWatcher.h"
#include "catalogues/CCPictureFolder.h"
#include "foundation/CAEnvironment.h"
#include "kernel/components/CFTComponent.h"
#include "kernel/view/CFTACoreView.h"
#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/Workspace.h"
#include "platform/ui/ActionRouter.h"
#include "ui_GeneratorsBrowserView.h"
#include "views/CCPictCatalog.h"

#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace sw {

namespace {

CCGeneratorsBrowserView::CoreViewOfCanvas& coreViewHook()
{
    // One hook serves all views. It is created on first use and stays empty until
    // setCoreViewOfCanvas installs one.
    static CCGeneratorsBrowserView::CoreViewOfCanvas hook;
    return hook;
}

} // namespace

void CCGeneratorsBrowserView::setCoreViewOfCanvas(CoreViewOfCanvas hook)
{
    coreViewHook() = std::move(hook);
}

CCGeneratorsBrowserView::CCGeneratorsBrowserView(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::GeneratorsBrowserView>()), m_grid(new CCPictCatalog),
      m_watcher(new CCFolderWatcher(this))
{
    m_ui->setupUi(this);
    m_grid->installInScrollArea(m_ui->scrollView);
    m_grid->setAction(QStringLiteral("replaceImage:"));
    m_grid->setLoadByReference(false);
    m_ui->generateButton->setText(swTr("Generate"));
    m_ui->addButton->setText(swTr("Add"));
    m_ui->rearrangeButton->setText(swTr("Rearrange"));
    // Stays off until updateWithCoreView finds a picture selected.
    m_ui->addButton->setEnabled(false);
    connect(m_ui->generateButton, &QPushButton::clicked, this, [this] { generateButton(this); });
    connect(m_ui->addButton, &QPushButton::clicked, this, [this] { addButton(this); });
    connect(m_ui->rearrangeButton, &QPushButton::clicked, this, [this] { rearrangeButton(this); });
    // Connected to the validating method rather than the reloading one, so a signal that leaves
    // the listing as it was costs no refill.
    connect(m_watcher, &CCFolderWatcher::changed, this,
            &CCGeneratorsBrowserView::generatorsNeedsValidateData);

    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("GeneratorsNeedsReloadData Notification"), nullptr,
                       [this](const Notification&) { generatorsNeedsReloadData(); });
    center.addObserver(this, QStringLiteral("GeneratorsNeedsValidateData Notification"), nullptr,
                       [this](const Notification&) { generatorsNeedsValidateData(); });
}

CCGeneratorsBrowserView::~CCGeneratorsBrowserView()
{
    // The handlers registered in the constructor capture this, so they must be removed before the
    // object goes.
    NotificationCenter::defaultCenter().removeObserver(this);
}

QString CCGeneratorsBrowserView::generatorsPath()
{
    return CAEnvironment::generatorsPath();
}

// Without an argument this gives the widget; the overload that takes a sender performs the
// button's action. The other two buttons follow the same pattern.
QPushButton* CCGeneratorsBrowserView::addButton() const
{
    return m_ui->addButton;
}

QPushButton* CCGeneratorsBrowserView::generateButton() const
{
    return m_ui->generateButton;
}

QPushButton* CCGeneratorsBrowserView::rearrangeButton() const
{
    return m_ui->rearrangeButton;
}

// With load false nothing is read: the call can still scroll, and it answers whether an earlier
// call has loaded the pictures.
bool CCGeneratorsBrowserView::loadPictures(bool load, bool scrollToRecent)
{
    if (load) {
        const QString folder = generatorsPath();
        const QStringList entries = CCPictureFolder::recursiveEntries(folder, false);
        m_grid->changeBySearch(CCPictureFolder::pictureItems(folder, entries), folder);
        // Worked out anew at each load, so subfolders created since the last one are watched too.
        // The signature must cover the same folders as the one in generatorsNeedsValidateData, or
        // the two would not match.
        const QStringList folders = CCPictureFolder::withSubFolders(folder);
        m_watcher->watch(folders);
        m_signature = CCPictureFolder::listingSignature(folders);
        m_loaded = true;
        ++m_loadCount;
    }
    if (scrollToRecent)
        m_ui->scrollView->verticalScrollBar()->setValue(m_ui->scrollView->verticalScrollBar()->maximum());
    return m_loaded;
}

void CCGeneratorsBrowserView::generatorsNeedsReloadData()
{
    loadPictures(true, true);
}

void CCGeneratorsBrowserView::generatorsNeedsValidateData()
{
    // The whole listing is compared: one picture deleted and another added keeps the count.
    if (m_loaded &&
        CCPictureFolder::listingSignature(CCPictureFolder::withSubFolders(generatorsPath())) == m_signature)
        return;
    // Also reached before the first load, when there is no stored signature to compare.
    loadPictures(true, true);
}

void CCGeneratorsBrowserView::generateButton(QObject*)
{
    ActionRouter::sendAction(QStringLiteral("generatorsBrowserViewGenerateButton:"), nullptr, this);
}

void CCGeneratorsBrowserView::addButton(QObject*)
{
    ActionRouter::sendAction(QStringLiteral("generatorsBrowserViewGenerateAddButton:"), nullptr, this);
}

void CCGeneratorsBrowserView::rearrangeButton(QObject*)
{
    const QString folder = generatorsPath();
    if (folder.isEmpty())
        return;
    // Creates the folder if it is missing, so that there is something to open; an existing folder
    // is left as it is.
    QDir().mkpath(folder);
    Workspace::openFile(folder);
}

void CCGeneratorsBrowserView::updateWithCoreView(const CFTACoreView* view)
{
    // Only the first selected component counts: a picture in second place behind something else
    // leaves Add disabled. The tests run in this order because front() must not be called on an
    // empty selection.
    const bool picture = view && !view->mSelection.empty() && view->mSelection.front() &&
                         view->mSelection.front()->getClassID() == ComponentClass::kPicture;
    m_ui->addButton->setEnabled(picture);
}

void CCGeneratorsBrowserView::updateWithCanvas(QObject* canvas)
{
    const CoreViewOfCanvas& hook = coreViewHook();
    // With no canvas or no hook installed, the null view disables Add.
    updateWithCoreView(canvas && hook ? hook(canvas) : nullptr);
}

} // namespace sw
