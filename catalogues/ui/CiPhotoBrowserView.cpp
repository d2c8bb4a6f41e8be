/*
 * Shows one album of the photo library at a time, chosen in a pop-up. loadPictures() starts the
 * slow read on a one-thread pool and returns at once; the worker then queues fillPopup() back to
 * the view's thread, which fills the pop-up, picks the stored album and announces albumsLoaded().
 * m_loading and m_loaded are touched only on the view's side and let the read start once.
 */
#include "catalogues/ui/CiPhotoBrowserView.h"

#include "catalogues/CiPhoto.h"
#include "platform/Defaults.h"
#include "platform/Strings.h"
#include "ui_PhotoBrowserView.h"
#include "views/CiPhotoCatalog.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QThreadPool>

namespace sw {

namespace {

const QString kCategoryKey = QStringLiteral("FTRecentiPhotoCategory");

} // namespace

CiPhotoBrowserView::CiPhotoBrowserView(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::PhotoBrowserView>()), m_grid(new CiPhotoCatalog),
      m_pool(new QThreadPool(this))
{
    m_ui->setupUi(this);
    m_pool->setMaxThreadCount(1);
    // Narrower than 11 points the view keeps its size.
    setMinimumWidth(11);
    m_grid->installInScrollArea(m_ui->scrollView);
    m_ui->text->setText(swTr("Loading photo library..."));
    m_ui->text->hide();
    m_ui->text->setWordWrap(true);
    m_ui->progress->hide();
    connect(m_ui->categoryPopup, &QComboBox::activated, this, &CiPhotoBrowserView::categoryPopup);
}

CiPhotoBrowserView::~CiPhotoBrowserView()
{
    // A fillPopup() queued during this wait is never run: Qt drops the events still posted to an
    // object when it is destroyed.
    m_pool->waitForDone();
}

QComboBox* CiPhotoBrowserView::categoryPopupButton() const
{
    return m_ui->categoryPopup;
}

QString CiPhotoBrowserView::statusText() const
{
    // isVisibleTo() asks whether the label itself is hidden, so the text is reported even while
    // the page is not on screen.
    return m_ui->text->isVisibleTo(this) ? m_ui->text->text() : QString();
}

bool CiPhotoBrowserView::loadPictures()
{
    if (m_loaded || m_loading)
        return false;
    m_loading = true;
    m_ui->scrollView->hide();
    m_ui->text->setText(swTr("Loading photo library..."));
    m_ui->text->show();
    m_ui->progress->show();
    // The destructor waits for the pool, so the worker never outlives the view.
    m_pool->start([this] {
        // The first call makes the reader here, off the main thread, so that the call in
        // fillPopup() finds it ready.
        CiPhoto::sharedInstance();
        QMetaObject::invokeMethod(this, &CiPhotoBrowserView::fillPopup, Qt::QueuedConnection);
    });
    return true;
}

void CiPhotoBrowserView::fillPopup()
{
    const CiPhoto& reader = CiPhoto::sharedInstance();
    QComboBox* popup = m_ui->categoryPopup;
    popup->clear();
    // Item 0 stands for no album, which shifts the albums by one: album 0 is item 1.
    popup->addItem(QStringLiteral("-"));
    const int albums = reader.albumsCount();
    for (int album = 0; album < albums; ++album)
        popup->addItem(reader.albumName(album));

    const Defaults& defaults = Defaults::standard();
    const int last = popup->count() - 1;
    // With nothing stored the first album is taken. With 3 albums last is 3, so a stored 7 or -1
    // becomes 3, while a stored 0 keeps "-".
    qint64 stored = defaults.hasStoredValue(kCategoryKey) ? defaults.integerForKey(kCategoryKey) : 1;
    // Out of range either way: the last album, not no item.
    if (stored > last || stored < 0)
        stored = last;
    const int item = int(stored);
    if (popup->count() > 1) {
        popup->setCurrentIndex(item);
        // setCurrentIndex() does not emit activated, which comes from the user's choice only, so
        // the grid is filled by a direct call.
        categoryPopup(item);
    }
    m_ui->progress->hide();
    // Without albums the label stays to say why, in place of an empty grid.
    const QString why = albums > 0 ? QString()
                        : !reader.loadError().isEmpty()
                            ? swTr("The photo library could not be read: %1").arg(reader.loadError())
                            : CiPhoto::missingLibraryText();
    m_ui->text->setText(why);
    m_ui->text->setVisible(!why.isEmpty());
    popup->setEnabled(albums > 0);
    popup->setToolTip(why);
    m_ui->scrollView->show();
    // Both flags change before the signal, so its receivers already see the view as loaded.
    m_loading = false;
    m_loaded = true;
    emit albumsLoaded();
}

void CiPhotoBrowserView::categoryPopup(int item)
{
    if (item <= 0)
        m_grid->clearMatrix();
    else
        m_grid->changeAlbum(item - 1);
}

} // namespace sw
