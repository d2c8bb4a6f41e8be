// The document's files: the package layout and its pictures, the flat form,
// what a reopened document keeps, the save commands and their folders, crafted
// files that must open safely or be refused, and saves that fail with the old
// document intact (numbers follow no locale: SW_TEST_ALSO_UNDER_GERMAN_LOCALE).
#include "DocumentTesting.h"
#include "TestSupport.h"
#include "document/CCDDocument.h"
#include "document/DocumentData.h"
#include "document/DocumentPackage.h"
#include "foundation/ArchiveKeys.h"
#include "foundation/CAEnvironment.h"
#include "foundation/CDDArchive.h"
#include "foundation/EmbeddedImageCache.h"
#include "foundation/PictureReference.h"
#include "foundation/SharedPictureFiles.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTAText.h"
#include "kernel/components/CFTDefComponentText.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "kernel/document/CFTSmartField.h"
#include "platform/Defaults.h"
#include "platform/PropertyList.h"
#include "platform/UndoManager.h"
#include "platform/archive/KeyedArchive.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace documenttest;
namespace Package = sw::DocumentPackage;

namespace {

QVariantMap plistAt(const QString& path)
{
    const bool folder = QFileInfo(path).isDir();
    QFile file(folder ? path + QStringLiteral("/doc.thread") : path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return sw::PropertyList::read(file.readAll()).value_or(QVariant()).toMap();
}

// Every data or string value under the key, depth first.
QVariantList valuesUnder(const QVariant& value, const QString& key)
{
    QVariantList found;
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (it.key() == key &&
                (it.value().typeId() == QMetaType::QByteArray || it.value().typeId() == QMetaType::QString))
                found.append(it.value());
            else
                found += valuesUnder(it.value(), key);
        }
    } else if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& item : value.toList())
            found += valuesUnder(item, key);
    }
    return found;
}

// The centre colour of each picture of the element once the document is reopened, sorted.
QList<QRgb> pictureColors(const QString& path, unsigned element)
{
    CCDDocument reopened;
    if (!reopened.readFromPath(path) || !reopened.designByIndex(element))
        return {};
    QList<QRgb> colors;
    for (CFTComponent* component : reopened.designByIndex(element)->GetComponents(0, false)) {
        auto* picture = dynamic_cast<CFTPicture*>(component);
        if (!picture || !picture->getData()->getData())
            return {};
        const QImage bitmap = picture->getData()->getData()->bitmap();
        colors.append(bitmap.isNull() ? 0
                                      : qRgb(qRed(bitmap.pixel(8, 8)), qGreen(bitmap.pixel(8, 8)),
                                             qBlue(bitmap.pixel(8, 8))));
    }
    std::sort(colors.begin(), colors.end());
    return colors;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Files under the folder (links not followed) whose bytes hold the secret.
QStringList filesHolding(const QString& folder, const QByteArray& secret)
{
    QStringList found;
    for (const QString& name : packageListing(folder)) {
        const QFileInfo info(folder + u'/' + name);
        if (!info.isSymLink() && info.isFile() && fileBytes(info.filePath()).contains(secret))
            found.append(name);
    }
    return found;
}

// Three elements: a disc label with two pictures of one file, a DVD cover with
// another picture, a tray insert with a red box.
std::unique_ptr<CCDDocument> threeElements(const QString& pictures)
{
    const QString shared = pictureFile(pictures, QStringLiteral("shared.png"), Qt::blue);
    const QString other = pictureFile(pictures, QStringLiteral("other.png"), Qt::green);
    auto document = std::make_unique<CCDDocument>();
    CFTCDDocument* disc = document->ftDocument();
    disc->AddObject(pictureOf(shared), 0, false);
    disc->AddObject(pictureOf(shared, QRectF(60, 60, 20, 20)), 0, false);
    auto cover = element(10);
    cover->AddObject(pictureOf(other), 0, false);
    document->addDesignElement(std::move(cover));
    auto tray = element(5);
    tray->AddObject(redBox(), 0, false);
    document->addDesignElement(std::move(tray));
    return document;
}

// The pages of the list as a flat file writes them (pictures embedded).
QVariant writtenPages(CFTCDDocumentController& list)
{
    const EmbeddedImageCache embedded;
    CDDArchive writer(true, kFlatPackageType);
    if (!list.Serialize(writer))
        return {};
    return writer.Dettach().value(QStringLiteral("Quiverbox Pages"));
}

// An element the list cannot archive.
class ForeignElement : public CFTACoreDoc
{
public:
    int getXSnapArrayFrom(float*) const override { return 0; }
    int getYSnapArrayFrom(float*) const override { return 0; }
    int getXSnapArrayTo(float*) const override { return 0; }
    int getYSnapArrayTo(float*) const override { return 0; }
    float getMinSnapYTo() const override { return 0; }
    float getMaxSnapYTo() const override { return 0; }
    float getMinSnapXTo() const override { return 0; }
    float getMaxSnapXTo() const override { return 0; }
    float getMinSnapYFrom() const override { return 0; }
    float getMaxSnapYFrom() const override { return 0; }
    float getMinSnapXFrom() const override { return 0; }
    float getMaxSnapXFrom() const override { return 0; }
    std::vector<CDDWrappingPath*> GetIntersectPathForRect(const QRectF&, double, double, double, double,
                                                          double, const void*, textWrap) const override
    {
        return {};
    }
};

// Collages and templates saved by a test go to a library of its own: the
// collages folder of the real one is content that ships.
auto libraryIn(const QTemporaryDir& folder)
{
    CAEnvironment::Roots roots = CAEnvironment::roots();
    roots.bundleLibrary = folder.filePath(QStringLiteral("BundleLibrary"));
    CAEnvironment::setRoots(roots);
    return qScopeGuard([] { CAEnvironment::resetRoots(); });
}

} // namespace

class TestDocumentFile : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTSaveAsFile"));
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTSaveDocumentPreview"));
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("FTLastRootDirectory"));
        sw::Defaults::standard().removeObjectForKey(QStringLiteral("NSNavLastRootDirectory"));
        Package::setBeforeSwapHook(nullptr);
    }

    // ---- the package

    // A document read from a flat file holds its pictures embedded, each place
    // of a picture sharing one image: the package still stores it once.
    void packageLayout_data()
    {
        QTest::addColumn<bool>("fromFlatFile");
        QTest::newRow("new document") << false;
        QTest::newRow("read from a flat file") << true;
    }

    void packageLayout()
    {
        QFETCH(bool, fromFlatFile);
        QTemporaryDir folder;
        auto document = threeElements(folder.filePath(QStringLiteral("pictures")));
        const QString path = folder.filePath(QStringLiteral("a.slvdoc"));
        if (fromFlatFile) {
            const QString flat = folder.filePath(QStringLiteral("flat.slvdoc"));
            sw::Defaults::standard().setBool(true, QStringLiteral("FTSaveAsFile"));
            QVERIFY(document->writeToPath(flat));
            sw::Defaults::standard().setBool(false, QStringLiteral("FTSaveAsFile"));
            document = std::make_unique<CCDDocument>();
            QVERIFY2(document->readFromPath(flat), qPrintable(document->lastError()));
        }
        QVERIFY2(document->writeToPath(path), qPrintable(document->lastError()));
        QVERIFY(document->isPackage());
        QStringList listing = packageListing(path);
        const QStringList fixed = {QStringLiteral("Preview/"), QStringLiteral("Preview/PreviewDElement1.png"),
                                   QStringLiteral("Preview/PreviewDElement2.png"),
                                   QStringLiteral("Preview/PreviewDElement3.png"),
                                   QStringLiteral("doc.thread")};
        for (const QString& name : fixed)
            QVERIFY2(listing.removeOne(name), qPrintable(name));
        QCOMPARE(listing.size(), 2); // one file per distinct picture
        const QVariantMap root = plistAt(path);
        const QVariantList previews = root.value(QStringLiteral("Document Preview")).toList();
        QCOMPARE(previews.size(), 3);
        const QList<int> types = {3, 10, 5};
        for (int i = 0; i < 3; ++i) {
            const QVariantMap entry = previews.at(i).toMap();
            QCOMPARE(entry.value(QStringLiteral("Document Preview Path")).toString(),
                     QStringLiteral("PreviewDElement%1.png").arg(i + 1));
            QCOMPARE(entry.value(QStringLiteral("Document Type")).toInt(), types.at(i));
        }
        QCOMPARE(sw::Defaults::standard().objectForKey(QStringLiteral("FTSaveDocumentPreview")),
                 QVariant(true));
        QVERIFY(!document->isDocumentEdited());
        QCOMPARE(document->displayName(), QStringLiteral("a"));
        // Both places of the shared picture refer to its one file, which holds its bytes.
        CCDDocument reopened;
        QVERIFY(reopened.readFromPath(path));
        QStringList files;
        for (CFTComponent* component : reopened.designByIndex(0)->GetComponents(0, false))
            files.append(dynamic_cast<CFTPicture*>(component)->getData()->getDataRef().string());
        QCOMPARE(files.size(), 2);
        QCOMPARE(files.at(1), files.at(0));
        QCOMPARE(QFileInfo(files.at(0)).absolutePath(), QFileInfo(path).absoluteFilePath());
        QCOMPARE(fileBytes(files.at(0)), fileBytes(folder.filePath(QStringLiteral("pictures/shared.png"))));
    }

    // Opening a package decides its pictures from outside under the names its components read
    // them by, also for a path given with a trailing slash: each is decided once.
    void packagePicturesDecidedOnce()
    {
        QTemporaryDir folder;
        const QString svg = folder.filePath(QStringLiteral("drawing.svg"));
        QVERIFY(writeRaw(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
                              "<rect width=\"30\" height=\"20\" fill=\"#208040\"/></svg>"));
        auto document = std::make_unique<CCDDocument>();
        document->ftDocument()->AddObject(pictureOf(svg), 0, false);
        const QString path = folder.filePath(QStringLiteral("a.slvdoc"));
        QVERIFY2(document->writeToPath(path), qPrintable(document->lastError()));
        document.reset();
        const QString given = path + u'/';
        CCDDocument reopened;
        QVERIFY2(reopened.readFromPath(given), qPrintable(reopened.lastError()));
        const QStringList stored = QDir(path).entryList({QStringLiteral("*.svg")}, QDir::Files);
        QCOMPARE(stored.size(), 1);
        bool readAgain = false;
        const auto shared = sw::SharedPictureFiles::image(
            sw::PictureReference::packageItemPath(given, stored.first()), [&readAgain] {
                readAgain = true;
                return std::shared_ptr<sw::Image>();
            });
        QVERIFY(shared);
        QVERIFY(!readAgain);
    }

    void packageWithoutPreviews()
    {
        sw::Defaults::standard().setBool(false, QStringLiteral("FTSaveDocumentPreview"));
        QTemporaryDir folder;
        auto document = threeElements(folder.filePath(QStringLiteral("pictures")));
        const QString path = folder.filePath(QStringLiteral("a.slvdoc"));
        QVERIFY(document->writeToPath(path));
        QVERIFY(QFileInfo(path + QStringLiteral("/Preview")).isDir());
        QVERIFY(QDir(path + QStringLiteral("/Preview")).isEmpty());
        QVERIFY(!plistAt(path).contains(QStringLiteral("Document Preview")));
    }

    void flatFile()
    {
        sw::Defaults::standard().setBool(true, QStringLiteral("FTSaveAsFile"));
        QTemporaryDir folder;
        auto document = threeElements(folder.filePath(QStringLiteral("pictures")));
        const QString path = folder.filePath(QStringLiteral("a.slvdoc"));
        QVERIFY(document->writeToPath(path));
        QVERIFY(QFileInfo(path).isFile());
        QVERIFY(!document->isPackage());
        const QVariantMap root = plistAt(path);
        QCOMPARE(root.value(QStringLiteral("Quiverbox Pages")).toList().size(), 3);
        QVERIFY(!root.contains(QStringLiteral("Document Preview")));
        // Save asks for a path: the panel runs, and cancelling writes nothing.
        int panels = 0;
        document->setSavePanel([&](const sw::SavePanelRequest&) {
            ++panels;
            return std::optional<QString>();
        });
        QVERIFY(!document->saveDocument());
        QCOMPARE(panels, 1);
    }

    // Components showing one picture embed it once, whether they hold one image
    // or each read the file: the first place holds the picture's own bytes
    // under a name, the later ones that name. Reopened, they share one image,
    // and nothing is logged about references the flat file does not need. A
    // second save embeds the pictures the components hold by then.
    void flatFileSharedPictures_data()
    {
        QTest::addColumn<QString>("sharing");
        QTest::newRow("one image object") << QStringLiteral("object");
        QTest::newRow("one file read twice") << QStringLiteral("file");
        QTest::newRow("pixels made in memory") << QStringLiteral("memory");
    }

    void flatFileSharedPictures()
    {
        QFETCH(QString, sharing);
        sw::Defaults::standard().setBool(true, QStringLiteral("FTSaveAsFile"));
        QTemporaryDir folder;
        const QString pictures = folder.filePath(QStringLiteral("pictures"));
        const QString blue = pictureFile(pictures, QStringLiteral("blue.png"), Qt::blue);
        auto document = std::make_unique<CCDDocument>();
        CFTCDDocument* disc = document->ftDocument();
        auto* first = pictureOf(blue);
        auto* second = pictureOf(blue, QRectF(60, 60, 20, 20));
        if (sharing == QLatin1String("object")) {
            second->getData()->setData(first->getData()->getData());
        } else if (sharing == QLatin1String("memory")) {
            QImage pixels(16, 16, QImage::Format_ARGB32);
            pixels.fill(Qt::blue);
            const std::shared_ptr<sw::Image> made = sw::Image::fromBitmap(pixels);
            first->getData()->setData(made);
            second->getData()->setData(made);
        }
        disc->AddObject(first, 0, false);
        disc->AddObject(second, 0, false);
        auto cover = element(10);
        cover->AddObject(pictureOf(pictureFile(pictures, QStringLiteral("green.png"), Qt::green)), 0, false);
        document->addDesignElement(std::move(cover));
        const QString path = folder.filePath(QStringLiteral("a.slvdoc"));
        QVERIFY(document->writeToPath(path));

        const QVariantList stored = valuesUnder(plistAt(path), QStringLiteral("Picture"));
        QCOMPARE(stored.size(), 3);
        const auto blueKeyed = sw::KeyedArchive::decodeImage(stored.at(0).toByteArray());
        QVERIFY(blueKeyed);
        if (sharing != QLatin1String("memory"))
            QCOMPARE(blueKeyed->data, fileBytes(blue)); // the PNG itself, not its pixels
        QVERIFY(blueKeyed->name.startsWith(QStringLiteral("PREFIX_EMBEDDED_")));
        QCOMPARE(stored.at(1), QVariant(blueKeyed->name));
        QCOMPARE(stored.at(2).typeId(), QMetaType::QByteArray);
        QVERIFY(stored.at(2) != stored.at(0));
        {
            QTest::failOnWarning(QRegularExpression(QStringLiteral("refused|not found")));
            CCDDocument reopened;
            QVERIFY(reopened.readFromPath(path));
            const auto components = reopened.designByIndex(0)->GetComponents(0, false);
            QCOMPARE(components.size(), size_t(2));
            QCOMPARE(dynamic_cast<CFTPicture*>(components[0])->getData()->getData(),
                     dynamic_cast<CFTPicture*>(components[1])->getData()->getData());
        }
        QCOMPARE(pictureColors(path, 0), (QList<QRgb>{qRgb(0, 0, 255), qRgb(0, 0, 255)}));
        QCOMPARE(pictureColors(path, 1), (QList<QRgb>{qRgb(0, 255, 0)}));

        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        second->getData()->setData(sw::Image::fromBitmap(red));
        QVERIFY(document->writeToPath(path));
        QCOMPARE(pictureColors(path, 0), (QList<QRgb>{qRgb(0, 0, 255), qRgb(255, 0, 0)}));
        QCOMPARE(pictureColors(path, 1), (QList<QRgb>{qRgb(0, 255, 0)}));
    }

    void pictureNamedLikeThePackageOwnFiles()
    {
        QTemporaryDir folder;
        const QString pictures = folder.filePath(QStringLiteral("pictures"));
        const QString thread = pictureFile(pictures, QStringLiteral("doc.thread"), Qt::red);
        const QString preview = pictureFile(pictures, QStringLiteral("Preview"), Qt::green);
        CCDDocument document;
        document.ftDocument()->AddObject(pictureOf(thread), 0, false);
        document.ftDocument()->AddObject(pictureOf(preview), 0, false);
        const QString path = folder.filePath(QStringLiteral("a.slvdoc"));
        QVERIFY2(document.writeToPath(path), qPrintable(document.lastError()));
        QVERIFY(!plistAt(path).isEmpty());
        CCDDocument reopened;
        QVERIFY2(reopened.readFromPath(path), qPrintable(reopened.lastError()));
        const auto& components = reopened.ftDocument()->GetComponents(0, false);
        QCOMPARE(int(components.size()), 2);
        for (int i = 0; i < 2; ++i) {
            auto* picture = dynamic_cast<CFTPicture*>(components.at(size_t(i)));
            QVERIFY(picture);
            const QString file = picture->getData()->getDataRef().string();
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        }
    }

    // Records of components whose pictures claim one name with other bytes: each other
    // picture gets a free name, skipping names already taken and those the package keeps.
    void pictureNamesStayApart_data()
    {
        QTest::addColumn<QStringList>("claimed"); // "name=bytes"
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<int>("files");
        QTest::newRow("one name, other bytes") << QStringList{"p.png=first", "p.png=second", "p.png=first"}
                                               << QStringList{"p.png", "p-1.png", "p.png"} << 2;
        QTest::newRow("a free name taken before")
            << QStringList{"p.png=a", "p-1.png=b", "p.png=c", "p.png=d", "p-1.png=e"}
            << QStringList{"p.png", "p-1.png", "p-2.png", "p-3.png", "p-1-1.png"} << 5;
        QTest::newRow("names the package keeps")
            << QStringList{"doc.thread=a", "Preview=b", "Preview=c"}
            << QStringList{"doc-1.thread", "Preview-1", "Preview-1-1"} << 3;
    }
    void pictureNamesStayApart()
    {
        QFETCH(QStringList, claimed);
        QFETCH(QStringList, kept);
        QFETCH(int, files);
        CDDArchive parent(true, kPackageType);
        parent.BeginArrayData();
        for (const QString& claim : claimed) {
            CDDArchive child(true, kPackageType);
            const QString name = claim.section(u'=', 0, 0);
            child.SetData(ArchiveKey::DataRef, CDDString(child.appendPackageItem(CDDArchive::packageItem(
                                                   name, claim.section(u'=', 1).toUtf8()))));
            parent.SetData("Components", child);
        }
        parent.EndArrayData("Components");
        const QVariantList items = parent.packageContent();
        QCOMPARE(items.size(), files);
        const QVariantList records = parent.Dettach().value(QStringLiteral("Components")).toList();
        QStringList names;
        for (const QVariant& record : records)
            names.append(record.toMap().value(QString::fromLatin1(ArchiveKey::DataRef)).toString());
        QCOMPARE(names, kept);
        for (const QVariant& item : items) {
            const QVariantMap map = item.toMap();
            const int at = kept.indexOf(map.value(QStringLiteral("dataRef")).toString());
            QVERIFY(at >= 0);
            QCOMPARE(map.value(QStringLiteral("data")).toByteArray(),
                     claimed.at(at).section(u'=', 1).toUtf8());
        }
    }

    // ---- reopening

    void reopened()
    {
        QTemporaryDir folder;
        auto document = threeElements(folder.filePath(QStringLiteral("pictures")));
        const auto paper = CCDPaperFormats::getShared().paperFormatByDesignElementType(10);
        QVERIFY(paper);
        CFTCDDocument* second = document->designByIndex(1);
        CFTCDDocument::Format edited = second->format();
        edited.paperFormatName = CDDString(paper->idString());
        second->setFormat(edited);
        document->setDesignElementIndex(1);
        document->ftDocumentController()->m_bShowMargins = false;
        document->ftDocumentController()->m_preferredPaperID = CDDString(QStringLiteral("Avery 8931"));
        const QString path = folder.filePath(QStringLiteral("a.slvdoc"));
        QVERIFY(document->writeToPath(path));

        CCDDocument reopened;
        QVERIFY2(reopened.readFromPath(path), qPrintable(reopened.lastError()));
        QCOMPARE(reopened.designElementsCount(), 3u);
        QCOMPARE(reopened.currentDesignElementIndex(), 1u);
        QCOMPARE(reopened.availableDocumentTypes(), (QVariantList{3, 10, 5}));
        QVERIFY(!reopened.ftDocumentController()->m_bShowMargins);
        QVERIFY(reopened.ftDocumentController()->m_bShowObjectBorders);
        QCOMPARE(reopened.ftDocumentController()->m_preferredPaperID.string(), QStringLiteral("Avery 8931"));
        QCOMPARE(reopened.printInfo().paperSize, CCDPaperFormat::paperSizeForPaperFormat(*paper));
        QCOMPARE(reopened.designByIndex(0)->GetComponents(0, false).size(), size_t(2));
        QVERIFY(std::abs(reopened.designByIndex(0)->getWidth() - document->designByIndex(0)->getWidth()) <
                0.001);
        QVERIFY(reopened.isPackage());
        QCOMPARE(reopened.fileName(), path);
        QVERIFY(!reopened.isDocumentEdited());
    }

    // Opening reads the file in place, never through a dictionary of it: the pages it gives
    // are those the dictionary gives, texts of many runs and characters outside the BMP too.
    void readInPlaceAsThroughADictionary_data()
    {
        QTest::addColumn<bool>("flat");
        QTest::newRow("package") << false;
        QTest::newRow("flat file") << true;
    }

    void readInPlaceAsThroughADictionary()
    {
        QFETCH(bool, flat);
        QTemporaryDir folder;
        auto document = threeElements(folder.filePath(QStringLiteral("pictures")));
        CFTDefComponentText style;
        style.Init();
        sw::AttributedString runs;
        for (int i = 0; i < 150; ++i) {
            sw::TextAttributes attributes;
            attributes.setFont(sw::Font(QStringLiteral("Helvetica"), 9 + i % 4));
            runs.append(sw::AttributedString(QStringLiteral("\U0001D11E %1 Grüße ").arg(i), attributes));
        }
        auto* text = new CFTAText(20, 30, 200, 40, &style);
        text->SetString(CDDString(runs));
        document->ftDocument()->AddObject(text, 0, false);
        document->ftDocument()->AddObject(new CFTACircleText(170, 170, &style), 0, false);
        auto* plain = new CFTAText(20, 90, 120, 14, &style);
        plain->SetString(CDDString(QStringLiteral("\U0001F600")));
        document->designByIndex(1)->AddObject(plain, 0, false);
        sw::Defaults::standard().setBool(flat, QStringLiteral("FTSaveAsFile"));
        const QString path = folder.filePath(QStringLiteral("a.slvdoc"));
        QVERIFY(document->writeToPath(path));

        CCDDocument reopened;
        QVERIFY2(reopened.readFromPath(path), qPrintable(reopened.lastError()));
        const Package::DocumentTree read = Package::readDocumentTree(path);
        QVERIFY(read.tree);
        QCOMPARE(read.isPackage, !flat);
        CDDArchive archive(false, read.isPackage ? kPackageType : kFlatPackageType);
        archive.Attach(read.tree->root().toVariant().toMap());
        archive.SetArchivePath(CDDString(path));
        CFTCDDocumentController list;
        {
            const EmbeddedImageCache embedded;
            QVERIFY(list.Serialize(archive));
        }
        const QVariant pages = writtenPages(list);
        QCOMPARE(pages.toList().size(), 3);
        QCOMPARE(writtenPages(*reopened.ftDocumentController()), pages);
        QCOMPARE(reopened.designByIndex(0)->GetComponents(0, false).size(), size_t(4));
    }

    // A save draws again only the pages that changed since the package was read:
    // the stored previews of the others are written as they were read (a preview
    // swapped for a marker shows it), and one that is missing is drawn again.
    void unchangedPagesKeepTheirPreviews()
    {
        QTemporaryDir folder;
        auto document = threeElements(folder.filePath(QStringLiteral("pictures")));
        const QString path = folder.filePath(QStringLiteral("a.slvdoc"));
        QVERIFY(document->writeToPath(path));
        const QString previews = path + QStringLiteral("/Preview/PreviewDElement%1.png");
        const QByteArray first = fileBytes(previews.arg(1));
        const QByteArray second = fileBytes(previews.arg(2));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        for (const QVariant& entry : plistAt(path).value(QStringLiteral("Document Preview")).toList())
            QCOMPARE(entry.toMap().value(QStringLiteral("Document Preview Digest")).toString().size(), 40);
        QImage mark(4, 4, QImage::Format_ARGB32);
        mark.fill(Qt::magenta);
        QVERIFY(mark.save(previews.arg(3), "PNG"));
        const QByteArray marker = fileBytes(previews.arg(3));
        QVERIFY(QFile::remove(previews.arg(2)));

        CCDDocument reopened;
        QVERIFY(reopened.readFromPath(path));
        reopened.designByIndex(0)->AddObject(redBox(QRectF(150, 30, 40, 40)), 0, false);
        const QString again = folder.filePath(QStringLiteral("b.slvdoc"));
        QVERIFY2(reopened.writeToPath(again), qPrintable(reopened.lastError()));
        const QString written = again + QStringLiteral("/Preview/PreviewDElement%1.png");
        QVERIFY(fileBytes(written.arg(1)) != first);
        QCOMPARE(QColor(QImage(written.arg(1)).pixel(170, 50)), QColor(Qt::red));
        QCOMPARE(fileBytes(written.arg(2)), second);
        QCOMPARE(fileBytes(written.arg(3)), marker);
        // Saved again, the new previews are the stored ones.
        QVERIFY(reopened.writeToPath(again));
        QCOMPARE(fileBytes(written.arg(3)), marker);
    }

    // Texts made by code fit their frames when first drawn or read: saved, read
    // back and saved again unchanged, their page keeps its stored preview (a
    // marker put in its place stays).
    void textPagesReadBackKeepTheirPreviews_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::newRow("left") << int(kTextAlignLeft);
        QTest::newRow("centred") << int(kTextAlignCenter);
    }
    void textPagesReadBackKeepTheirPreviews()
    {
        QFETCH(int, alignment);
        QTemporaryDir folder;
        auto document = std::make_unique<CCDDocument>();
        CFTDefComponentText style;
        style.Init();
        for (int i = 0; i < 3; ++i) {
            auto* text = new CFTAText(20, 20 + 30 * i, 120, 14, &style);
            text->SetAlignment(textAlignment(alignment));
            text->SetString(CDDString(QStringLiteral("Track %1 of the album").arg(i + 1)));
            document->ftDocument()->AddObject(text, 0, false);
        }
        const QString path = folder.filePath(QStringLiteral("a.slvdoc"));
        QVERIFY(document->writeToPath(path));
        document.reset();
        const QString preview = path + QStringLiteral("/Preview/PreviewDElement1.png");
        QImage mark(4, 4, QImage::Format_ARGB32);
        mark.fill(Qt::magenta);
        QVERIFY(mark.save(preview, "PNG"));
        const QByteArray marker = fileBytes(preview);

        CCDDocument reopened;
        QVERIFY(reopened.readFromPath(path));
        QVERIFY(reopened.writeToPath(path));
        QCOMPARE(fileBytes(preview), marker);
    }

    // A date field shows the day of the save: its page keeps no stored preview,
    // the others do.
    void datePagesAreAlwaysDrawn()
    {
        QDateTime now(QDate(2026, 1, 1), QTime(12, 0));
        CFTACoreDoc::setClock([&now] { return now; });
        const auto restore = qScopeGuard([] { CFTACoreDoc::setClock(nullptr); });
        QTemporaryDir folder;
        auto document = std::make_unique<CCDDocument>();
        auto dated = element(10);
        auto* field = new CFTSmartField(20, 20, dated->getDefaultText(), textCategory(CFTSmartField::kDate));
        field->SetDataFormat(QStringLiteral("#d"));
        dated->AddObject(field, 0, false);
        document->addDesignElement(std::move(dated));
        const QString path = folder.filePath(QStringLiteral("a.slvdoc"));
        QVERIFY(document->writeToPath(path));
        const QVariantList entries = plistAt(path).value(QStringLiteral("Document Preview")).toList();
        QCOMPARE(entries.size(), 2);
        QVERIFY(entries.at(0).toMap().contains(QStringLiteral("Document Preview Digest")));
        QVERIFY(!entries.at(1).toMap().contains(QStringLiteral("Document Preview Digest")));
        const QByteArray newYear = fileBytes(path + QStringLiteral("/Preview/PreviewDElement2.png"));

        now = QDateTime(QDate(2026, 12, 15), QTime(12, 0));
        QVERIFY(document->writeToPath(path));
        QVERIFY(fileBytes(path + QStringLiteral("/Preview/PreviewDElement2.png")) != newYear);
    }

    // A picture changed under the same name in the package is drawn again on
    // every page that shows it; a page without it keeps its preview.
    void sharedPictureChangeRenewsItsPages()
    {
        QTemporaryDir folder;
        const QString pictures = folder.filePath(QStringLiteral("pictures"));
        const QString shared = pictureFile(pictures, QStringLiteral("shared.png"), Qt::blue);
        auto document = std::make_unique<CCDDocument>();
        document->ftDocument()->AddObject(pictureOf(shared, QRectF(90, 90, 100, 100)), 0, false);
        auto cover = element(10);
        cover->AddObject(pictureOf(shared, QRectF(90, 90, 100, 100)), 0, false);
        document->addDesignElement(std::move(cover));
        auto tray = element(5);
        tray->AddObject(redBox(), 0, false);
        document->addDesignElement(std::move(tray));
        const QString path = folder.filePath(QStringLiteral("a.slvdoc"));
        QVERIFY(document->writeToPath(path));
        QStringList items = packageListing(path).filter(QRegularExpression(QStringLiteral("^[^/]*\\.png$")));
        QCOMPARE(items.size(), 1);
        const QString previews = path + QStringLiteral("/Preview/PreviewDElement%1.png");
        QCOMPARE(QColor(QImage(previews.arg(1)).pixel(110, 100)), QColor(Qt::blue));
        const QByteArray tray1 = fileBytes(previews.arg(3));
        QImage green(16, 16, QImage::Format_ARGB32);
        green.fill(Qt::green);
        QVERIFY(green.save(path + u'/' + items.first(), "PNG"));

        CCDDocument reopened;
        QVERIFY(reopened.readFromPath(path));
        QVERIFY(reopened.writeToPath(path));
        QCOMPARE(QColor(QImage(previews.arg(1)).pixel(110, 100)), QColor(Qt::green));
        QCOMPARE(QColor(QImage(previews.arg(2)).pixel(110, 100)), QColor(Qt::green));
        QCOMPARE(fileBytes(previews.arg(3)), tray1);
    }

    // A received package that points outside itself: a link in place of its
    // preview folder or of a preview, or a preview that is no PNG a page is
    // drawn at. Opened and saved (Save, Save As), the new
    // package holds none of those bytes, and each page's preview is drawn anew.
    void receivedPackageTakesNothingFromOutside_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("saveAs");
        for (const bool saveAs : {false, true}) {
            const QByteArray command = saveAs ? "Save As: " : "Save: ";
            for (const char* form :
                 {"Preview folder a link", "preview a link", "preview no PNG", "preview a PNG too wide"})
                QTest::newRow(command + form) << QString::fromLatin1(form) << saveAs;
        }
    }
    void receivedPackageTakesNothingFromOutside()
    {
        QFETCH(QString, form);
        QFETCH(bool, saveAs);
        QTemporaryDir folder;
        const QString pictures = folder.filePath(QStringLiteral("pictures"));
        const QString picture = pictureFile(pictures, QStringLiteral("p.png"), Qt::blue);
        const QString path = folder.filePath(QStringLiteral("received/a.slvdoc"));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        auto sent = std::make_unique<CCDDocument>();
        sent->ftDocument()->AddObject(redBox(QRectF(150, 30, 40, 40)), 0, false);
        sent->ftDocument()->AddObject(pictureOf(picture, QRectF(60, 60, 40, 40)), 0, false);
        QVERIFY(sent->writeToPath(path));
        sent.reset();

        // The user's private files, and the received package made to point at them.
        const QString home = folder.filePath(QStringLiteral("home/.ssh"));
        QVERIFY(QDir().mkpath(home));
        QByteArray secret = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n";
        const QString preview = QStringLiteral("PreviewDElement1.png");
        if (form == QLatin1String("preview a PNG too wide")) {
            QImage wide(20000, 1, QImage::Format_ARGB32);
            wide.fill(Qt::magenta);
            QBuffer buffer(&secret);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && wide.save(&buffer, "PNG"));
        }
        if (form == QLatin1String("Preview folder a link")) {
            QVERIFY(writeRaw(home + u'/' + preview, secret));
            QVERIFY(QDir(path + QStringLiteral("/Preview")).removeRecursively());
            QVERIFY(QFile::link(QStringLiteral("../../home/.ssh"), path + QStringLiteral("/Preview")));
        } else if (form == QLatin1String("preview a link")) {
            QVERIFY(writeRaw(home + QStringLiteral("/id_ed25519"), secret));
            QVERIFY(QFile::remove(path + QStringLiteral("/Preview/") + preview));
            QVERIFY(QFile::link(home + QStringLiteral("/id_ed25519"),
                                path + QStringLiteral("/Preview/") + preview));
        } else {
            QVERIFY(writeRaw(path + QStringLiteral("/Preview/") + preview, secret));
        }

        CCDDocument received;
        QVERIFY2(received.readFromPath(path), qPrintable(received.lastError()));
        QString saved = path;
        if (saveAs) {
            saved = folder.filePath(QStringLiteral("b.slvdoc"));
            received.setSavePanel([&](const sw::SavePanelRequest&) { return std::optional<QString>(saved); });
            QVERIFY2(received.saveDocumentAs(), qPrintable(received.lastError()));
        } else {
            QVERIFY2(received.saveDocument(), qPrintable(received.lastError()));
        }
        QVERIFY(QFileInfo(saved + QStringLiteral("/Preview")).isDir() &&
                !QFileInfo(saved + QStringLiteral("/Preview")).isSymLink());
        QCOMPARE(filesHolding(saved, secret), QStringList());
        const QImage drawn(saved + QStringLiteral("/Preview/") + preview);
        QCOMPARE(QColor(drawn.pixel(170, 50)), QColor(Qt::red));
    }

    // ---- save commands and their folders

    void saveCommandsRememberFolders()
    {
        QTemporaryDir folder;
        const auto restore = libraryIn(folder);
        const QString ordinary = folder.filePath(QStringLiteral("work"));
        QDir().mkpath(ordinary);
        CCDDocument document;
        std::vector<sw::SavePanelRequest> requests;
        std::optional<QString> answer;
        document.setSavePanel([&](const sw::SavePanelRequest& request) {
            requests.push_back(request);
            return answer;
        });
        sw::Defaults& defaults = sw::Defaults::standard();

        answer = ordinary + QStringLiteral("/one.slvdoc");
        QVERIFY(document.saveDocumentAs());
        QCOMPARE(requests.back().folder, QDir::homePath());
        QCOMPARE(requests.back().name, QStringLiteral("Untitled.slvdoc"));
        QCOMPARE(defaults.stringForKey(QStringLiteral("FTLastRootDirectory")), ordinary);
        QCOMPARE(defaults.stringForKey(QStringLiteral("NSNavLastRootDirectory")), ordinary);

        // A template goes to "My Templates", made on the way; the panel's folder goes back.
        const QString templates =
            QDir(CAEnvironment::userContentLibraryPath()).filePath(QStringLiteral("My Templates"));
        QVERIFY(!QFileInfo::exists(templates));
        answer = templates + QStringLiteral("/t.slvdoc");
        QVERIFY(document.saveDocumentAsTemplate());
        QCOMPARE(requests.back().folder, templates);
        QVERIFY(QFileInfo(templates).isDir());
        QCOMPARE(defaults.stringForKey(QStringLiteral("FTLastRootDirectory")), ordinary);
        QCOMPARE(defaults.stringForKey(QStringLiteral("NSNavLastRootDirectory")), ordinary);
        QCOMPARE(document.saveAsTemplateKind(), 0);

        // A cancelled collage save changes no folder, and its mode ends with the panel.
        answer.reset();
        QVERIFY(!document.saveDocumentAsCollage());
        QCOMPARE(requests.back().folder, CAEnvironment::userCollagesPath());
        QCOMPARE(document.saveAsTemplateKind(), 0);
        QCOMPARE(defaults.stringForKey(QStringLiteral("FTLastRootDirectory")), ordinary);
        answer = ordinary + QStringLiteral("/two.slvdoc");
        QVERIFY(document.saveDocumentAs());
        QCOMPARE(requests.back().folder, ordinary);
    }

    // Outside the outline the collage form is transparent; the ordinary form fills the paper.
    void collagePreviews()
    {
        QTemporaryDir folder;
        const auto restore = libraryIn(folder);
        CCDDocument document;
        document.ftDocument()->AddObject(redBox(QRectF(0, 0, 30, 30)), 0, false);
        const QString collages = CAEnvironment::userCollagesPath();
        std::optional<QString> answer = collages + QStringLiteral("/c.slvdoc");
        document.setSavePanel([&](const sw::SavePanelRequest&) { return answer; });
        QVERIFY(document.saveDocumentAsCollage());
        QVERIFY(QFileInfo(collages).isDir());
        const QPoint ring(170, 40); // on the disc, away from the box
        const QImage collage(collages + QStringLiteral("/c.slvdoc/Preview/PreviewDElement1.png"));
        QCOMPARE(qAlpha(collage.pixel(ring)), 0);
        QVERIFY(qAlpha(collage.pixel(10, 10)) > 0); // outside the disc: not clipped
        // Already in "Collages": an ordinary save writes collage previews too.
        QVERIFY(document.saveDocument());
        QCOMPARE(
            qAlpha(QImage(collages + QStringLiteral("/c.slvdoc/Preview/PreviewDElement1.png")).pixel(ring)),
            0);
        CCDDocument other;
        other.ftDocument()->AddObject(redBox(QRectF(0, 0, 30, 30)), 0, false);
        const QString ordinary = folder.filePath(QStringLiteral("o.slvdoc"));
        QVERIFY(other.writeToPath(ordinary));
        const QImage plain(ordinary + QStringLiteral("/Preview/PreviewDElement1.png"));
        QCOMPARE(plain.pixel(ring), qRgba(255, 255, 255, 255));
        QCOMPARE(qAlpha(plain.pixel(10, 10)), 0);
    }

    // ---- crafted files

    void craftedFiles_data()
    {
        QTest::addColumn<QString>("craft");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("message");
        // Not a document at all: said so first, the reader's reason after it.
        QTest::newRow("not a property list")
            << "text" << false << 0 << 0
            << "“crafted.slvdoc” is not a Sleevewright document: it is not a property list (";
        QTest::newRow("array root")
            << "array" << false << 0 << 0
            << "“crafted.slvdoc” is not a Sleevewright document: it holds no document.";
        QTest::newRow("no pages") << "no pages" << false << 0 << 0
                                  << "“crafted.slvdoc” is not a Sleevewright document: it holds no pages.";
        QTest::newRow("no page readable")
            << "pages broken" << false << 0 << 0 << "“crafted.slvdoc” could not be opened: none of its pages";
        QTest::newRow("page 2 of 3 broken") << "broken page" << true << 1 << 0 << "Page 2 of";
        QTest::newRow("page number -4") << "page -4" << true << 3 << 0 << "";
        QTest::newRow("page number 9") << "page 9" << true << 3 << 2 << "";
        QTest::newRow("page number absent") << "page absent" << true << 3 << 0 << "";
        QTest::newRow("picture ../x") << "picture ../x" << true << 3 << 0 << "";
        QTest::newRow("thread a symbolic link")
            << "symlink" << false << 0 << 0 << "a symbolic link, not a file";
        QTest::newRow("thread a FIFO") << "fifo" << false << 0 << 0 << "not a regular file";
        QTest::newRow("thread of 3 GB") << "sparse" << false << 0 << 0 << "more than";
        QTest::newRow("no thread") << "no thread" << false << 0 << 0 << "cannot open";
        QTest::newRow("missing") << "missing" << false << 0 << 0 << "does not exist";
    }
    void craftedFiles()
    {
        QFETCH(QString, craft);
        QFETCH(bool, opens);
        QFETCH(int, pages);
        QFETCH(int, current);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("crafted.slvdoc"));
        const QString outside = folder.filePath(QStringLiteral("x"));
        QVERIFY(writeRaw(outside, QByteArray("outside")));
        {
            auto document = threeElements(folder.filePath(QStringLiteral("pictures")));
            QVERIFY(document->writeToPath(path));
        }
        const QString thread = path + QStringLiteral("/doc.thread");
        QVariantMap root = plistAt(path);
        QVariantList pages3 = root.value(QStringLiteral("Quiverbox Pages")).toList();
        auto rewrite = [&](const QVariant& value) {
            QVERIFY(writeRaw(thread, sw::PropertyList::writeXml(value)));
        };
        if (craft == QLatin1String("text")) {
            QVERIFY(writeRaw(thread, "hello, world"));
        } else if (craft == QLatin1String("array")) {
            rewrite(QVariantList{root});
        } else if (craft == QLatin1String("no pages")) {
            root.remove(QStringLiteral("Quiverbox Pages"));
            rewrite(root);
        } else if (craft == QLatin1String("pages broken")) {
            root.insert(QStringLiteral("Quiverbox Pages"), QVariantList{QStringLiteral("broken")});
            rewrite(root);
        } else if (craft == QLatin1String("broken page")) {
            pages3[1] = QStringLiteral("broken");
            root.insert(QStringLiteral("Quiverbox Pages"), pages3);
            rewrite(root);
        } else if (craft.startsWith(QLatin1String("page "))) {
            if (craft == QLatin1String("page absent"))
                root.remove(QStringLiteral("Current Page Number"));
            else
                root.insert(QStringLiteral("Current Page Number"), craft.mid(5));
            rewrite(root);
        } else if (craft == QLatin1String("picture ../x")) {
            QVariantMap page = pages3.at(0).toMap();
            QByteArray text = sw::PropertyList::writeXml(page);
            // Every picture reference of the first page points outside the package.
            QVERIFY(text.contains("<key>Data Ref</key>\n"));
            text.replace(QByteArray("<key>Data Ref</key>\n"),
                         QByteArray("<key>Data Ref</key>\n<string>../x</string>\n<key>Unused</key>\n"));
            pages3[0] = sw::PropertyList::read(text).value_or(QVariant());
            root.insert(QStringLiteral("Quiverbox Pages"), pages3);
            rewrite(root);
        } else if (craft == QLatin1String("symlink")) {
            QFile::remove(thread);
            QVERIFY(QFile::link(outside, thread));
        } else if (craft == QLatin1String("fifo")) {
            QFile::remove(thread);
            QCOMPARE(::mkfifo(QFile::encodeName(thread).constData(), 0600), 0);
        } else if (craft == QLatin1String("sparse")) {
            QFile file(thread);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(file.resize(qint64(3) * 1024 * 1024 * 1024));
        } else if (craft == QLatin1String("no thread")) {
            QFile::remove(thread);
        } else if (craft == QLatin1String("missing")) {
            QDir(path).removeRecursively();
        }

        CCDDocument document;
        QCOMPARE(document.readFromPath(path), opens);
        if (!opens) {
            QVERIFY2(document.lastError().contains(QStringLiteral("crafted.slvdoc")),
                     qPrintable(document.lastError()));
            QVERIFY2(document.lastError().contains(message), qPrintable(document.lastError()));
            QCOMPARE(document.designElementsCount(), 1u); // the new document as it was
            QVERIFY(document.fileName().isEmpty());
            return;
        }
        QCOMPARE(int(document.designElementsCount()), pages);
        QCOMPARE(int(document.currentDesignElementIndex()), current);
        if (!message.isEmpty()) {
            QVERIFY2(document.readWarning().contains(message), qPrintable(document.readWarning()));
            // Save never overwrites the complete original: it asks for a path.
            int panels = 0;
            document.setSavePanel([&](const sw::SavePanelRequest&) {
                ++panels;
                return std::optional<QString>();
            });
            QVERIFY(!document.saveDocument());
            QCOMPARE(panels, 1);
            QCOMPARE(plistAt(path).value(QStringLiteral("Quiverbox Pages")).toList().size(), 3);
        }
        if (craft == QLatin1String("picture ../x")) {
            for (CFTComponent* component : document.designByIndex(0)->GetComponents(0, false)) {
                auto* picture = dynamic_cast<CFTPicture*>(component);
                QVERIFY(picture);
                QVERIFY(!picture->getData()->getDataRef().string().contains(QStringLiteral("..")));
            }
        }
    }

    // ---- failed saves

    void failedSaves_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("folder is a file") << "folder is a file";
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("element that cannot be archived") << "element";
    }
    void failedSaves()
    {
        QFETCH(QString, failure);
        if (failure == QLatin1String("read-only") && ::geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        QTemporaryDir folder;
        const QString work = folder.filePath(QStringLiteral("work"));
        QDir().mkpath(work);
        QString path = work + QStringLiteral("/a.slvdoc");
        auto document = threeElements(folder.filePath(QStringLiteral("pictures")));
        QVERIFY(document->writeToPath(path));
        const QStringList before = packageListing(path);
        QFile old(path + QStringLiteral("/doc.thread"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        const QByteArray oldThread = old.readAll();
        document->addDesignElement(element(10));

        QString target = path;
        if (failure == QLatin1String("folder is a file")) {
            QVERIFY(writeRaw(folder.filePath(QStringLiteral("file")), "x"));
            target = folder.filePath(QStringLiteral("file/b.slvdoc"));
        } else if (failure == QLatin1String("read-only")) {
            QVERIFY(QFile::setPermissions(work, QFile::ReadOwner | QFile::ExeOwner));
        } else {
            document->ftDocumentController()->AddDocument(new ForeignElement);
        }
        QVERIFY(!document->writeToPath(target));
        QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(document->lastError().contains(QStringLiteral("could not be saved")));
        QCOMPARE(document->fileName(), path);
        QCOMPARE(packageListing(path), before);
        QFile now(path + QStringLiteral("/doc.thread"));
        QVERIFY(now.open(QIODevice::ReadOnly));
        QCOMPARE(now.readAll(), oldThread);
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("a.slvdoc")});
    }

    // A save onto a full disk says so, naming the document; the old one stays
    // whole and no hidden copy is left. The disk is a small file system of the
    // test's own (mounting needs the superuser).
    void saveOntoAFullDisk_data()
    {
        QTest::addColumn<bool>("flat");
        QTest::newRow("flat file") << true;
        QTest::newRow("package") << false;
    }
    void saveOntoAFullDisk()
    {
        QFETCH(bool, flat);
        QTemporaryDir folder;
        const QString disk = folder.filePath(QStringLiteral("disk"));
        QDir().mkpath(disk);
        if (::geteuid() != 0 ||
            ::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=512k") != 0)
            QSKIP("no small file system can be mounted here");
        const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
        sw::Defaults::standard().setBool(flat, QStringLiteral("FTSaveAsFile"));
        const QString path = disk + QStringLiteral("/a.slvdoc");
        auto document = threeElements(folder.filePath(QStringLiteral("pictures")));
        QVERIFY(document->writeToPath(path));
        const QString data = flat ? path : path + QStringLiteral("/doc.thread");
        const QByteArray old = fileBytes(data);
        struct statvfs space = {};
        QVERIFY(::statvfs(QFile::encodeName(disk).constData(), &space) == 0);
        QVERIFY(writeRaw(disk + QStringLiteral("/filler"),
                         QByteArray(qsizetype(space.f_bavail * space.f_frsize) - 4096, 'x')));

        for (int i = 0; i < 20; ++i)
            document->addDesignElement(element(10));
        QVERIFY(!document->writeToPath(path));
        QVERIFY2(document->lastError().contains(QStringLiteral("cannot write %1").arg(path)) &&
                     document->lastError().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                 qPrintable(document->lastError()));
        QCOMPARE(fileBytes(data), old);
        QCOMPARE(QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("a.slvdoc"), QStringLiteral("filler")}));
    }

    // A save whose file the reader would refuse as too large is refused before
    // anything is written, saying so; the old document stays as it was and
    // still opens.
    void oversizedSaveRefused_data()
    {
        QTest::addColumn<bool>("flat");
        QTest::newRow("flat file") << true;
        QTest::newRow("package") << false;
    }
    void oversizedSaveRefused()
    {
        QFETCH(bool, flat);
        sw::Defaults::standard().setBool(flat, QStringLiteral("FTSaveAsFile"));
        sw::Defaults::standard().setBool(false, QStringLiteral("FTSaveDocumentPreview"));
        QTemporaryDir folder;
        const QString work = folder.filePath(QStringLiteral("work"));
        QDir().mkpath(work);
        const QString path = work + QStringLiteral("/a.slvdoc");
        auto document = threeElements(folder.filePath(QStringLiteral("pictures")));
        QVERIFY(document->writeToPath(path));
        const QString data = flat ? path : path + QStringLiteral("/doc.thread");
        const QByteArray old = fileBytes(data);
        const QStringList listing = packageListing(flat ? work : path);
        const auto restore = qScopeGuard([] { Package::setMaxDocumentBytes(Package::kMaxThreadBytes); });
        Package::setMaxDocumentBytes(old.size() + 16);

        for (int i = 0; i < 4; ++i)
            document->addDesignElement(element(10));
        QVERIFY(!document->writeToPath(path));
        QVERIFY2(document->lastError().contains(QStringLiteral("could not be saved")) &&
                     document->lastError().contains(QStringLiteral("more than")),
                 qPrintable(document->lastError()));
        QCOMPARE(fileBytes(data), old);
        QCOMPARE(packageListing(flat ? work : path), listing);
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("a.slvdoc")});
        CCDDocument reopened;
        QVERIFY2(reopened.readFromPath(path), qPrintable(reopened.lastError()));
        QCOMPARE(reopened.designElementsCount(), 3u);

        // What the writer refuses, the reader refuses too.
        Package::setMaxDocumentBytes(old.size() - 1);
        CCDDocument tooLarge;
        QVERIFY(!tooLarge.readFromPath(path));
    }

    // A writer killed just before its package is swapped in leaves the old one whole.
    void writerKilledBeforeTheSwap()
    {
        sw::Defaults::standard().setBool(false, QStringLiteral("FTSaveDocumentPreview"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("a.slvdoc"));
        auto document = threeElements(folder.filePath(QStringLiteral("pictures")));
        QVERIFY(document->writeToPath(path));
        const QVariantMap before = plistAt(path);
        document->addDesignElement(element(10));

        int pipeEnds[2];
        QCOMPARE(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            Package::setBeforeSwapHook([&](const QString&) {
                const char ready = 'r';
                (void)::write(pipeEnds[1], &ready, 1);
                for (;;)
                    ::pause();
            });
            document->writeToPath(path);
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        char ready = 0;
        QCOMPARE(::read(pipeEnds[0], &ready, 1), ssize_t(1));
        ::close(pipeEnds[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(plistAt(path), before);
        CCDDocument reopened;
        QVERIFY(reopened.readFromPath(path));
        QCOMPARE(reopened.designElementsCount(), 3u);
    }

    void packageReplacesFlatFileAndBack()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("a.slvdoc"));
        CCDDocument document;
        sw::Defaults::standard().setBool(true, QStringLiteral("FTSaveAsFile"));
        QVERIFY(document.writeToPath(path));
        QVERIFY(QFileInfo(path).isFile());
        sw::Defaults::standard().setBool(false, QStringLiteral("FTSaveAsFile"));
        QVERIFY(document.writeToPath(path));
        QVERIFY(QFileInfo(path).isDir());
        sw::Defaults::standard().setBool(true, QStringLiteral("FTSaveAsFile"));
        QVERIFY(document.writeToPath(path));
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("a.slvdoc")});
    }
};

SW_TEST(TestDocumentFile)
#include "tst_documentfile.moc"
