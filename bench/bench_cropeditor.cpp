// The crop editor: one step of dragging a selection's edge, with the repaint
// it causes, over an 8,000 x 6,000-pixel picture at three scales. Only the
// area the selection sweeps is repainted, and only the exposed part of the
// picture is drawn (below scale 1 from a copy reduced once per scale).
#include "BenchApplication.h"
#include "inspector/CCImageEditorView.h"
#include "platform/picture/Image.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QScrollArea>

namespace {

// Counts the view's paint events, to show that each step repaints.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

std::shared_ptr<sw::Image> largePicture()
{
    static std::shared_ptr<sw::Image> picture = [] {
        QImage bitmap(8000, 6000, QImage::Format_RGB32);
        QPainter painter(&bitmap);
        painter.fillRect(bitmap.rect(), QColor(30, 90, 160));
        for (int x = 0; x < bitmap.width(); x += 250)
            painter.fillRect(x, 0, 120, bitmap.height(), QColor(220, 180, 40));
        painter.end();
        return sw::Image::fromBitmap(bitmap);
    }();
    return picture;
}

void BM_CropSelectionResizeStep(benchmark::State& state)
{
    bench::ensureApplication();
    const double scale = double(state.range(0)) / 10;
    QScrollArea area;
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.resize(900, 700);
    auto* view = new CCImageEditorView;
    area.setWidget(view);
    view->setPicture(largePicture());
    area.show();
    QCoreApplication::processEvents();
    view->setScaleFactor(scale);
    // A selection filling half the visible area, grabbed by its right edge.
    const QRectF visible = view->visiblePictureRect();
    const QRectF selection(visible.center() - QPointF(visible.width() / 4, visible.height() / 4),
                           visible.size() / 2);
    view->setSelection(selection);
    view->adobtPositionToCenter();
    QCoreApplication::processEvents();
    const QPointF edge(selection.right(), selection.center().y());
    view->mouseDownAt(edge);
    const double step = 3 / scale; // three screen pixels
    PaintCounter counter;
    view->installEventFilter(&counter);
    int i = 0;
    for (auto _ : state) {
        view->mouseDraggedTo(edge + QPointF((i++ % 20 - 10) * step, 0));
        QCoreApplication::processEvents();
    }
    view->removeEventFilter(&counter);
    view->mouseUpAt();
    state.counters["paints/step"] = double(counter.paints) / double(state.iterations());
}
BENCHMARK(BM_CropSelectionResizeStep)->Arg(1)->Arg(10)->Arg(80)->Unit(benchmark::kMillisecond);

} // namespace
