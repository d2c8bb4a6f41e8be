#include "platform/ui/WindowFrames.h"

#include "platform/Defaults.h"
#include "platform/WindowFrame.h"
#include "platform/WindowPlacement.h"
#include "platform/ui/ToolWindows.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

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

QMargins drawnMargins(const QWidget* window)
{
    // Asked of the window system: the widget's own record lags behind the window manager.
    if (const QWindow* handle = window->windowHandle())
        return handle->frameMargins();
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// The title strip and borders the window manager draws around the window; until it has drawn
// them (a window not shown yet), those it draws around another window.
QMargins decorationAround(const QWidget* window)
{
    if (const QMargins own = drawnMargins(window); !own.isNull())
        return own;
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* other : windows) {
        if (other != window && other->isVisible() && !drawnMargins(other).isNull())
            return drawnMargins(other);
    }
    return {};
}

// The visible area of the screen the frame opens on.
QRect screenArea(const QWidget* window, const QRect& frame)
{
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void place(QWidget* window, const QRect& frame, const QMargins& decoration)
{
    const QRect inner = frame.marginsRemoved(decoration);
    if (inner != window->geometry())
        window->setGeometry(inner);
}

QRect fittedFrame(const QWidget* window, const QRect& frame, const QMargins& decoration)
{
    const QRect area = screenArea(window, frame);
    if (area.isEmpty())
        return frame;
    const QSize minimum = window->minimumSize().expandedTo(window->minimumSizeHint());
    return WindowPlacement::fitted(frame, minimum.grownBy(decoration), area);
}

bool isPanel(const QWidget* window)
{
    return window->windowType() == Qt::Tool;
}

// A window the user arranges among the others: neither a panel, a dialog nor a pop-up.
bool isPlainWindow(const QWidget* window)
{
    return window->windowType() == Qt::Window && !qobject_cast<const QDialog*>(window);
}

// The frames of the other windows on the screen that pass the test, but for those left out.
QList<QRect> shownFrames(const QWidget* window, bool (*test)(const QWidget*),
                         const QList<QWidget*>& leftOut = {})
{
    QList<QRect> frames;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* other : windows) {
        if (other != window && other->isVisible() && test(other) && !leftOut.contains(other))
            frames.append(other->frameGeometry());
    }
    return frames;
}

// The part of the window showing its content: the viewport of its largest scroll area (a document
// window's canvas), on the screen; empty when it has none.
QRect content(const QWidget* window)
{
    QRect largest;
    const auto areas = window->findChildren<QAbstractScrollArea*>();
    for (const QAbstractScrollArea* area : areas) {
        const QWidget* viewport = area->viewport();
        if (!viewport->isVisibleTo(window) || viewport->window() != window)
            continue;
        const QRect shown(viewport->mapTo(window, QPoint(0, 0)) + window->geometry().topLeft(),
                          viewport->size());
        if (qint64(shown.width()) * shown.height() > qint64(largest.width()) * largest.height())
            largest = shown;
    }
    return largest;
}

// Names of the marks the opening rule leaves on a window.
const char* const kCentred = "swCentredOnOpening";
const char* const kBeside = "swPlacedBesideOwner";
// Opened before the window manager had framed any window: its frame is not known yet.
const char* const kUnframed = "swOpenedUnframed";
// A panel placed beside an owner not framed yet: placed again once it is. Its value is the order
// in which such panels opened (those a start-up reopens, one after the other).
const char* const kBesideOnceFramed = "swBesideOnceFramed";
int g_besideOnceFramed = 0;
// The frame a zoomed window had before, to go back to.
const char* const kUnzoomed = "swUnzoomedFrame";
// The least cascade step: a window manager may draw a thinner title strip, or none.
constexpr int kUndecoratedTitle = 22;

// How narrow a window whose frame is that wide may become to make room for the panels: by at most a
// third of its width (a document window saved on a larger screen makes room, one that fills a small
// screen stays as it is), and no narrower than it can be.
int narrowestFrame(const QWidget* window, int frameWidth, const QMargins& decoration)
{
    const int minimum = window->minimumSize().expandedTo(window->minimumSizeHint()).width() +
                        decoration.left() + decoration.right();
    return std::max({minimum, frameWidth * 2 / 3, 1});
}

// The panel's frame moved beside its owner, clear of the other panels (but those left out), else over
// the owner's content only; the owner moved to make room where it has to.
QRect besideOwner(const QWidget* panel, const QRect& frame, QWidget* owner,
                  const QList<QWidget*>& leftOut = {})
{
    const auto placed = WindowPlacement::beside(
        {.panel = frame,
         .owner = owner->frameGeometry(),
         .others = shownFrames(panel, isPanel, leftOut),
         .area = screenArea(panel, frame),
         .ownerMinimumWidth = narrowestFrame(owner, owner->frameGeometry().width(), drawnMargins(owner)),
         .ownerContent = content(owner)});
    if (placed.owner != owner->frameGeometry())
        place(owner, placed.owner, drawnMargins(owner));
    return placed.panel;
}

// Where a window opens, as it is about to be shown (its size laid out, not yet on the screen).
void opening(QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    // Menus, tips and the like open where they are asked to.
    if (!window->isWindow() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen ||
        type == Qt::Desktop || type == Qt::ForeignWindow)
        return;
    const QMargins decoration = decorationAround(window);
    QRect frame = window->geometry().marginsAdded(decoration);
    auto* dialog = qobject_cast<QDialog*>(window);
    const bool centre = dialog && !dialog->testAttribute(Qt::WA_Moved);
    if (centre) {
        const QWidget* over = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        frame = WindowPlacement::centredOver(frame, over && over->isVisible() ? over->frameGeometry()
                                                                              : screenArea(window, frame));
    }
    QWidget* owner = type == Qt::Tool ? ToolWindows::owner(window) : nullptr;
    // Each time it is shown a panel stands beside its owner; mapped again for another owner, one placed
    // so before stays where the user has it.
    if (owner && owner->isVisible() &&
        !(ToolWindows::isMappedAgain(window) && window->property(kBeside).toBool())) {
        window->setProperty(kBeside, true);
        frame = besideOwner(window, fittedFrame(window, frame, decoration), owner);
        // The window manager, framing the owner, may put it back where it asked to open.
        if (owner->property(kUnframed).toBool())
            window->setProperty(kBesideOnceFramed, ++g_besideOnceFramed);
    } else if (isPlainWindow(window)) {
        // Off the other windows' title strips, and clear of the panels as the first window made room for
        // them.
        const QRect fitted = fittedFrame(window, frame, decoration);
        const QRect shown = content(window);
        frame = WindowPlacement::cascaded(
            {.frame = fitted,
             .windows = shownFrames(window, isPlainWindow),
             .panels = shownFrames(window, isPanel),
             .area = screenArea(window, frame),
             .step = std::max(decoration.top(), kUndecoratedTitle),
             .minimumWidth = narrowestFrame(window, fitted.width(), decoration),
             .content = shown.isEmpty() ? QRect() : WindowPlacement::contentMoved(frame, shown, fitted)});
    }
    place(window, fittedFrame(window, frame, decoration), decoration);
    window->setProperty(kUnframed, decoration.isNull() ? QVariant(true) : QVariant());
    if (centre) {
        // The platform's own centring, which knows no window manager's frame, stays out; as with it,
        // the next opening is centred again.
        dialog->setAttribute(Qt::WA_Moved, true);
        dialog->setProperty(kCentred, true);
    }
}

// Shown, the window has its frame: one opened before its size was known is kept whole again.
void framed(QWindow* handle)
{
    QWidget* window = QWidget::find(handle->winId());
    if (!window || !window->property(kUnframed).toBool() || handle->frameMargins().isNull())
        return;
    window->setProperty(kUnframed, QVariant());
    keepOnScreen(window);
    // The panels placed beside it unframed were placed by frames the window manager has changed since
    // (theirs and the window's, which it may also have given back the width it was shown with): each
    // is placed again, in the order they opened, clear of those placed before it.
    QList<QWidget*> pending;
    const auto panels = QApplication::topLevelWidgets();
    for (QWidget* panel : panels) {
        if (panel->property(kBesideOnceFramed).isValid() && ToolWindows::owner(panel) == window)
            pending.append(panel);
    }
    std::sort(pending.begin(), pending.end(), [](const QWidget* one, const QWidget* other) {
        return one->property(kBesideOnceFramed).toInt() < other->property(kBesideOnceFramed).toInt();
    });
    while (!pending.isEmpty()) {
        QWidget* panel = pending.takeFirst();
        panel->setProperty(kBesideOnceFramed, QVariant());
        if (panel->isVisible()) {
            const QMargins decoration = decorationAround(panel);
            const QRect frame =
                besideOwner(panel, panel->geometry().marginsAdded(decoration), window, pending);
            place(panel, fittedFrame(panel, frame, decoration), decoration);
        }
    }
}

class KeepWhole : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched->isWindowType())
            framed(static_cast<QWindow*>(watched));
        if (!watched->isWidgetType() || event->spontaneous())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show) {
            opening(widget);
        } else if (event->type() == QEvent::Hide && widget->property(kCentred).toBool()) {
            widget->setProperty(kCentred, QVariant());
            widget->setAttribute(Qt::WA_Moved, false);
        }
        return false;
    }
};

QPointer<KeepWhole> g_keepWhole;

FramesAnew& framesAnew()
{
    static FramesAnew frames;
    return frames;
}

} // namespace

void setFramesAnew(FramesAnew frames)
{
    framesAnew() = std::move(frames);
}

bool restore(QWidget* window, const QString& name, Defaults& defaults)
{
    auto frame = WindowFrame::parse(defaults.stringForKey(WindowFrame::defaultsKey(name)));
    const QList<QRect> areas = screenAreas();
    if (!frame || areas.isEmpty())
        return false;
    // Kept on a screen of another size, it would squeeze the windows or leave room unused beside them.
    if (frame->savedOnAnotherSize(areas, desktopHeight()) && framesAnew()) {
        if (const auto anew = WindowFrame::parse(framesAnew()(name)))
            frame = anew;
    }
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
    ToolWindows::showWithoutKeys(window);
    // Shown, the panel has the size its contents ask for.
    if (first)
        keepOnScreen(window);
}

void keepOnScreen(QWidget* window)
{
    const QMargins decoration = decorationAround(window);
    place(window, fittedFrame(window, window->geometry().marginsAdded(decoration), decoration), decoration);
}

void zoom(QWidget* window)
{
    if (window->isMaximized()) {
        window->showNormal();
        return;
    }
    const QMargins decoration = decorationAround(window);
    const QRect frame = window->geometry().marginsAdded(decoration);
    // A panel standing over the window's canvas (no room beside it) may stay there.
    QList<QRect> panels = shownFrames(window, isPanel);
    const QRect canvas = content(window);
    panels.removeIf([&](const QRect& panel) { return canvas.contains(panel); });
    const QRect zoomedFrame = WindowPlacement::zoomed(
        {.area = screenArea(window, frame),
         .panels = panels,
         .minimum = window->minimumSize().expandedTo(window->minimumSizeHint()).grownBy(decoration)});
    // The window manager may settle a frame a few pixels off the one asked for.
    const auto nearly = [](const QRect& one, const QRect& other) {
        constexpr int kSlack = 8;
        return std::abs(one.left() - other.left()) <= kSlack && std::abs(one.top() - other.top()) <= kSlack &&
               std::abs(one.right() - other.right()) <= kSlack &&
               std::abs(one.bottom() - other.bottom()) <= kSlack;
    };
    if (const QVariant unzoomed = window->property(kUnzoomed);
        unzoomed.isValid() && nearly(frame, zoomedFrame)) {
        window->setProperty(kUnzoomed, QVariant());
        place(window, fittedFrame(window, unzoomed.toRect(), decoration), decoration);
        return;
    }
    window->setProperty(kUnzoomed, frame);
    place(window, zoomedFrame, decoration);
}

void keepWindowsWhole(bool on)
{
    if (!on) {
        delete g_keepWhole;
        return;
    }
    if (!g_keepWhole && qApp) {
        g_keepWhole = new KeepWhole;
        g_keepWhole->setParent(qApp);
        qApp->installEventFilter(g_keepWhole);
    }
}

} // namespace sw::WindowFrames
