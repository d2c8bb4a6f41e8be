#include "platform/ui/WindowFrames.h"

#include "platform/Defaults.h"
#include "platform/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace sw::WindowFrames {

namespace {

// The visible areas, the primary screen first.
QList<QRect> screenAreas()
{
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    const auto screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    }
    return areas;
}

int desktopHeight()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0;
}

// Lives as the window's child; saves its frame as it changes.
class Autosave : public QObject
{
public:
    Autosave(QWidget* window, const QString& name) : QObject(window), m_name(name)
    {
        setObjectName(QStringLiteral("swFrameAutosave"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        const QEvent::Type type = event->type();
        if ((type == QEvent::Move || type == QEvent::Resize) && window->isVisible())
            save(window, m_name);
        else if (type == QEvent::Hide)
            save(window, m_name);
        return false;
    }

private:
    QString m_name;
};

} // namespace

bool restore(QWidget* window, const QString& name, Defaults& defaults)
{
    const auto frame = WindowFrame::parse(defaults.stringForKey(WindowFrame::defaultsKey(name)));
    const QList<QRect> areas = screenAreas();
    if (!frame || areas.isEmpty())
        return false;
    window->setGeometry(frame->placement(areas, desktopHeight()));
    return true;
}

bool restore(QWidget* window, const QString& name)
{
    return restore(window, name, Defaults::standard());
}

void save(const QWidget* window, const QString& name, Defaults& defaults)
{
    QScreen* screen = window->screen();
    if (!screen)
        return;
    const WindowFrame frame =
        WindowFrame::fromGeometry(window->geometry(), screen->availableGeometry(), desktopHeight());
    defaults.setString(frame.toString(), WindowFrame::defaultsKey(name));
}

void save(const QWidget* window, const QString& name)
{
    save(window, name, Defaults::standard());
}

void setAutosaveName(QWidget* window, const QString& name)
{
    delete window->findChild<Autosave*>(QStringLiteral("swFrameAutosave"), Qt::FindDirectChildrenOnly);
    restore(window, name);
    new Autosave(window, name);
}

void orderFront(QWidget* window, const QString& name)
{
    const bool first =
        !window->findChild<Autosave*>(QStringLiteral("swFrameAutosave"), Qt::FindDirectChildrenOnly);
    if (first)
        setAutosaveName(window, name);
    window->show();
    // Shown, the panel has the size its contents ask for.
    if (first)
        keepOnScreen(window);
    window->raise();
    window->activateWindow();
}

void keepOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame with the title strip the platform adds, as move() places it.
    const QRect frame = window->frameGeometry();
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top())
        window->move(x, y);
}

} // namespace sw::WindowFrames
