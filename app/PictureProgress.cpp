#include "app/PictureProgress.h"

#include "platform/Strings.h"
#include "platform/picture/PictureWork.h"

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

PictureProgress::PictureProgress(QWidget* parent)
    : QWidget(parent), m_label(new QLabel(this)), m_bar(new QProgressBar(this)), m_stop(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_label);
    m_bar->setRange(0, 0);
    m_bar->setTextVisible(false);
    m_bar->setMaximumWidth(80);
    m_bar->setMaximumHeight(12);
    layout->addWidget(m_bar);
    m_stop->setText(swTr("Stop"));
    m_stop->setAccessibleName(swTr("Stop Drawing Pictures"));
    m_stop->setToolTip(swTr("Stop drawing the pictures: those not drawn yet are left out"));
    m_stop->setAutoRaise(true);
    layout->addWidget(m_stop);
    connect(m_stop, &QToolButton::clicked, this, [this] {
        PictureWork::stopAll();
        refresh();
    });
    connect(&m_look, &QTimer::timeout, this, &PictureProgress::refresh);
    m_look.start(kLookMilliseconds);
    hide();
}

void PictureProgress::refresh()
{
    const int pending = PictureWork::pending();
    const qint64 oldest = PictureWork::oldestStart();
    const bool shown =
        pending > 0 && oldest > 0 && QDateTime::currentMSecsSinceEpoch() - oldest >= kShownAfterMilliseconds;
    if (shown)
        m_label->setText(pending == 1 ? swTr("Drawing a picture…")
                                      : swTr("Drawing %1 pictures…").arg(pending));
    setVisible(shown);
}

} // namespace sw
