// A stopped preview is still a preview: Stop in the wait for the pictures of a
// document's previews leaves every design element its preview, in order, drawn
// with what was at hand, in a package saved as a template or a collage and in
// the previews a flat one shows; the assistant and the collages page list all
// its pages, the first first. Such a preview is drawn again, once its pictures
// are read, at the next save of the document or of the file reopened, and at
// the next reading of a flat file's previews.
#include "AssistantPreviewPage.h"
#include "HeldHelper.h"
#include "PictureWaitTesting.h"
#include "TestSupport.h"
#include "catalogues/ui/CCDDocumentCell.h"
#include "document/CCDDocument.h"
#include "foundation/CAEnvironment.h"
#include "platform/Defaults.h"
#include "platform/PropertyList.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The wait of a save's previews, and of a file's previews read, names the file.
const QString kPreviewWait = QStringLiteral("Drawing the pictures of Stopped.slvdoc");
// Where each element shows its picture, inside a disc label's ring and on a DVD cover; its centre
// in a preview's pixels.
const QRectF kPictured(140, 40, 60, 40);
const QPoint kPicturedCentre(170, 60);

bool showsThePicture(const QImage& preview)
{
    const QRgb pixel = preview.pixel(kPicturedCentre);
    return qAlpha(pixel) > 200 && qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// A picture not read stands in as a light frame, where the paper is white.
bool showsAStandIn(const QImage& preview)
{
    const QRgb pixel = preview.pixel(kPicturedCentre);
    return qAlpha(pixel) > 200 && qRed(pixel) < 240 && qRed(pixel) > 200 && qGreen(pixel) == qRed(pixel) &&
           qBlue(pixel) == qRed(pixel);
}

QList<int> typesOf(const std::vector<CCDDocument::PreviewEntry>& previews)
{
    QList<int> types;
    for (const CCDDocument::PreviewEntry& entry : previews)
        types << entry.type;
    return types;
}

// The pictured elements whose previews show their picture.
QList<int> showingThePicture(const std::vector<CCDDocument::PreviewEntry>& previews,
                             const QList<int>& pictured)
{
    QList<int> showing;
    for (const int i : pictured)
        if (i < int(previews.size()) && showsThePicture(previews[size_t(i)].image))
            showing << i;
    return showing;
}

QVariantList previewEntriesOf(const QString& package)
{
    QFile file(package + QStringLiteral("/doc.thread"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return sw::PropertyList::read(file.readAll())
        .value_or(QVariant())
        .toMap()
        .value(QStringLiteral("Document Preview"))
        .toList();
}

} // namespace

class TestStoppedPreviews : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void cleanup()
    {
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTSaveAsFile"));
        CAEnvironment::resetRoots();
        CCDDocument::resetPreviewCache();
    }

    void everyElementKeepsItsPreview_data()
    {
        QTest::addColumn<bool>("flat");
        QTest::addColumn<bool>("collage");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QList<int>>("pictured"); // the elements showing a picture from outside
        struct Layout
        {
            const char* name;
            QList<int> types;
            QList<int> pictured;
        };
        const Layout layouts[] = {
            {"one element", {3}, {0}},
            {"two elements, the picture on the first", {3, 10}, {0}},
            {"two elements, the picture on the second", {3, 10}, {1}},
            {"two elements, a picture on each", {3, 10}, {0, 1}},
        };
        for (const bool flat : {false, true})
            for (const bool collage : {false, true})
                for (const Layout& layout : layouts)
                    QTest::addRow("%s %s, %s", flat ? "flat" : "package", collage ? "collage" : "template",
                                  layout.name)
                        << flat << collage << layout.types << layout.pictured;
    }
    void everyElementKeepsItsPreview()
    {
        QFETCH(bool, flat);
        QFETCH(bool, collage);
        QFETCH(QList<int>, types);
        QFETCH(QList<int>, pictured);
        const QString row = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()));
        // The row's own templates and collages.
        CAEnvironment::Roots roots = CAEnvironment::roots();
        roots.bundleLibrary = row + QStringLiteral("/bundle");
        roots.userLibrary = row + QStringLiteral("/user");
        roots.machineLibrary = row + QStringLiteral("/machine");
        CAEnvironment::setRoots(roots);
        sw::Defaults::standard().setBool(flat, QStringLiteral("FTSaveAsFile"));
        CCDDocument::resetPreviewCache();

        CCDDocument document;
        for (qsizetype i = 1; i < types.size(); ++i)
            document.addDesignElement(documenttest::element(types.at(i)));
        // Their first looks held: not one of the pictures is read when the save draws the previews.
        sw::test::HeldHelper helper;
        for (const int i : pictured) {
            const QString file = picturewait::freshPicture(row, QStringLiteral("picture%1.svg").arg(i));
            QVERIFY(!file.isEmpty());
            CFTPicture* component = nullptr;
            {
                const sw::PictureBudget::Scope budget(document.pictureBudget());
                component = documenttest::pictureOf(file, kPictured);
            }
            document.designByIndex(unsigned(i))->AddObject(component, 0, false);
        }
        document.setSavePanel([](const sw::SavePanelRequest& request) -> std::optional<QString> {
            return request.folder + QStringLiteral("/Stopped.slvdoc");
        });

        QString path;
        {
            const picturewait::StopPressed stop;
            QVERIFY2(collage ? document.saveDocumentAsCollage() : document.saveDocumentAsTemplate(),
                     qPrintable(document.lastError()));
            path = document.fileName();
            // One Stop is for all the package's previews; a flat file holds none.
            QCOMPARE(stop.named().count(kPreviewWait), flat ? 0 : 1);

            if (!flat) {
                const QVariantList entries = previewEntriesOf(path);
                QCOMPARE(entries.size(), types.size());
                for (qsizetype i = 0; i < entries.size(); ++i) {
                    const QVariantMap entry = entries.at(i).toMap();
                    QCOMPARE(entry.value(QStringLiteral("Document Preview Path")).toString(),
                             QStringLiteral("PreviewDElement%1.png").arg(i + 1));
                    QCOMPARE(entry.value(QStringLiteral("Document Type")).toInt(), types.at(i));
                    // From the stopped one on, none is kept to be copied by a later save.
                    QCOMPARE(entry.contains(QStringLiteral("Document Preview Digest")), i < pictured.front());
                }
            }
            // As the assistant and the collages page read them; a flat file's drawn now, and stopped.
            const auto previews = CCDDocument::documentPreviewWithPath(path, collage);
            QCOMPARE(typesOf(previews), types);
            QCOMPARE(showingThePicture(previews, pictured), QList<int>());
            for (const int i : pictured)
                QVERIFY2(showsAStandIn(previews[size_t(i)].image), qPrintable(QString::number(i)));
            if (flat)
                QVERIFY(stop.named().count(kPreviewWait) > 0);
            if (collage) {
                sw::CCDDocumentCell cell;
                cell.setImageReference(path);
                QVERIFY(cell.loadPreview());
                QCOMPARE(cell.preview().size(), previews.front().image.size());
            } else {
                AssistantPreviewPage templates;
                templates.page.reloadData(true, true);
                templates.page.setCategoryName(QStringLiteral("My Templates"));
                templates.choose(QStringLiteral("Stopped"));
                QCOMPARE(templates.page.documentPath(), path);
                QCOMPARE(templates.strip->pageCount(), int(types.size()));
                QVariantList listed;
                for (const int type : types)
                    listed << type;
                QCOMPARE(templates.page.availableDocumentTypes(), listed);
            }
        }

        // The pictures read from now on: their previews are drawn again.
        helper.release();
        if (flat) {
            QCOMPARE(showingThePicture(CCDDocument::documentPreviewWithPath(path, collage), pictured),
                     pictured);
            return;
        }
        {
            CCDDocument reopened;
            QVERIFY2(reopened.readFromPath(path), qPrintable(reopened.lastError()));
            const QString again = QFileInfo(path).absolutePath() + QStringLiteral("/Reopened.slvdoc");
            QVERIFY2(reopened.writeToPath(again), qPrintable(reopened.lastError()));
            QCOMPARE(showingThePicture(CCDDocument::documentPreviewWithPath(again, collage), pictured),
                     pictured);
        }
        QVERIFY2(document.writeToPath(path), qPrintable(document.lastError()));
        QCOMPARE(showingThePicture(CCDDocument::documentPreviewWithPath(path, collage), pictured), pictured);
        for (const QVariant& entry : previewEntriesOf(path))
            QVERIFY(entry.toMap().contains(QStringLiteral("Document Preview Digest")));
    }
};

SW_TEST(TestStoppedPreviews)
#include "tst_stoppedpreviews.moc"
