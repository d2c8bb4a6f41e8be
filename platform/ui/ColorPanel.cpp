#include "platform/ui/ColorPanel.h"

#include "platform/Strings.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/SharedObject.h"
#include "platform/ui/WindowFrames.h"

#include <QColorDialog>
#include <QVBoxLayout>

namespace sw {

namespace {
const QString kFrameName = QStringLiteral("NSColorPanel");
} // namespace

ColorPanel& ColorPanel::shared()
{
    return SharedObject<ColorPanel>::get([] { return new ColorPanel; });
}

bool ColorPanel::exists()
{
    return SharedObject<ColorPanel>::exists();
}

void ColorPanel::deleteShared()
{
    SharedObject<ColorPanel>::reset();
}

ColorPanel::ColorPanel() : QWidget(nullptr, Qt::Tool)
{
    setObjectName(QStringLiteral("NSColorPanel"));
    setWindowTitle(swTr("Colors"));
    ActionRouter::setPanel(this, true);
    m_picker = new QColorDialog(this);
    // Embedded as a page of the panel: no buttons, every change applied at once.
    m_picker->setWindowFlags(Qt::Widget);
    m_picker->setOptions(QColorDialog::NoButtons | QColorDialog::ShowAlphaChannel |
                         QColorDialog::DontUseNativeDialog);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picker);
    connect(m_picker, &QColorDialog::currentColorChanged, this, &ColorPanel::chosen);
}

QColor ColorPanel::color() const
{
    return m_picker->currentColor();
}

void ColorPanel::setColor(const QColor& color)
{
    m_settingColor = true;
    m_sent = color;
    m_picker->setCurrentColor(color);
    m_settingColor = false;
}

bool ColorPanel::showsAlpha() const
{
    return m_picker->testOption(QColorDialog::ShowAlphaChannel);
}

void ColorPanel::setShowsAlpha(bool shows)
{
    m_picker->setOption(QColorDialog::ShowAlphaChannel, shows);
}

void ColorPanel::orderFront()
{
    WindowFrames::orderFront(this, kFrameName);
}

void ColorPanel::chosen(const QColor& color)
{
    // The picker reports one choice in steps (colour, then opacity): each new colour is sent once.
    if (m_settingColor || color == m_sent)
        return;
    m_sent = color;
    emit colorChosen(color);
    ActionRouter::sendAction(QStringLiteral("changeColor:"), nullptr, this);
}

} // namespace sw
