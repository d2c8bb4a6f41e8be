// Canvas clipboard and data holders: copying 200 selected components (only
// the archive is made; pictures wait for a reader), pasting and duplicating
// them with their undo, and refilling 50 text holders from 400 records.
#include "BenchApplication.h"
#include "canvas/CCDDocView.h"
#include "document/CCDDocument.h"
#include "foundation/CDDColor.h"
#include "foundation/CDDString.h"
#include "import/ImportDataSource.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/view/CFTCDView.h"
#include "platform/UndoManager.h"

#include <QObject>
#include <QScrollArea>

#include <benchmark/benchmark.h>

namespace {

// Times copy, paste, duplicate and the refilling of data holders on a canvas that is built but
// never shown. BusyCanvas sets up the document and view, addComponents fills and selects, and step
// wraps a command in one undo group. The paste and duplicate benchmarks undo each step and select
// everything again, so each pass starts with the same components. The refill benchmark adds its
// own text holders and feeds them from a Records source.
struct BusyCanvas
{
    QScrollArea area;
    std::unique_ptr<CCDDocument> document;
    // Not owned: the document takes the element over in the constructor, and this pointer stays
    // valid as long as the document does.
    CFTCDDocument* element = nullptr;
    CCDDocView* canvas = new CCDDocView;

    BusyCanvas()
    {
        auto made = std::make_unique<CFTCDDocument>();
        element = made.get();
        element->setDocumentType(kDocumentDVDCover);
        element->setSize(800, 600);
        document = CCDDocument::withElement(std::move(made));
        // The scroll area takes ownership of the canvas. Members are destroyed in reverse order,
        // so the document goes before the area and its canvas.
        area.setWidget(canvas);
        area.resize(1000, 800);
        canvas->setDocument(document.get());
        // The benchmark loops do not return to the event loop between commands, so groups are
        // opened and closed by hand in step().
        document->undoManager()->setGroupsByEvent(false);
    }

    void addComponents(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Spreads the components over the element without leaving it: x stays below 720 and y
            // below 560, so even a 70 x 20 text ends within 800 x 600. For i = 11, x is 781 % 720
            // = 61 and y is 319.
            const double x = (i * 71) % 720, y = (i * 29) % 560;
            // One in four is a text, so 200 components make 50 texts and 150 shapes.
            if (i % 4 == 0) {
                auto* text = new CFTAText(x, y, 70, 20, element->getDefaultText());
                text->SetString(CDDString(QStringLiteral("Track %1").arg(i)));
                element->AddObject(text, 0, false);
            } else {
                auto* shape = new CFTFilledBasicShape(x, y, 30, 20, element->getDefaultBox());
                const CDDColor fill(QColor::fromHsv((i * 37) % 360, 120, 220));
                shape->SetFillColor(&fill);
                element->AddObject(shape, 0, false);
            }
        }
        canvas->ftView()->selectAll();
    }

    template <class Command> void step(Command command)
    {
        sw::UndoManager* undo = document->undoManager();
        // Everything the command registers lands in this one group, so a single undo() takes the
        // whole command back.
        undo->beginUndoGrouping();
        command();
        undo->endUndoGrouping();
    }
};

class Records : public QObject, public ImportDataSource
{
public:
    QVariantList getData() const override { return records; }
    QVariantList getArtWorks() const override { return {}; }
    QVariantList records;
};

void BM_CopyComponents(benchmark::State& state)
{
    bench::ensureApplication();
    BusyCanvas busy;
    busy.addComponents(200);
    for (auto _ : state)
        busy.canvas->copy(nullptr);
}
BENCHMARK(BM_CopyComponents)->Unit(benchmark::kMillisecond);

void pasteOrDuplicate(benchmark::State& state, bool paste)
{
    bench::ensureApplication();
    BusyCanvas busy;
    busy.addComponents(200);
    busy.canvas->copy(nullptr);
    for (auto _ : state) {
        busy.step([&] { paste ? busy.canvas->paste(nullptr) : busy.canvas->duplicate(nullptr); });
        // Without this the element would gain components with every pass and the times would
        // climb. The undo and the new selection are timed together with the command.
        busy.document->undoManager()->undo();
        busy.canvas->ftView()->selectAll();
    }
}

void BM_PasteComponents(benchmark::State& state)
{
    pasteOrDuplicate(state, true);
}
BENCHMARK(BM_PasteComponents)->Unit(benchmark::kMillisecond);

void BM_DuplicateComponents(benchmark::State& state)
{
    pasteOrDuplicate(state, false);
}
BENCHMARK(BM_DuplicateComponents)->Unit(benchmark::kMillisecond);

void BM_RefillHolders(benchmark::State& state)
{
    bench::ensureApplication();
    BusyCanvas busy;
    for (int i = 0; i < 50; ++i) {
        auto* text = new CFTTextExt;
        // The holders start 10 apart and are 200 wide, so they overlap; the last one spans 490 to
        // 690.
        text->InitWithOneTextBlockHavingOrigin({.x = 10.0 * i, .y = 10, .width = 200, .height = 100});
        text->SetFormatString(CDDString(QStringLiteral("#SN\t#SD")));
        text->SetDelimeterString(CDDString(QStringLiteral("\n")));
        busy.element->AddObject(text, 0, false);
    }
    Records source;
    // The records are built before the loop, so a pass measures the refill and its undo group, not
    // the making of the 400 maps.
    for (int i = 0; i < 400; ++i)
        source.records.append(QVariantMap{{QStringLiteral("Name"), QStringLiteral("Track title %1").arg(i)},
                                          {QStringLiteral("Total Time"), QStringLiteral("3:20")}});
    for (auto _ : state)
        busy.step([&] { busy.canvas->rearrangeDataHolders(&source); });
}
BENCHMARK(BM_RefillHolders)->Unit(benchmark::kMillisecond);

} // namespace
