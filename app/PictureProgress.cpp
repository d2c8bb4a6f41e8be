/*
 * Polls a document's PictureBudget on a timer and turns its counts into a small strip widget. Each
 * refresh picks one of three states: reading, with a busy bar and Stop; a count of pictures left
 * unread; or hidden. The timer runs while the widget is hidden too, since a refresh is what brings
 * it back.
 */
#include "app/PictureProgress.h"

#include "platform/Strings.h"
#include "platform/picture/PictureBudget.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

namespace sw {

namespace {

// Work shorter than this shows nothing: most pictures are decided within it.
constexpr qint64 kShownAfterMilliseconds = 1000;
constexpr int kLookMilliseconds = 250;

} // namespace

PictureProgress::PictureProgress(std::shared_ptr<PictureBudget> pictures, QWidget* parent)
    : QWidget(parent), m_pictures(std::move(pictures)), m_label(new QLabel(this)),
      m_bar(new QProgressBar(this)), m_stop(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_label);
    // An equal minimum and maximum make Qt show a busy bar with no percentage.
    m_bar->setRange(0, 0);
    m_bar->setTextVisible(false);
    m_bar->setMaximumWidth(80);
    m_bar->setMaximumHeight(12);
    layout->addWidget(m_bar);
    m_stop->setText(swTr("Stop"));
    m_stop->setAccessibleName(swTr("Stop Drawing Pictures"));
    m_stop->setToolTip(swTr("Stop reading this document's pictures: those not read yet are shown as they are "
                            "until they are printed, exported or saved"));
    m_stop->setAutoRaise(true);
    layout->addWidget(m_stop);
    connect(m_stop, &QToolButton::clicked, this, [this] {
        // Stop shows only while unread is above zero, which needs a budget, so the pointer is set
        // here.
        m_pictures->stopReading();
        refresh();
    });
    connect(&m_look, &QTimer::timeout, this, &PictureProgress::refresh);
    m_look.start(kLookMilliseconds);
    // An explicit hide keeps the widget from appearing when its parent is shown.
    hide();
}

void PictureProgress::refresh()
{
    const int unread = m_pictures ? m_pictures->unread() : 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The clock starts at the look that first finds unread pictures: found at 5000 ms, they show
    // from the first look at 6000 or later. A look that finds none resets it, so the next batch
    // waits a full second again.
    if (unread == 0)
        m_readingSince = 0;
    else if (m_readingSince == 0)
        m_readingSince = now;
    const bool reading = unread > 0 && now - m_readingSince >= kShownAfterMilliseconds;
    // Once no reading is under way, what it left: pictures shown as light frames until they are read.
    const int notRead = reading || !m_pictures ? 0 : m_pictures->notRead();
    if (reading) {
        m_label->setText(unread == 1 ? swTr("Reading a picture…") : swTr("Reading %1 pictures…").arg(unread));
        m_label->setToolTip(QString());
    } else if (notRead > 0) {
        m_label->setText(notRead == 1 ? swTr("A picture not read")
                                      : swTr("%1 pictures not read").arg(notRead));
        m_label->setToolTip(
            swTr("Shown as light frames. A picture whose reading was stopped is read when the "
                 "document is printed, exported or saved; one left when its pictures took all "
                 "the work allowed them, when the document is next opened"));
    }
    m_bar->setVisible(reading);
    m_stop->setVisible(reading);
    setVisible(reading || notRead > 0);
}

} // namespace sw
