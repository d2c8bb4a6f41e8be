#include "app/CCDAboutController.h"

#include "platform/AppInfo.h"
#include "platform/Resources.h"
#include "platform/Strings.h"
#include "platform/rtf/RtfReader.h"
#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/ui/DialogRunner.h"

#include "ui_About.h"

#include <QFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {

std::optional<sw::AttributedString> readCredits()
{
    QFile file(sw::Resources::path(QStringLiteral("Credits.rtf")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads no more than the reader's own input limit, however large the file is.
    return sw::RtfReader::read(file.read(sw::RtfReader::kMaxInputBytes));
}

QTextCharFormat charFormat(const sw::TextAttributes& attributes)
{
    QTextCharFormat format;
    if (const std::optional<sw::Font> font = attributes.get<sw::Font>(sw::AttributeName::Font)) {
        format.setFontWeight(font->isBold() ? QFont::Bold : QFont::Normal);
        format.setFontItalic(font->isItalic());
        // A size of 0 or less is left out, so the text keeps the view's own size.
        if (font->pointSize() > 0)
            format.setFontPointSize(font->pointSize());
    }
    return format;
}

Qt::Alignment alignment(const sw::TextAttributes& attributes)
{
    const std::optional<sw::ParagraphStyle> style =
        attributes.get<sw::ParagraphStyle>(sw::AttributeName::ParagraphStyle);
    // Text without a paragraph style counts as natural, which the default case turns into left.
    switch (style ? style->alignment() : sw::ParagraphStyle::AlignNatural) {
    case sw::ParagraphStyle::AlignRight:
        return Qt::AlignRight;
    case sw::ParagraphStyle::AlignCenter:
        return Qt::AlignHCenter;
    case sw::ParagraphStyle::AlignJustified:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

// The credits with their weights, slants, sizes and paragraph alignment.
void insertRichText(QTextCursor& cursor, const sw::AttributedString& text)
{
    const QString string = text.string();
    for (const sw::AttributeRun& run : text.runs()) {
        const QTextCharFormat format = charFormat(run.attributes);
        QTextBlockFormat block;
        block.setAlignment(alignment(run.attributes));
        // A run can span several paragraphs. "a\nb" gives two lines with one new block between
        // them; "a\n" gives "a" and an empty line, so the next run continues in the block just
        // opened.
        const QStringList lines = string.mid(run.range.location, run.range.length).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                cursor.insertBlock();
            // Set for each line, since a block opened here may belong to a run with another
            // alignment. Where several runs share a line, the last one decides.
            cursor.mergeBlockFormat(block);
            cursor.insertText(lines.at(i), format);
        }
    }
}

} // namespace

CCDAboutController::CCDAboutController(QObject* parent)
    : QObject(parent), m_panel(std::make_unique<CCDAboutPanel>(this)), m_ui(std::make_unique<Ui::About>())
{
    m_ui->setupUi(m_panel.get());
    m_panel->setWindowTitle(swTr("About Sleevewright"));
    // One unit every 50 ms makes 20 units a second.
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
    // Both values go into one arg call, so a "%2" inside the first would not be taken for a place
    // marker.
    m_ui->versionField->setText(
        QStringLiteral("Version %1 (v%2)")
            .arg(sw::AppInfo::value(QStringLiteral("CFBundleShortVersionString")).toString(),
                 sw::AppInfo::value(QStringLiteral("CFBundleVersion")).toString()));
    m_ui->copyrightField->setText(sw::AppInfo::value(QStringLiteral("NSHumanReadableCopyright")).toString());
}

QString CCDAboutController::textToScroll()
{
    const std::optional<sw::AttributedString> text = readCredits();
    return text ? text->string() : QString();
}

void CCDAboutController::loadTextToScroll()
{
    m_ui->textView->clear();
    QTextCursor cursor(m_ui->textView->document());
    // Blank lines before and after: the credits come in from below and leave at the top.
    cursor.insertText(QString(6, u'\n'));
    if (const std::optional<sw::AttributedString> credits = readCredits())
        insertRichText(cursor, *credits);
    // The last block still has the alignment of the credits; the blank lines after it start from a
    // plain format.
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.insertText(QString(7, u'\n'));
}

void CCDAboutController::showPanel()
{
    setScrollAmount(0);
    sw::DialogRunner::runModal(m_panel.get(), QStringLiteral("About"));
    // Needed besides the stop in hidePanel, because the close button of the title bar ends the run
    // without going through hidePanel.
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
    // Only the visibility changes. The hidden bar keeps its range and value, on which the
    // scrolling depends.
    m_ui->textView->setVerticalScrollBarPolicy(shows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void CCDAboutController::startScrollingAnimation()
{
    // The panel reports becoming key both when shown and when activated. Without this test the
    // second report would restart the interval and the count.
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
        // With a maximum of 300 the values run 299, 300, 0, 1. At the wrap the count is set to 0
        // but raised to 1 below, so the next tick scrolls at once, unlike the first tick after a
        // start.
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
    // The scroll bar keeps the value within its range, so a y that is too large ends at the
    // bottom.
    m_ui->textView->verticalScrollBar()->setValue(y);
    m_ui->textView->viewport()->update();
}

bool CCDAboutController::handlesKeyDown(QEvent*, QWidget*)
{
    hidePanel();
    // Reports the key as consumed, so QDialog does not act on Escape or Return as well.
    return true;
}

bool CCDAboutController::handlesMouseDown(QEvent*, QWidget*)
{
    hidePanel();
    return true;
}
