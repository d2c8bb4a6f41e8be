#include "app/CCDAboutController.h"

#include "platform/AppInfo.h"
#include "platform/Resources.h"
#include "platform/rtf/RtfReader.h"
#include "platform/text/AttributedString.h"
#include "platform/ui/DialogRunner.h"

#include "ui_About.h"

#include <QFile>
#include <QScrollBar>
#include <QTextEdit>

CCDAboutController::CCDAboutController(QObject* parent)
    : QObject(parent), m_panel(std::make_unique<CCDAboutPanel>(this)), m_ui(std::make_unique<Ui::About>())
{
    m_ui->setupUi(m_panel.get());
    m_panel->setWindowTitle(QStringLiteral("About"));
    m_scrollingTimer.setInterval(50);
    connect(&m_scrollingTimer, &QTimer::timeout, this, &CCDAboutController::scrollOneUnit);
    displayVersionInfo();
    loadTextToScroll();
}

CCDAboutController::~CCDAboutController()
{
    stopScrollingAnimation();
}

QTextEdit* CCDAboutController::textView() const
{
    return m_ui->textView;
}

QString CCDAboutController::versionText() const
{
    return m_ui->versionField->text();
}

QString CCDAboutController::copyrightText() const
{
    return m_ui->copyrightField->text();
}

void CCDAboutController::displayVersionInfo()
{
    m_ui->versionField->setText(
        QStringLiteral("Version %1 (v%2)")
            .arg(sw::AppInfo::value(QStringLiteral("CFBundleShortVersionString")).toString(),
                 sw::AppInfo::value(QStringLiteral("CFBundleVersion")).toString()));
    m_ui->copyrightField->setText(sw::AppInfo::value(QStringLiteral("NSHumanReadableCopyright")).toString());
}

QString CCDAboutController::textToScroll()
{
    QFile file(sw::Resources::path(QStringLiteral("Credits.rtf")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const std::optional<sw::AttributedString> text =
        sw::RtfReader::read(file.read(sw::RtfReader::kMaxInputBytes));
    return text ? text->string() : QString();
}

void CCDAboutController::loadTextToScroll()
{
    // Blank lines before and after: the credits come in from below and leave at the top.
    m_ui->textView->setPlainText(QString(6, u'\n') + textToScroll() + QString(7, u'\n'));
}

void CCDAboutController::showPanel()
{
    setScrollAmount(0);
    sw::DialogRunner::runModal(m_panel.get(), QStringLiteral("About"));
    stopScrollingAnimation();
}

void CCDAboutController::hidePanel()
{
    stopScrollingAnimation();
    m_panel->hide();
    sw::DialogRunner::stopModal(m_panel.get(), 0);
}

void CCDAboutController::setShowsScroller(bool shows)
{
    m_ui->textView->setVerticalScrollBarPolicy(shows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void CCDAboutController::startScrollingAnimation()
{
    if (m_scrollingTimer.isActive())
        return;
    m_scrollingTimer.start();
    m_tickCnt = 0;
}

void CCDAboutController::stopScrollingAnimation()
{
    m_scrollingTimer.stop();
    m_tickCnt = 0;
}

void CCDAboutController::scrollOneUnit()
{
    // The first tick after a start only counts.
    if (m_tickCnt > 0) {
        const int y = m_ui->textView->verticalScrollBar()->value();
        if (m_ui->textView->verticalScrollBar()->maximum() > y) {
            setScrollAmount(y + 1);
        } else {
            m_tickCnt = 0;
            setScrollAmount(0);
        }
    }
    ++m_tickCnt;
}

void CCDAboutController::setScrollAmount(int y)
{
    m_ui->textView->verticalScrollBar()->setValue(y);
    m_ui->textView->viewport()->update();
}

bool CCDAboutController::handlesKeyDown(QEvent*, QWidget*)
{
    hidePanel();
    return true;
}

bool CCDAboutController::handlesMouseDown(QEvent*, QWidget*)
{
    hidePanel();
    return true;
}
