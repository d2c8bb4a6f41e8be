/*
 * Keeps a tag as each choice's item data: 1 to 3 for the fits, 0 for a percentage, where the
 * item's title carries the value. A user's choice sends the action, and the receiver reads tag and
 * title back from the sender. setTitle() changes only the text painted on the face, not the
 * selected item.
 */
#include "app/CCDZoomPopUp.h"

#include "platform/Strings.h"
#include "platform/ui/ActionRouter.h"

#include <QAbstractItemView>
#include <QStylePainter>

#include <cmath>

CCDZoomPopUp::CCDZoomPopUp(QWidget* parent) : QComboBox(parent)
{
    setProperty("tag", kViewTag);
    setFocusPolicy(Qt::NoFocus);
    addItem(swTr("Fit Width"), 1);
    addItem(swTr("Fit Height"), 2);
    addItem(swTr("Fit Page"), 3);
    // The separator takes index 3, which puts "50%" at 4 and "100%" at 6, the value of
    // kInitialIndex.
    insertSeparator(count());
    for (const char* percent : {"50%", "75%", "100%", "125%", "150%", "200%", "300%"})
        addItem(QString::fromLatin1(percent), 0);
    // activated comes only from the user, even on choosing the same item again; setting the index
    // in code sends nothing.
    connect(this, &QComboBox::activated, this,
            [this] { sw::ActionRouter::sendAction(QStringLiteral("setZoom:"), nullptr, this); });
}

int CCDZoomPopUp::selectedTag() const
{
    return currentData().toInt();
}

void CCDZoomPopUp::setTitle(const QString& title)
{
    m_title = title;
    update();
}

QString CCDZoomPopUp::titleForZoomFactor(double factor)
{
    // Truncated, but not below a whole percentage the factor only misses by binary rounding (0.57).
    return QStringLiteral("%1%").arg(qint64(std::trunc(factor * 100 + 1e-9)));
}

void CCDZoomPopUp::showPopup()
{
    QAbstractItemView* list = view();
    list->setTextElideMode(Qt::ElideNone);
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                          style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
    QComboBox::showPopup();
}

int CCDZoomPopUp::faceWidth() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize text(fontMetrics().horizontalAdvance(QStringLiteral("888%")), fontMetrics().height());
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this).width();
}

void CCDZoomPopUp::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // With no title set, the face shows the selected item's text.
    if (!m_title.isEmpty())
        option.currentText = m_title;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
