// A disc element saved as an XML property-list file, read into a new document
// list and rendered page by page: the same pixels as before saving, a PDF page
// of the element's size, and print series that reach the read counter.
#include "TestSupport.h"
#include "foundation/CCRenderingView.h"
#include "foundation/CDDArchive.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTCounterField.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "kernel/document/CFTSmartField.h"
#include "platform/PropertyList.h"
#include "tests/foundation/PdfReadBack.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Builds the sample element on the heap and returns a bare pointer; its one caller passes it
// straight to a controller. The order of the AddObject calls fixes the indices the test uses
// later: in the foreground list the counter field is 2 and the page field is 3, so anything
// inserted before them shifts those lookups.
CFTCDDocument* designedDisc()
{
    auto* disc = new CFTCDDocument;
    disc->setSize(340, 340);
    CFTCDDocument::Format edited = disc->format();
    edited.outerDiameter = 340;
    disc->setFormat(edited);
    // The first number is a fraction of the width here: 0.5 of 340 puts a vertical fold at x =
    // 170.
    disc->SetFoldLines({{0.5, 1, 1, 0}});
    auto* box = new CFTFilledBasicShape(40, 40, 120, 80, disc->getDefaultBox());
    const CDDColor blue(0, 0, 1, 1);
    box->SetFilled(true);
    box->SetFillColor(&blue);
    box->SetDefaultShadow(true);
    disc->AddObject(box, 0, false);
    auto* text = new CFTAText(60, 200, 200, 30, disc->getDefaultText());
    text->SetString(QStringLiteral("Summer 2024"));
    disc->AddObject(text, 0, false);
    disc->AddObject(new CFTCounterField(60, 260, disc->getDefaultText()), 0, false);
    auto* page =
        new CFTSmartField(200, 100, disc->getDefaultText(), textCategory(CFTSmartField::kPageNumber));
    page->SetDataFormat(QStringLiteral("#P of #C"));
    disc->AddObject(page, 0, false);
    // The last argument of AddObject picks the background list. The strip covers y 0 to 20, and
    // its green of 0.6 is 0.6 * 255 = 153 in the pixel check.
    auto* back = new CFTFilledBasicShape(0, 0, 340, 20, disc->getDefaultBox());
    const CDDColor green(0, 0.6f, 0, 1);
    back->SetFilled(true);
    back->SetFillColor(&green);
    disc->AddObject(back, 0, true);
    return disc;
}

// Both images are brought to one pixel format because QImage's comparison also depends on the
// format, not just on the colours shown.
QImage rendered(CFTACoreDoc* element)
{
    CCRenderingView view(QRectF(0, 0, element->getWidth(), element->getHeight()), element, 0);
    view.rectForPage(1);
    return view.image(1).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestDesignElementRendering : public QObject
{
    Q_OBJECT
private slots:
    void savedReadAndRendered()
    {
        CFTCDDocumentController saved;
        saved.AddDocument(designedDisc());
        CDDArchive archive(true);
        QVERIFY(saved.Serialize(archive));
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("disc.plist")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sw::PropertyList::writeXml(archive.Dettach()));
        // Closing flushes the buffered XML, so the second open reads the whole text.
        file.close();

        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::optional<QVariant> root = sw::PropertyList::read(file.readAll());
        QVERIFY(root);
        CDDArchive reading(false);
        reading.Attach(root->toMap());
        CFTCDDocumentController read;
        QVERIFY(read.Serialize(reading));
        QCOMPARE(read.count(), 1);
        CFTACoreDoc* element = read.elementAt(0);
        QCOMPARE(element->GetComponents(0, false).size(), size_t(4));
        QCOMPARE(element->GetComponents(0, true).size(), size_t(1));
        auto* page = dynamic_cast<CFTSmartField*>(element->GetComponents(0, false)[3]);
        QVERIFY(page);
        QCOMPARE(page->GetString().string(), QStringLiteral("1 of 1"));

        const QImage before = rendered(saved.elementAt(0));
        const QImage after = rendered(element);
        QCOMPARE(after.size(), QSize(340, 340));
        QVERIFY(before == after);
        // The box spans x 40 to 160 and y 40 to 120, so this is its centre. The next point, (300,
        // 10), lies about 206 from the centre (170, 170), beyond the disc's radius of 170: the
        // background strip is expected there uncut.
        QCOMPARE(after.pixel(100, 80), qRgb(0, 0, 255));
        QCOMPARE(after.pixel(300, 10), qRgb(0, 153, 0));

        const QByteArray pdf = CCRenderingView(QRectF(0, 0, 340, 340), element, 0).PDFData();
        QVERIFY(pdf.startsWith("%PDF"));
        if (PdfReadBack::toolsAvailable()) {
            const PdfReadBack readBack(pdf);
            QCOMPARE(readBack.info(QStringLiteral("Page size")), QStringLiteral("340 x 340 pts"));
            // At 72 dpi one pixel is one point, so the coordinates of the image check hold for the
            // PDF page too.
            QCOMPARE(readBack.page(1, 72).pixel(100, 80), qRgb(0, 0, 255));
        }

        auto* counter = dynamic_cast<CFTCounterField*>(element->GetComponents(0, false)[2]);
        QVERIFY(counter);
        // The value is set on the element, not on the field: setValueObjects(2) has to reach the
        // counter that was read back, whose text then becomes 2.
        element->resetObjects();
        element->setValueObjects(2);
        QCOMPARE(counter->GetString().string(), QStringLiteral("2"));
        element->clearObjects();
    }
};

SW_TEST(TestDesignElementRendering)
#include "tst_designelementrendering.moc"
