// Rendering outside the canvas: element images, thumbnails, the cached
// foreground, and the previews of saved documents with their cache.
#include "DocumentTesting.h"
#include "InkTesting.h"
#include "TestSupport.h"
#include "document/CCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/Defaults.h"
#include "platform/PropertyList.h"

#include <QFile>
#include <QTemporaryDir>

using namespace documenttest;

namespace {

// A disc label with a red box at its top.
std::unique_ptr<CCDDocument> boxedDisc(const QColor& color = Qt::red)
{
    auto document = std::make_unique<CCDDocument>();
    // The box spans 150 to 190 across and 30 to 70 down. Several tests sample pixels by these
    // numbers, so moving it means changing them too.
    CFTFilledBasicShape* box = redBox(QRectF(150, 30, 40, 40));
    const CDDColor fill(color);
    box->SetFillColor(&fill);
    document->ftDocument()->AddObject(box, 0, false);
    return document;
}

QRgb centreOfTheBox(const QImage& image)
{
    // The middle of the box from boxedDisc, (150 + 190) / 2 and (30 + 70) / 2. It holds just for
    // images with one pixel per unit; the 144 dpi test doubles it.
    return image.pixel(170, 50);
}

void rewriteThread(const QString& package, const std::function<void(QVariantMap&)>& change)
{
    // Reads the package's doc.thread, lets the callback edit its top dictionary and writes it back
    // as XML. Content that doesn't parse reaches the callback as an empty map.
    QFile file(package + QStringLiteral("/doc.thread"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVariantMap root = sw::PropertyList::read(file.readAll()).value_or(QVariant()).toMap();
    // An open QFile can't be opened a second time, so it is closed before the mode changes from
    // reading to writing.
    file.close();
    change(root);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(sw::PropertyList::writeXml(root));
}

} // namespace

class TestDocumentPreviews : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and each data row. The preview cache and both settings
    // outlive a single test, so without the reset the "flat file" and "previews off" rows would
    // affect whatever runs next.
    void init()
    {
        CCDDocument::resetPreviewCache();
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTSaveAsFile"));
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTSaveDocumentPreview"));
    }

    void elementImage()
    {
        auto document = boxedDisc();
        CFTCDDocument* disc = document->ftDocument();
        // 144 dpi is two pixels per unit, so the expected size is twice the disc's, rounded up,
        // and the middle of the box moves from (170, 50) to (340, 100).
        const QImage image = CCDDocument::createImageWithftDocument(disc, 144, false);
        QCOMPARE(image.size(),
                 QSize(int(std::ceil(disc->getWidth() * 2)), int(std::ceil(disc->getHeight() * 2))));
        QCOMPARE(QColor(image.pixel(340, 100)), QColor(Qt::red));
        QCOMPARE(qAlpha(image.pixel(2, 2)), 0);     // outside the disc
        QCOMPARE(qAlpha(image.pixel(340, 340)), 0); // the hole
        QVERIFY(CCDDocument::createImageWithftDocument(nullptr, 72, false).isNull());
        QVERIFY(CCDDocument::createImageWithftDocument(disc, 0, false).isNull());
        // At 72 dpi this asks for ten million pixels a side, about 400 terabytes at four bytes
        // each, and must give a null image. It comes last because it changes the disc the earlier
        // checks use.
        disc->setSize(1e7, 1e7); // too large to render
        QVERIFY(CCDDocument::createImageWithftDocument(disc, 72, false).isNull());
    }

    void thumbnail_data()
    {
        QTest::addColumn<QSizeF>("element");
        QTest::addColumn<QSizeF>("frame");
        QTest::addColumn<double>("drawnWidth");
        // 67 / 335 is 0.2, and 0.9 of that draws 100 units 18 pixels wide. Fitting the card to its
        // frame would give about 60, so this row shows that small elements are not enlarged to
        // fill it.
        QTest::newRow("small element, shared scale")
            << QSizeF(100, 100) << QSizeF(67, 67) << 0.9 * 67 / 335 * 100;
        // The width is the limit here: 800 units shrink to 90 of the 100 pixels.
        QTest::newRow("wide element, fitted") << QSizeF(800, 400) << QSizeF(100, 100) << 0.9 * 100;
    }
    void thumbnail()
    {
        QFETCH(QSizeF, element);
        QFETCH(QSizeF, frame);
        QFETCH(double, drawnWidth);
        CFTCDDocument card;
        card.setDocumentType(kDocumentTrayInsert);
        CFTCDDocument::Format edited = card.format();
        // With no inner diameter there is no hole in the middle of the card, where the sampled row
        // of pixels runs.
        edited.innerDiameterSmall = edited.innerDiameterLarge = 0;
        card.setFormat(edited);
        card.setSize(element.width(), element.height());
        card.AddObject(redBox(QRectF(0, 0, element.width(), element.height())), 0, false);
        const QImage image = CCDDocument::createPreviewImageWithftDocument(&card, frame);
        QCOMPARE(image.size(), frame.toSize());
        // Red where the card is drawn, centred; none of it beyond.
        const double left = (frame.width() - drawnWidth) / 2;
        // For the small card left is 24.5, so the samples on row 33 are x = 26 and 40 inside and x
        // = 22 outside. The margin of a pixel or two keeps them off the blended edges.
        const int y = int(frame.height() / 2);
        QCOMPARE(qRed(image.pixel(int(std::ceil(left + 1)), y)), 255);
        QCOMPARE(qRed(image.pixel(int(std::floor(left + drawnWidth - 2)), y)), 255);
        QVERIFY(qRed(image.pixel(int(std::floor(left - 2)), y)) < 128);
        QVERIFY(sw::test::inked(image, QRectF(QPointF(0, 0), frame), 1));
    }

    void cachedForeground()
    {
        auto document = boxedDisc();
        const auto& foreground = document->ftDocument()->GetComponents(0, false);
        const QImage image = document->cachedDesignViewForComponents(foreground, 0.5);
        // Half of the disc's 340.16 units is 170.08, rounded up to 171 so that the last partial
        // pixel is not cut off.
        QCOMPARE(image.size(), QSize(171, 171));
        QVERIFY(sw::test::inked(image, QRectF(150, 30, 40, 40), 0.5));
        // This strip starts at y = 200, well below the box, which ends at 70, so nothing from the
        // foreground may show in it.
        QVERIFY(!sw::test::inked(image, QRectF(0, 200, 340, 140), 0.5));
    }

    // Follows one path through three reads: the first fills the cache, the second has to be served
    // from it, and the third has to notice that the document was saved again.
    void storedPreviewsAreReusedAndRenewed()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("a.slvdoc"));
        auto document = boxedDisc();
        document->addDesignElement(element(10));
        QVERIFY(document->writeToPath(path));
        const auto first = CCDDocument::documentPreviewWithPath(path, false);
        QCOMPARE(int(first.size()), 2);
        QCOMPARE(first.at(0).type, 3);
        QCOMPARE(first.at(1).type, 10);
        QCOMPARE(QColor(centreOfTheBox(first.at(0).image)), QColor(Qt::red));
        const auto again = CCDDocument::documentPreviewWithPath(path, false);
        // Equal cache keys mean that both images share the same pixel data, which an image loaded
        // or rendered again would not.
        QCOMPARE(again.at(0).image.cacheKey(), first.at(0).image.cacheKey());
        // Saved again with other content: the previews follow.
        auto changed = boxedDisc(Qt::blue);
        QVERIFY(changed->writeToPath(path));
        // The cache is not reset by the test after the second save. A stale answer would show two
        // entries and a red box instead of one entry and a blue one.
        const auto renewed = CCDDocument::documentPreviewWithPath(path, false);
        QCOMPARE(int(renewed.size()), 1);
        QCOMPARE(QColor(centreOfTheBox(renewed.at(0).image)), QColor(Qt::blue));
    }

    // Paths that end in a digit and indexes beyond 9 stay apart.
    void cacheKeysStayApart()
    {
        // Keys made by joining path and index would clash: index 10 of a.slvdoc and index 0 of
        // a.slvdoc1 would both read "a.slvdoc10". Reading a1, then a, then a1 again gives each
        // document the chance to disturb the other's entries.
        QTemporaryDir folder;
        const QString a = folder.filePath(QStringLiteral("a.slvdoc"));
        const QString a1 = folder.filePath(QStringLiteral("a.slvdoc1"));
        QVERIFY(boxedDisc(Qt::red)->writeToPath(a1));
        auto many = boxedDisc(Qt::green);
        // Ten more elements join the one the document starts with, which makes eleven and gives
        // the last one index 10.
        for (int i = 0; i < 10; ++i)
            many->addDesignElement(element(3));
        many->designByIndex(10)->AddObject(redBox(QRectF(150, 30, 40, 40)), 0, false);
        QVERIFY(many->writeToPath(a));
        QCOMPARE(QColor(centreOfTheBox(CCDDocument::documentPreviewWithPath(a1, false).at(0).image)),
                 QColor(Qt::red));
        const auto entries = CCDDocument::documentPreviewWithPath(a, false);
        QCOMPARE(int(entries.size()), 11);
        QCOMPARE(QColor(centreOfTheBox(entries.at(0).image)), QColor(Qt::green));
        QCOMPARE(QColor(centreOfTheBox(CCDDocument::documentPreviewWithPath(a1, false).at(0).image)),
                 QColor(Qt::red));
    }

    void renderedWhenNoneStored_data()
    {
        // Each row leaves the document without a stored preview that may be used: none was
        // written, or the one named leads outside the package. All must end in the same rendered
        // image.
        QTest::addColumn<QString>("form");
        QTest::newRow("flat file") << "flat";
        QTest::newRow("previews off") << "off";
        QTest::newRow("absolute preview path") << "absolute";
        QTest::newRow("preview path ../x") << "dotdot";
        QTest::newRow("preview a symbolic link") << "symlink";
    }
    void renderedWhenNoneStored()
    {
        QFETCH(QString, form);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("a.slvdoc"));
        const QString outside = folder.filePath(QStringLiteral("x.png"));
        // A decoy outside the package. It is opaque blue and 340 pixels a side, so it differs from
        // a rendered disc in colour, size and corners.
        QImage blue(340, 340, QImage::Format_ARGB32);
        blue.fill(Qt::blue);
        QVERIFY(blue.save(outside));
        // Both settings have to be in place before the document is written, as they decide what
        // the save puts on disk.
        if (form == QLatin1String("flat"))
            sw::Defaults::standard().setBool(true, QStringLiteral("FTSaveAsFile"));
        if (form == QLatin1String("off"))
            sw::Defaults::standard().setBool(false, QStringLiteral("FTSaveDocumentPreview"));
        QVERIFY(boxedDisc()->writeToPath(path));
        if (form == QLatin1String("absolute") || form == QLatin1String("dotdot")) {
            rewriteThread(path, [&](QVariantMap& root) {
                // Counted from the package's Preview folder, the two steps up leave that folder
                // and then the package, and arrive at the decoy beside it.
                const QString name =
                    form == QLatin1String("absolute") ? outside : QStringLiteral("../../x.png");
                root.insert(QStringLiteral("Document Preview"),
                            QVariantList{QVariantMap{{QStringLiteral("Document Preview Path"), name},
                                                     {QStringLiteral("Document Type"), 3}}});
            });
        } else if (form == QLatin1String("symlink")) {
            const QString preview = path + QStringLiteral("/Preview/PreviewDElement1.png");
            // QFile::link doesn't replace an existing file, so the stored preview has to go before
            // the link can take its name.
            QFile::remove(preview);
            QVERIFY(QFile::link(outside, preview));
        }
        const auto entries = CCDDocument::documentPreviewWithPath(path, false);
        QCOMPARE(int(entries.size()), 1);
        const QImage image = entries.at(0).image;
        // 120 mm is 340.16 points, rounded up to 341, one more than the decoy has.
        QCOMPARE(image.size(), QSize(341, 341)); // 120 mm at 72 dpi
        QCOMPARE(QColor(centreOfTheBox(image)), QColor(Qt::red));
        QCOMPARE(qAlpha(image.pixel(2, 2)), 0); // rendered, not the blue file outside
    }

    void unreadableDocuments_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Empty content stands for no file at all: the test skips the writing, so the path doesn't
        // exist.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a property list") << QByteArray("text");
        QTest::newRow("no pages") << sw::PropertyList::writeXml(QVariantMap{{QStringLiteral("A"), 1}});
    }
    void unreadableDocuments()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("a.slvdoc"));
        if (!content.isEmpty()) {
            // The file is closed when this block ends, so its bytes are written out before the
            // readers below open it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Unreadable input has to give an empty list from the preview reader as well as the image
        // reader, and an empty path counts as unreadable too.
        QVERIFY(CCDDocument::documentPreviewWithPath(path, true).empty());
        QVERIFY(CCDDocument::imageArrayWithPath(path, 72, false).empty());
        QVERIFY(CCDDocument::documentPreviewWithPath(QString(), false).empty());
    }
};

SW_TEST(TestDocumentPreviews)
#include "tst_documentpreviews.moc"
