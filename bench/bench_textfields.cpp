// Value series and circle-text components. A print run of 1,000 copies steps a
// counter and a file field over a 10,000-line data file: the file is read once,
// at the series' Reset, and each step sets and fits two texts. Drawing a circle
// text component with three lines of 300 characters in all, as a repaint does.
#include "BenchApplication.h"
#include "foundation/CDDDrawer.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTCounterField.h"
#include "kernel/components/CFTDefComponentText.h"
#include "kernel/components/CFTFileField.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

void BM_FieldSeries(benchmark::State& state)
{
    bench::ensureApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("records.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the data file");
            return;
        }
        for (int i = 1; i <= 10000; ++i)
            file.write(QStringLiteral("Record %1;Artist %1;Title of track %1\n").arg(i).toUtf8());
    }
    CFTDefComponentText style;
    style.Init();
    CFTCounterField counter(20, 20, &style);
    counter.Init(1, 1, true, 5);
    CFTFileField field(20, 60, &style);
    field.setFieldsCount(3);
    field.setFieldNumber(2);
    field.setDelimiter(CDDString(QStringLiteral(";")));
    field.SetFile(CDDString(path));
    const int copies = int(state.range(0));
    for (auto _ : state) {
        counter.Reset();
        field.Reset();
        for (int k = 0; k < copies; ++k) {
            counter.Next();
            field.Next();
        }
        benchmark::DoNotOptimize(field.GetText());
        counter.Clear();
        field.Clear();
    }
    state.counters["steps"] = copies;
}
BENCHMARK(BM_FieldSeries)->Arg(1000)->ArgName("copies")->Unit(benchmark::kMillisecond);

void BM_DrawCircleTextComponent(benchmark::State& state)
{
    bench::ensureApplication();
    const QString line = QStringLiteral("Greatest hits of the year, volume two: remastered and expanded ");
    const QString text = (line + line + u'\n' + line + line + u'\n' + line + line).left(300);
    CFTDefComponentText style;
    style.Init();
    CFTACircleText circle(10, 10, 300, 300, &style);
    circle.SetString(CDDString(text));
    QImage image(640, 640, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(2, 2);
        CDDDrawer drawer(true, &painter);
        drawer.m_dScale = 2;
        circle.Draw(&drawer, false, nullptr, false, false);
        painter.end();
        benchmark::DoNotOptimize(circle.glyphLocations().data());
    }
    state.counters["clusters"] = double(circle.glyphLocations().size());
}
BENCHMARK(BM_DrawCircleTextComponent)->Unit(benchmark::kMillisecond);

} // namespace
