#include "platform/ui/ColorPanel.h"

#include "platform/Strings.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/SharedObject.h"
#include "platform/ui/ToolWindows.h"
#include "platform/ui/WindowFrames.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

namespace sw {

namespace {
const QString kFrameName = QStringLiteral("NSColorPanel");
QColor g_selectionColor;

// The colour of the swatch under the point in one of the picker's swatch arrays (the first holds
// its 48 basic colours, the second the custom ones): eight columns of cells, each as large as the
// array asks for; invalid outside them.
QColor swatchColour(const QWidget* swatches, bool basic, const QPoint& at)
{
    constexpr int kColumns = 8;
    constexpr int kBasicColours = 48;
    const int rows = (basic ? kBasicColours : QColorDialog::customCount()) / kColumns;
    const QSize grid = swatches->sizeHint();
    if (rows <= 0 || grid.width() < kColumns || grid.height() < rows || at.x() < 0 || at.y() < 0)
        return {};
    int column = at.x() / (grid.width() / kColumns);
    const int row = at.y() / (grid.height() / rows);
    if (column >= kColumns || row >= rows)
        return {};
    if (swatches->isRightToLeft())
        column = kColumns - 1 - column;
    const int cell = row + column * rows;
    return basic ? QColorDialog::standardColor(cell) : QColorDialog::customColor(cell);
}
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
    if (g_selectionColor.isValid())
        setColor(g_selectionColor);
    connect(m_picker, &QColorDialog::currentColorChanged, this, &ColorPanel::chosen);
    // Escape would hide the embedded picker and leave the panel empty for good: it closes the panel.
    connect(m_picker, &QDialog::rejected, this, [this] {
        m_picker->show();
        close();
    });
    watchChoices();
}

// The picker tells only changes of its colour. Its swatch arrays say "selected" at each
// release or Space, its hue and brightness pickers "newHsv" at each press; a field, Return.
void ColorPanel::watchChoices()
{
    const auto children = m_picker->findChildren<QWidget*>();
    for (QWidget* child : children) {
        const QMetaObject* meta = child->metaObject();
        for (const char* signal : {"selected(int,int)", "newHsv(int,int,int)", "newCol(int,int)"}) {
            if (meta->indexOfSignal(signal) < 0)
                continue;
            child->installEventFilter(this);
            if (qstrcmp(signal, "selected(int,int)") == 0)
                m_swatches.append(child);
            // The hue picker's presses reach the brightness picker, which says "newHsv".
            if (qstrcmp(signal, "newCol(int,int)") != 0)
                connect(child, QByteArray("2") + signal, this, SLOT(choiceMade()));
        }
        if (auto* field = qobject_cast<QLineEdit*>(child)) {
            field->installEventFilter(this);
            connect(field, &QLineEdit::returnPressed, this, &ColorPanel::choiceMade);
        }
    }
}

bool ColorPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        m_choosing = true;
        m_sendsBefore = m_sends;
        m_sendsAtPress = m_sends;
        // A press on a swatch shows its colour in the well, as the well shows what it drags: the
        // release sends it, a drag carries it off to where it is dropped.
        const auto* press = static_cast<QMouseEvent*>(event);
        const int swatches = m_swatches.indexOf(static_cast<QWidget*>(watched));
        if (swatches >= 0 && press->button() == Qt::LeftButton) {
            QColor colour = swatchColour(m_swatches[swatches], swatches == 0, press->position().toPoint());
            if (colour.isValid()) {
                colour.setAlpha(color().alpha());
                setColor(colour);
            }
        }
    } else if (event->type() == QEvent::MouseButtonRelease && !qobject_cast<QLineEdit*>(watched)) {
        // A colour picked with the mouse gives the keys back: the text being edited goes on taking
        // the letters typed next, as from a panel that becomes key only for its fields. A swatch
        // says its colour once released: asked after it has.
        QTimer::singleShot(0, this, [this] {
            if (m_sends != m_sendsAtPress)
                ToolWindows::giveKeysBack(this);
        });
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // What a field sent while typed belongs to the choice its Return makes.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            m_choosing = true;
        else if (key == Qt::Key_Space && !qobject_cast<QLineEdit*>(watched)) {
            m_choosing = true;
            m_sendsBefore = m_sends;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ColorPanel::choiceMade()
{
    // Once for each press: a drag over one colour sends it once.
    if (!m_choosing || m_settingColor)
        return;
    m_choosing = false;
    if (m_sends == m_sendsBefore)
        send(color());
    m_sendsBefore = m_sends;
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

void ColorPanel::showSelectionColor(const QColor& color)
{
    g_selectionColor = color;
    // The letters taking the colour the panel sends say so at once: the panel, perhaps in the middle
    // of a colour typed into its field, is left as the user has it.
    if (exists() && !shared().m_sending)
        shared().setColor(color);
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
    send(color);
}

void ColorPanel::send(const QColor& color)
{
    m_sent = color;
    ++m_sends;
    const QScopedValueRollback sending(m_sending, true);
    emit colorChosen(color);
    ActionRouter::sendAction(QStringLiteral("changeColor:"), nullptr, this);
}

} // namespace sw
