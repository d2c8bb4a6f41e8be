/*
 * Shows the web address of the first selected component that has one. The handler registered in
 * the constructor passes on only the selection changes of the canvas given to setDocView;
 * updateInternet then asks the selection callback and hands a new address to the link field.
 * setDocView refreshes nothing by itself, so the field changes at the next notification or a
 * direct call of updateInternet.
 */
#include "inspector/CInternetView.h"

#include "inspector/CLinkTextView.h"
#include "kernel/components/CFTComponent.h"
#include "platform/NotificationCenter.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
const QString kChangeSelection = QStringLiteral("Change Selection Notification");
}

CInternetView::CInternetView(QWidget* parent) : QWidget(parent), m_URLField(new CLinkTextView(this))
{
    // Qt no longer clears the background, so paintEvent must fill the whole rectangle before it
    // draws the lines.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->addWidget(m_URLField);
    setFixedHeight(m_URLField->fontMetrics().height() + 6);
    sw::NotificationCenter::defaultCenter().addObserver(
        this, kChangeSelection, nullptr, [this](const sw::Notification& notification) {
            if (m_docView && notification.object == sw::objectIdentity(m_docView.data()))
                updateInternet();
        });
}

CInternetView::~CInternetView()
{
    // The handler captures this, so its registration must end with the view.
    sw::NotificationCenter::defaultCenter().removeObserver(this);
}

void CInternetView::setDocView(QObject* canvas, SelectionSource selection)
{
    m_docView = canvas;
    m_selection = std::move(selection);
}

void CInternetView::updateInternet()
{
    // The guarded pointer turns null when the canvas is destroyed, and from then on the selection
    // callback is not called.
    if (!m_docView || !m_selection)
        return;
    QUrl found;
    for (const CFTComponent* component : m_selection()) {
        if (!component)
            continue;
        const QUrl address = component->getWebSiteURL();
        if (!address.isEmpty()) {
            found = address;
            break;
        }
    }
    if (found.isEmpty() || found == m_strURL)
        return;
    m_strURL = found;
    m_URLField->setAddress(found);
}

void CInternetView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(QColor(204, 204, 204));
    const QRect r = rect();
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}
