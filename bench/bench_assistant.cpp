// The new-document assistant: reloading the design page over six category
// folders of 200 templates each and then taking a custom folder whose tree
// holds 20,000 entries (no previews made: the templates are empty files);
// filling a template of 10 design elements with 400 records and 400 pictures
// held in memory.
#include "BenchApplication.h"
#include "app/AssistantFill.h"
#include "app/CCDAssistantDesignConroller.h"
#include "foundation/CAEnvironment.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"
#include "platform/picture/Image.h"
#include "platform/ui/DialogRunner.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>

namespace {

// Creates an empty file, or empties one already there; the folder must exist beforehand, since
// opening a file does not make it.
void touch(const QString& path)
{
    QFile file(path);
    (void)file.open(QIODevice::WriteOnly);
}

// Chooses the custom folder whenever the page asks.
class CustomFolderAnswer : public sw::DialogRunner::Handler
{
public:
    explicit CustomFolderAnswer(QString folder) : m_folder(std::move(folder)) {}
    int runDialog(QDialog*, const QString&) override { return sw::DialogRunner::CancelButton; }
    int runAlert(const sw::AlertRequest&) override { return sw::DialogRunner::CancelButton; }
    // Answers at once with OK and the one folder, so the benchmark runs without anyone at the
    // screen. The other dialogs and alerts are cancelled.
    sw::FilePanelResult runOpenPanel(const sw::FilePanelRequest&) override
    {
        sw::FilePanelResult result;
        result.code = sw::DialogRunner::OKButton;
        result.paths = {m_folder};
        return result;
    }
    sw::FilePanelResult runSavePanel(const sw::FilePanelRequest&) override { return {}; }

private:
    QString m_folder;
};

// The template folders on disk, removed with the temporary folder when this object goes, so it
// must outlive the page that reads them.
struct TemplateTree
{
    QTemporaryDir dir;
    QString custom;

    TemplateTree()
    {
        // Starts from the present roots and replaces three of them, leaving the rest as they were.
        // They are set before the template path is asked for, as the categories are made under the
        // path it returns.
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.bundleLibrary = dir.filePath(QStringLiteral("bundle"));
        roots.userLibrary = dir.filePath(QStringLiteral("user"));
        roots.machineLibrary = dir.filePath(QStringLiteral("machine"));
        CAEnvironment::setRoots(roots);
        const QString root = CAEnvironment::templatePath();
        for (const char* category : {"Music", "Photos", "Files&Data", "DVD", "General", "Blank"}) {
            const QString folder = root + u'/' + QLatin1String(category);
            QDir().mkpath(folder);
            for (int i = 0; i < 200; ++i)
                touch(folder + QStringLiteral("/Template %1.slvdoc").arg(i));
        }
        // 200 folders of 99 entries: templates, other files and dot-named ones.
        custom = dir.filePath(QStringLiteral("custom"));
        // 200 folders and 200 x 99 files make the 20,000 entries.
        for (int f = 0; f < 200; ++f) {
            const QString folder = custom + QStringLiteral("/Folder %1").arg(f);
            QDir().mkpath(folder);
            for (int i = 0; i < 99; ++i) {
                // A third of the entries, 33 in a folder, are templates. Nine have a leading dot,
                // and three of those (0, 33 and 66) are templates too, which leaves 30 templates
                // with plain names in a folder.
                const char* suffix = i % 3 == 0 ? ".slvdoc" : i % 3 == 1 ? ".txt" : ".png";
                touch(folder + QStringLiteral("/%1Entry %2").arg(i % 11 == 0 ? "." : "").arg(i) +
                      QLatin1String(suffix));
            }
        }
    }
};

// Making the tree and the page stays outside the loop, so creating thousands of files is not
// timed. The page is declared after the window, so it is destroyed before the widgets it was
// given.
void BM_Assistant_ReloadDesignPage(benchmark::State& state)
{
    bench::ensureApplication();
    TemplateTree tree;
    CustomFolderAnswer answer(tree.custom);
    sw::DialogRunner::setHandler(&answer);
    QWidget window;
    auto* popUp = new QComboBox(&window);
    auto* table = new QListWidget(&window);
    CCDAssistantDesignConroller page(popUp, table, &window);
    for (auto _ : state) {
        // Forgets the category kept by the iteration before, so that the iterations start from the
        // same state.
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTLastTemplateCategory"));
        page.reloadData(true, true);
        // Choosing this entry makes the page ask for a folder, which the handler answers with the
        // custom tree.
        page.setCategoryName(QStringLiteral("Custom Folder..."));
        benchmark::DoNotOptimize(page.pathDesign().size());
    }
    state.counters["rows"] = double(page.pathDesign().size());
    // The handler is a local object, so its address must not stay behind when the function
    // returns.
    sw::DialogRunner::setHandler(nullptr);
}
BENCHMARK(BM_Assistant_ReloadDesignPage)->Unit(benchmark::kMillisecond);

// Makes 10 elements, each with one text and four replaceable pictures: 40 picture places for the
// 400 pictures the benchmark brings.
std::unique_ptr<CFTCDDocumentController> tenElementTemplate()
{
    auto list = std::make_unique<CFTCDDocumentController>();
    QImage bitmap(40, 40, QImage::Format_RGB32);
    bitmap.fill(Qt::gray);
    // One placeholder image is shared by the 40 pictures, which keeps the template cheap to build
    // again.
    const std::shared_ptr<sw::Image> placeholder = sw::Image::fromBitmap(bitmap);
    for (int e = 0; e < 10; ++e) {
        auto* element = new CFTCDDocument;
        auto* text = new CFTTextExt;
        text->InitWithOneTextBlockHavingOrigin({.x = 10, .y = 10, .width = 300, .height = 300});
        text->SetFormatString(CDDString(QStringLiteral("#SN\t#SD")));
        text->SetDelimeterString(CDDString(QStringLiteral("\n")));
        text->setNeedAutoAdjustTabstops(true);
        element->AddObject(text, 0, false);
        for (int p = 0; p < 4; ++p) {
            auto* picture = new CFTPicture(CDDPicture(placeholder));
            // The pictures stand in a row at x 20, 70, 120 and 170, 10 apart, just under the text,
            // which ends at y 310.
            picture->SetOrigin(20 + 50 * p, 320);
            picture->SetSize(40, 40);
            picture->setReplaceable(true);
            element->AddObject(picture, 0, false);
        }
        list->AddDocument(element);
    }
    // Set once the list has elements, so that the index names one that exists.
    list->m_currentIndex = 0;
    return list;
}

// Filling changes the document, so an iteration needs a template of its own; a filled one would no
// longer measure the same work. Records and pictures are made once and reused.
void BM_Assistant_FillTemplate(benchmark::State& state)
{
    bench::ensureApplication();
    QVariantList records;
    QVariantList pictures;
    for (int i = 0; i < 400; ++i) {
        records << QVariantMap{
            {QStringLiteral("Name"), QStringLiteral("Track title %1").arg(i)},
            {QStringLiteral("Total Time"), QStringLiteral("3:%1").arg(i % 60, 2, 10, QLatin1Char('0'))}};
        // A bitmap of its own for each entry, with the hue going round: picture 360 has the hue of
        // picture 0 again.
        QImage bitmap(64, 64, QImage::Format_RGB32);
        bitmap.fill(QColor::fromHsv(i % 360, 200, 200));
        pictures << QVariantMap{{QStringLiteral("image"), QVariant::fromValue(bitmap)}};
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CFTCDDocumentController> list = tenElementTemplate();
        state.ResumeTiming();
        AssistantFill::fillDocumentControllerWithData(list.get(), records);
        AssistantFill::fillDocumentControllerWithImages(list.get(), pictures);
        benchmark::DoNotOptimize(list->count());
        state.PauseTiming();
        // Destroyed by hand while the clock is stopped; left to the end of the loop body, it would
        // be destroyed after timing resumes and be counted.
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Assistant_FillTemplate)->Unit(benchmark::kMillisecond);

} // namespace
