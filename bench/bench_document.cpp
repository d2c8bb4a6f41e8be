// Documents of 100 pages, each with 10 text frames, 6 shapes, 2 circle texts
// and 2 pictures that every page shares: opening the package, saving it with
// and without previews, saving the flat file, and reading the stored previews
// once they are cached. Then the package items of pictures that share one file
// name against as many different names, and the temporary copies of pictures
// named alike against as many different names: each pair should cost alike.
#include "BenchApplication.h"
#include "document/CCDDocument.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CDDArchive.h"
#include "foundation/CDDPicture.h"
#include "foundation/TempCopies.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTDefComponentText.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/Defaults.h"
#include "platform/TempFolder.h"
#include "platform/picture/Image.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kPages = 100;

using bench::workFolder;

// Writes a JPEG into the shared work folder and returns its full path; a second call with the same
// name replaces the file.
QString pictureFile(const QString& name, const QColor& color)
{
    QImage image(600, 400, QImage::Format_ARGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.fillRect(100, 100, 300, 200, Qt::yellow);
    painter.end();
    const QString path = workFolder().filePath(name);
    image.save(path, "JPG");
    return path;
}

// The component is allocated here and not freed here; the caller passes it straight to AddObject.
// The data reference is the file's path, so pages given the same path refer to the same picture
// file.
CFTPicture* picture(const QString& path, double x)
{
    CDDPicture data(sw::Image::fromFile(path));
    data.setDataRef(CDDString(path));
    auto* component = new CFTPicture(data);
    component->SetOrigin(x, 200);
    component->SetSize(80, 60);
    return component;
}

// Builds a new document on every call, while the two picture files are written only on the first
// call in the process. The application must exist before anything is drawn or measured, hence the
// call at the top.
std::unique_ptr<CCDDocument> hundredPages()
{
    bench::ensureApplication();
    static const QString first = pictureFile(QStringLiteral("first.jpg"), Qt::darkBlue);
    static const QString second = pictureFile(QStringLiteral("second.jpg"), Qt::darkRed);
    auto document = std::make_unique<CCDDocument>();
    CFTDefComponentText style;
    style.Init();
    for (int page = 0; page < kPages; ++page) {
        // Page 0 fills the design element the new document already has. Each later page gets an
        // element of its own, held by added until it is filled; element is only a plain pointer to
        // whichever of the two is in use.
        CFTCDDocument* element = page == 0 ? document->ftDocument() : nullptr;
        std::unique_ptr<CFTCDDocument> added;
        if (!element) {
            added = std::make_unique<CFTCDDocument>();
            element = added.get();
        }
        for (int i = 0; i < 10; ++i) {
            // Lines are 12 high and 14 apart, so they never overlap: the first starts at y = 20,
            // the tenth at 146.
            auto* text = new CFTAText(20, 20 + i * 14, 200, 12, &style);
            text->SetString(CDDString(QStringLiteral("Track %1 of page %2").arg(i + 1).arg(page + 1)));
            element->AddObject(text, 0, false);
        }
        for (int i = 0; i < 6; ++i) {
            auto* shape = new CFTFilledBasicShape(30 + i * 40, 250, 30, 30, nullptr);
            // The product starts with a double, so dividing by 6 keeps the fraction: red runs from
            // 0 for the first shape to about 0.17 for the sixth.
            const CDDColor fill(0.2 * i / 6, 0.5, 0.8, 1);
            shape->SetFilled(true);
            shape->SetFillColor(&fill);
            element->AddObject(shape, 0, i % 2 == 0);
        }
        for (int i = 0; i < 2; ++i) {
            auto* circle = new CFTACircleText(170, 170, &style);
            // The two circle texts differ in size: 300, then 220.
            circle->SetSize(300 - i * 80, 300 - i * 80);
            element->AddObject(circle, 0, false);
        }
        element->AddObject(picture(first, 40), 0, false);
        element->AddObject(picture(second, 200), 0, false);
        // Null for page 0, whose element the document already holds; adding it only for the others
        // gives exactly kPages pages.
        if (added)
            document->addDesignElement(std::move(added));
    }
    return document;
}

// Also turns the flat form off, so a package is written whatever an earlier benchmark left in
// these shared defaults.
void setPreviews(bool on)
{
    sw::Defaults::standard().setBool(false, QStringLiteral("FTSaveAsFile"));
    sw::Defaults::standard().setBool(on, QStringLiteral("FTSaveDocumentPreview"));
}

// Building the document and choosing the settings happen before the loop and are not timed. Every
// iteration saves the same unedited document to the same path, so all but the first write over an
// existing package.
void packageSave(benchmark::State& state, bool previews)
{
    auto document = hundredPages();
    setPreviews(previews);
    const QString path = workFolder().filePath(QStringLiteral("saved.slvdoc"));
    for (auto _ : state) {
        if (!document->writeToPath(path))
            state.SkipWithError("the package was not written");
    }
}

void BM_DocumentPackageSaveWithPreviews(benchmark::State& state)
{
    packageSave(state, true);
}
BENCHMARK(BM_DocumentPackageSaveWithPreviews)->Unit(benchmark::kMillisecond);

void BM_DocumentPackageSaveWithoutPreviews(benchmark::State& state)
{
    packageSave(state, false);
}
BENCHMARK(BM_DocumentPackageSaveWithoutPreviews)->Unit(benchmark::kMillisecond);

// Sets only the flat form; the preview setting stays as the code that ran before left it.
void BM_DocumentFlatSave(benchmark::State& state)
{
    auto document = hundredPages();
    sw::Defaults::standard().setBool(true, QStringLiteral("FTSaveAsFile"));
    const QString path = workFolder().filePath(QStringLiteral("flat.slvdoc"));
    for (auto _ : state) {
        if (!document->writeToPath(path))
            state.SkipWithError("the file was not written");
    }
    // The defaults outlive this benchmark, so the package form is put back for whatever saves
    // next.
    sw::Defaults::standard().setBool(false, QStringLiteral("FTSaveAsFile"));
}
BENCHMARK(BM_DocumentFlatSave)->Unit(benchmark::kMillisecond);

// Saved once per process with previews and shared by the two reading benchmarks. It has its own
// file name, so the package saves, which write saved.slvdoc, cannot replace it.
QString savedPackage()
{
    static const QString path = [] {
        auto document = hundredPages();
        setPreviews(true);
        const QString saved = workFolder().filePath(QStringLiteral("open.slvdoc"));
        document->writeToPath(saved);
        return saved;
    }();
    return path;
}

void BM_DocumentOpen(benchmark::State& state)
{
    const QString path = savedPackage();
    for (auto _ : state) {
        // Declared inside the loop, so each pass opens into an empty document, and creating and
        // destroying it are part of the measured time.
        CCDDocument document;
        if (!document.readFromPath(path))
            state.SkipWithError("the package was not read");
    }
}
BENCHMARK(BM_DocumentOpen)->Unit(benchmark::kMillisecond);

void BM_DocumentCachedPreviewRead(benchmark::State& state)
{
    const QString path = savedPackage();
    // Empties the cache left by earlier runs; the single untimed read that follows fills it again,
    // so the loop does not measure a first read.
    CCDDocument::resetPreviewCache();
    (void)CCDDocument::documentPreviewWithPath(path, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(CCDDocument::documentPreviewWithPath(path, false));
}
BENCHMARK(BM_DocumentCachedPreviewRead)->Unit(benchmark::kMicrosecond);

// A component record per picture, each picture's bytes different; `shared` gives them one name.
void packageItems(benchmark::State& state, bool shared)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        // Both archives live inside the iteration, so no item names carry over from one pass to
        // the next.
        CDDArchive parent(true, kPackageType);
        parent.BeginArrayData();
        for (int i = 0; i < count; ++i) {
            CDDArchive child(true, kPackageType);
            const QString name = shared ? QStringLiteral("cover.jpg") : QStringLiteral("cover%1.jpg").arg(i);
            // The content is the index as text, "0", "1" and so on, so items sharing a name still
            // differ and cannot be merged as duplicates.
            child.appendPackageItem(CDDArchive::packageItem(name, QByteArray::number(i)));
            child.SetData(ArchiveKey::DataRef, CDDString(name));
            parent.SetData("Components", child);
        }
        parent.EndArrayData("Components");
        benchmark::DoNotOptimize(parent.packageContent().size());
    }
    // Gives Complexity() the size it fits the times against.
    state.SetComplexityN(count);
}

void BM_PackageItemsSharingOneName(benchmark::State& state)
{
    packageItems(state, true);
}
// Doubling sizes make the growth easy to read: from 250 to 1000 items, linear cost grows 4 times
// and quadratic cost 16 times.
BENCHMARK(BM_PackageItemsSharingOneName)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_PackageItemsOfDistinctNames(benchmark::State& state)
{
    packageItems(state, false);
}
BENCHMARK(BM_PackageItemsOfDistinctNames)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The working copies of `count` picture files, each in a folder of its own; `shared` names
// them all "photo.png" (the copies then take "photo-1.png", "photo-2.png", ...).
void tempCopies(benchmark::State& state, bool shared)
{
    // The source files are written once, before the loop, so only copying them is timed.
    const int count = int(state.range(0));
    QStringList sources;
    for (int i = 0; i < count; ++i) {
        // A folder per index is what lets the sources share a name: copies/0/photo.png and
        // copies/1/photo.png would otherwise be one file.
        const QString folder = workFolder().filePath(QStringLiteral("copies/%1").arg(i));
        QDir().mkpath(folder);
        const QString path =
            folder + (shared ? QStringLiteral("/photo.png") : QStringLiteral("/photo%1.png").arg(i));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::number(i));
        sources.append(path);
    }
    for (auto _ : state) {
        // Clears the copies and the record of them off the clock. Without this, later iterations
        // would start with the copies of the earlier ones in place, instead of making all count
        // copies from nothing.
        state.PauseTiming();
        sw::TempFolder::remove();
        sw::TempCopies::reset();
        state.ResumeTiming();
        for (const QString& source : sources) {
            // An empty path means the copy failed, and is reported as an error.
            if (sw::TempCopies::copyOf(source).isEmpty())
                state.SkipWithError("a picture was not copied");
        }
    }
    // The next run may use another count or naming in the same numbered folders, so the sources
    // are removed to let it start from an empty tree.
    QDir(workFolder().filePath(QStringLiteral("copies"))).removeRecursively();
    state.SetComplexityN(count);
}

void BM_TempCopiesSharingOneName(benchmark::State& state)
{
    tempCopies(state, true);
}
BENCHMARK(BM_TempCopiesSharingOneName)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_TempCopiesOfDistinctNames(benchmark::State& state)
{
    tempCopies(state, false);
}
BENCHMARK(BM_TempCopiesOfDistinctNames)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
