#include "platform/ui/FontPanel.h"

#include "platform/Strings.h"
#include "platform/text/Font.h"
#include "platform/text/FontDatabase.h"
#include "platform/text/FontManager.h"
#include "platform/ui/ActionRouter.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/SharedObject.h"
#include "platform/ui/ToolWindows.h"
#include "platform/ui/WindowFrames.h"
#include "ui_FontPanel.h"

#include <QEvent>
#include <QLocale>
#include <QSignalBlocker>
#include <QTimer>

namespace sw {

namespace {
const QString kFrameName = QStringLiteral("NSFontPanel");
const double kListedSizes[] = {9, 10, 11, 12, 13, 14, 18, 24, 36, 48, 64, 72, 96, 144, 288};

QString sizeText(double size)
{
    return QLocale::c().toString(size, 'g', 6);
}
} // namespace

FontPanel& FontPanel::shared()
{
    return SharedObject<FontPanel>::get([] { return new FontPanel; });
}

bool FontPanel::exists()
{
    return SharedObject<FontPanel>::exists();
}

void FontPanel::deleteShared()
{
    SharedObject<FontPanel>::reset();
}

FontPanel::FontPanel() : QWidget(nullptr, Qt::Tool), m_ui(std::make_unique<Ui::FontPanel>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("NSFontPanel"));
    setWindowTitle(swTr("Fonts"));
    ActionRouter::setPanel(this, true);
    m_ui->_familyList->addItems(FontDatabase::families());
    for (double size : kListedSizes)
        m_ui->_sizeList->addItem(sizeText(size));

    // A choice is an item the user selects (a click, the arrow keys): a list that only
    // takes the focus moves its current item to the first row, which chooses nothing.
    const auto onChoice = [this](QListWidget* list, const std::function<void(const QString&)>& choose) {
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list, choose] {
            const QList<QListWidgetItem*> chosen = list->selectedItems();
            if (!m_showing && !chosen.isEmpty())
                choose(chosen.constFirst()->text());
        });
    };
    onChoice(m_ui->_familyList, [this](const QString& family) { chooseFamily(family); });
    onChoice(m_ui->_typefaceList, [this](const QString& style) { chooseTypeface(style); });
    onChoice(m_ui->_sizeList, [this](const QString& size) { chooseSizeText(size); });
    // The lists take the keys only when clicked, and a choice made with the mouse gives them back
    // to the document (the letters typed next go on into the text), as the colour panel does.
    for (QListWidget* list : {m_ui->_familyList, m_ui->_typefaceList, m_ui->_sizeList}) {
        list->setFocusPolicy(Qt::ClickFocus);
        list->viewport()->installEventFilter(this);
    }
    connect(m_ui->_sizeField, &QLineEdit::returnPressed, this,
            [this] { chooseSizeText(m_ui->_sizeField->text()); });

    m_observer = FontManager::addSelectionObserver(
        [this](const Font& font, bool isMultiple) { setPanelFont(font, isMultiple); });
    const FontManager& manager = FontManager::sharedFontManager();
    setPanelFont(manager.selectedFont(), manager.isMultiple());
}

FontPanel::~FontPanel()
{
    FontManager::removeSelectionObserver(m_observer);
}

void FontPanel::orderFront()
{
    const FontManager& manager = FontManager::sharedFontManager();
    setPanelFont(manager.selectedFont(), manager.isMultiple());
    WindowFrames::orderFront(this, kFrameName);
}

bool FontPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        m_sendsAtPress = m_sends;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // After the list has chosen what the press pointed at.
        QTimer::singleShot(0, this, [this] {
            if (m_sends == m_sendsAtPress || !ToolWindows::giveKeysBack(this))
                return;
            // Activated again later (its title bar), the panel gives the keys to its size field.
            if (QWidget* focus = focusWidget(); qobject_cast<QListWidget*>(focus))
                focus->clearFocus();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void FontPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_closeHook)
        m_closeHook();
}

void FontPanel::setPanelFont(const Font& font, bool isMultiple)
{
    m_showing = true;
    // What the text is drawn with: a face that is not installed shows as its substitute.
    const FontFace& face = font.drawnFace();
    const bool shown = font.isValid() && !isMultiple;
    const QString family = shown && face.isValid() ? face.family : QString();
    selectItem(m_ui->_familyList, family);
    fillTypefaces(family);
    selectItem(m_ui->_typefaceList, family.isEmpty() ? QString() : face.styleName);
    if (shown)
        showSize(font.pointSize());
    else {
        m_ui->_sizeField->clear();
        selectItem(m_ui->_sizeList, QString());
    }
    m_showing = false;
}

void FontPanel::selectItem(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found =
        text.isEmpty() ? QList<QListWidgetItem*>() : list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) {
        list->setCurrentItem(nullptr);
        list->clearSelection();
        return;
    }
    list->setCurrentItem(found.first());
    list->scrollToItem(found.first());
}

void FontPanel::fillTypefaces(const QString& family)
{
    if (family == m_family)
        return;
    m_family = family;
    const bool wasShowing = std::exchange(m_showing, true);
    m_ui->_typefaceList->clear();
    if (!family.isEmpty())
        for (const FontFace& face : FontDatabase::facesOfFamily(family))
            m_ui->_typefaceList->addItem(face.styleName);
    m_showing = wasShowing;
}

void FontPanel::showSize(double size)
{
    m_ui->_sizeField->setText(sizeText(size));
    selectItem(m_ui->_sizeList, sizeText(size));
}

void FontPanel::send(const FontManager::PanelChange& change)
{
    // The change holds for this action only: later conversions change nothing.
    ++m_sends;
    FontManager& manager = FontManager::sharedFontManager();
    manager.setPanelChange(change);
    manager.sendAction();
    manager.clearChange();
}

void FontPanel::chooseFamily(const QString& family)
{
    fillTypefaces(family);
    FontManager::PanelChange change;
    change.family = family;
    send(change);
}

void FontPanel::chooseTypeface(const QString& styleName)
{
    FontManager::PanelChange change;
    // A face belongs to the family the panel shows, whatever family each font has now.
    if (!m_family.isEmpty())
        change.family = m_family;
    change.styleName = styleName;
    send(change);
}

bool FontPanel::chooseSizeText(const QString& text)
{
    // In the user's notation or with a decimal point.
    bool ok = false;
    double size = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        size = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !(size >= kMinimumSize && size <= kMaximumSize)) {
        AlertRequest alert;
        alert.name = QStringLiteral("FontPanelSize");
        alert.messageText = swTr("The font size must be a number from 1 to 1000 points.");
        alert.window = this;
        DialogRunner::runAlert(alert);
        return false;
    }
    sendSize(size);
    return true;
}

void FontPanel::sendSize(double size)
{
    m_showing = true;
    showSize(size);
    m_showing = false;
    FontManager::PanelChange change;
    change.pointSize = size;
    send(change);
}

} // namespace sw
