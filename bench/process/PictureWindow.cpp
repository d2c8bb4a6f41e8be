// Pictures in a window as whole processes, the way a user meets them: a canvas
// in an offscreen window (as the canvas tests build one) over a document of one
// element, and the window's event loop watched by a timer that ticks every
// 5 ms on its thread, so that what holds the loop shows as a gap between ticks.
//   sw_picture_window make [--stacked] [--disc] <document.slvdoc> <columns> <cell points> <picture>...
//     writes a document of the pictures in a grid, or each over the whole element, on a label or a
//     disc label (not timed)
//   sw_picture_window open [--zoom <steps>] [--grab <png>] <document.slvdoc>
//     reads the document and shows it in the window
//   sw_picture_window insert [--zoom <steps>] [--grab <png>] <picture>...
//     drops the files on an empty label's canvas, as a file manager's drag of them does
//   sw_picture_window printsheet <document.slvdoc>
//     reads the document into the window (not timed), then at once opens its print sheet as File >
//     Print does, while its pictures are still read: shown once the sheet's previews are drawn
// --grab saves the window as it was when shown: what the figures counted as every picture drawn.
// The command runs inside the event loop. The window counts as shown once a paint has come
// after the command and every picture is drawn (where pictures are decided beside the window,
// no work on them is left after events and one more paint); each zoom step is then a command
// shown again. One line on standard output:
//   command_ms=<the command's time> command_hold_ms=<the longest gap between ticks within it>
//   shown_ms=<from the command's start to shown> hold_ms=<the longest gap outside the command>
//   zoom_ms=<the zoom steps, each until shown> components=<on the element>
// This source is also built at older commits (bench/other-build.sh): what only the trees
// that decide pictures beside the window have stands under SW_BENCH_PICTURES_DECIDED_BESIDE.
#include "app/Services.h"
#if __has_include("app/Application.h")
#include "app/Application.h"
#endif
#include "base/KernelTypes.h"
#include "canvas/CCDDocView.h"
#include "document/CCDDocument.h"
#include "document/PrintStart.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDPicture.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/ProcessHeap.h"
#include "printing/ui/CCDDocumentPrinting.h"
#include "printing/ui/CCDPrintingView.h"
#if __has_include("platform/picture/Image.h")
#include "platform/picture/Image.h"
#else
#include "platform/Image.h"
#endif
#ifdef SW_BENCH_PICTURES_DECIDED_BESIDE
#include "platform/picture/PictureWork.h"
#endif

#include <QApplication>
#include <QColor>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPointF>
#include <QScrollArea>
#include <QSizeF>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Large enough for the benchmarks' grids at the canvas's first zoom: what lies outside is not painted.
constexpr QSize kViewport(1400, 1000);
constexpr int kTickMs = 5;

int picturesPending()
{
#ifdef SW_BENCH_PICTURES_DECIDED_BESIDE
    return sw::PictureWork::pending();
#else
    return 0; // decided and drawn in the paint itself
#endif
}

std::unique_ptr<CFTCDDocument> emptyLabel(const QSizeF& size)
{
    auto element = std::make_unique<CFTCDDocument>();
    element->setDocumentType(kDocumentLabel);
    element->setSize(size.width(), size.height());
    element->setPaperColor(CDDColor(QColor(Qt::white)));
    return element;
}

int make(QStringList args)
{
    const bool stacked = args.removeAll(QStringLiteral("--stacked")) > 0;
    // A disc label, printed on a sheet of disc labels, the pictures stacked over it.
    const bool disc = args.removeAll(QStringLiteral("--disc")) > 0;
    if (args.size() < 4)
        return 2;
    const int columns = stacked ? 1 : std::max(1, int(args.at(1).toInt()));
    const double cell = args.at(2).toDouble();
    const QStringList pictures = args.mid(3);
    const int rows = stacked ? 1 : int((pictures.size() + columns - 1) / columns);
    auto element = emptyLabel(QSizeF(columns * cell, rows * cell));
    if (disc)
        element->setDocumentType(kDocumentDiscLabel);
    int at = 0;
    for (const QString& path : pictures) {
        CDDPicture data(sw::Image::fromFile(path));
        auto* picture = new CFTPicture(data);
        picture->SetOrigin((at % columns) * cell + 5, (at / columns) * cell + 5);
        picture->SetSize(cell - 10, cell - 10);
        element->AddObject(picture, 0, false);
        at += stacked ? 0 : 1;
    }
    return CCDDocument::withElement(std::move(element))->writeToPath(args.at(0)) ? 0 : 1;
}

// The window's loop and what holds it.
class Watch : public QObject
{
public:
    Watch()
    {
        m_clock.start();
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(kTickMs);
        connect(&m_ticker, &QTimer::timeout, this, [this] { tick(); });
    }

    // Runs the commands one after the other in the event loop, each shown before the next;
    // the first one's time to shown is the figure, the rest are zoom steps.
    void run(std::vector<std::function<void()>> commands)
    {
        m_commands = std::move(commands);
        m_last = now();
        m_ticker.start();
        QTimer::singleShot(0, this, [this] { next(); });
        QApplication::exec();
    }

    void watchPaints(QWidget* canvas)
    {
        if (m_canvas)
            m_canvas->removeEventFilter(this);
        m_canvas = canvas;
        canvas->installEventFilter(this);
    }

    double commandMs = 0, commandHoldMs = 0, shownMs = 0, zoomMs = 0, holdMs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_canvas && event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    double now() const { return double(m_clock.nsecsElapsed()) / 1e6; }

    // A gap between two marks of the loop: every tick, and each command's start and end. The
    // first command's own gaps are its figure (a waiter may run the loop inside it), not the
    // window's.
    void mark(double at)
    {
        double& longest = m_inFirst ? commandHoldMs : holdMs;
        longest = std::max(longest, at - m_last);
        m_last = at;
    }

    void next()
    {
        if (m_step == m_commands.size()) {
            m_ticker.stop();
            QApplication::quit();
            return;
        }
        const double start = now();
        mark(start);
        m_inFirst = m_step == 0;
        m_paints = 0;
        m_commands[m_step]();
        const double end = now();
        mark(end);
        m_inFirst = false;
        if (m_step == 0)
            commandMs = end - start;
        m_started = start;
        m_waiting = true;
    }

    void tick()
    {
        mark(now());
        if (!m_waiting || m_paints == 0 || picturesPending() > 0)
            return;
#ifdef SW_BENCH_PICTURES_DECIDED_BESIDE
        // What came since the last paint drawn; drawn, it may ask for more.
        m_canvas->repaint();
        if (picturesPending() > 0)
            return;
#endif
        const double shown = now() - m_started;
        (m_step == 0 ? shownMs : zoomMs) += shown;
        m_waiting = false;
        ++m_step;
        QTimer::singleShot(0, this, [this] { next(); });
    }

    QWidget* m_canvas = nullptr;
    QTimer m_ticker;
    QElapsedTimer m_clock;
    std::vector<std::function<void()>> m_commands;
    size_t m_step = 0;
    double m_last = 0, m_started = 0;
    bool m_waiting = false, m_inFirst = false;
    int m_paints = 0;
};

void dropFiles(CCDDocView* canvas, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPointF at(kViewport.width() / 3.0, kViewport.height() / 3.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &drop);
}

void showArea(QScrollArea& area)
{
    area.setFrameShape(QFrame::NoFrame);
    area.resize(kViewport);
    area.show();
    QWindow* window = area.windowHandle();
    while (window && !window->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

int main(int argc, char** argv)
{
    sw::ProcessHeap::prepareForImages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the application names itself: its caches are the application's.
    QCoreApplication::setOrganizationName(QStringLiteral("Quoinmark Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Sleevewright"));
    // The application's own object where the tree has one: it tells the pictures' waiter when a
    // widget paints.
#if __has_include("app/Application.h")
    sw::Application application(argc, argv);
#else
    QApplication application(argc, argv);
#endif
    sw::installServices();
    QStringList args = application.arguments().mid(1);
    const QString mode = args.value(0);
    args = args.mid(1);
    if (mode == QLatin1String("make"))
        return make(args);
    int zooms = 0;
    QString grab;
    while (args.size() > 1 && args.at(0).startsWith(QLatin1String("--"))) {
        if (args.at(0) == QLatin1String("--zoom"))
            zooms = args.at(1).toInt();
        else if (args.at(0) == QLatin1String("--grab"))
            grab = args.at(1);
        else
            break;
        args = args.mid(2);
    }
    if ((mode != QLatin1String("open") && mode != QLatin1String("insert") &&
         mode != QLatin1String("printsheet")) ||
        args.isEmpty()) {
        std::fputs("usage: sw_picture_window make [--stacked] <document> <columns> <cell> <picture>...\n"
                   "       sw_picture_window open [--zoom <steps>] [--grab <png>] <document>\n"
                   "       sw_picture_window insert [--zoom <steps>] [--grab <png>] <picture>...\n"
                   "       sw_picture_window printsheet <document>\n",
                   stderr);
        return 2;
    }
    QScrollArea area;
    auto* canvas = new CCDDocView;
    area.setWidget(canvas);
    std::unique_ptr<CCDDocument> document;
    Watch watch;
    watch.watchPaints(canvas);
    std::vector<std::function<void()>> commands;
    bool read = true;
    // The window is up before the command, as the application's is when a document opens in it.
    if (mode == QLatin1String("open")) {
        showArea(area);
        commands.push_back([&] {
            document = std::make_unique<CCDDocument>();
            read = document->readFromPath(args.at(0));
            canvas->setDocument(document.get());
        });
    } else if (mode == QLatin1String("printsheet")) {
        showArea(area);
        document = std::make_unique<CCDDocument>();
        read = document->readFromPath(args.at(0));
        canvas->setDocument(document.get());
        // No disc drive: the sheet opens on paper, as on most machines.
        CCDDocumentPrinting::setDiscDrives([] { return DiscDrives{}; });
        commands.push_back([&] {
            CCDDocumentPrinting::printShowingPrintPanel(*document);
            // Shown once the sheet's printed page has painted with every picture settled.
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* sheet = window->isVisible() ? window->findChild<CCDPrintingView*>() : nullptr)
                    watch.watchPaints(sheet);
        });
    } else {
        document = CCDDocument::withElement(emptyLabel(QSizeF(600, 400)));
        canvas->setDocument(document.get());
        showArea(area);
        commands.push_back([&] { dropFiles(canvas, args); });
    }
    for (int i = 0; i < zooms; ++i)
        commands.push_back([canvas] { canvas->zoomIn(nullptr); });
    watch.run(std::move(commands));
    // What the window shows: the whole canvas, zoomed in, would be drawn far beyond it.
    if (!grab.isEmpty() && !area.viewport()->grab().save(grab))
        return 1;
    if (!read) {
        std::fprintf(stderr, "the document was not read: %s\n", qPrintable(args.at(0)));
        return 1;
    }
    const CFTCDDocument* element = document->ftDocument();
    std::printf(
        "command_ms=%.1f command_hold_ms=%.1f shown_ms=%.1f hold_ms=%.1f zoom_ms=%.1f components=%zu\n",
        watch.commandMs, watch.commandHoldMs, watch.shownMs, watch.holdMs, watch.zoomMs,
        element ? element->GetComponents(0, false).size() : size_t(0));
    return 0;
}
