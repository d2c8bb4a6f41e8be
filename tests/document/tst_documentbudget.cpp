// Small documents that name one page or one component from thousands of
// places expand into millions of objects: the reader refuses them quickly
// with a message, and still opens documents that share within the budget.
#include "DocumentTesting.h"
#include "SharedPlist.h"
#include "TestSupport.h"
#include "document/CCDDocument.h"
#include "kernel/document/ArchiveBudget.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using documenttest::redBox;

namespace {

// The root, one page and one component of a saved one-box document.
struct Parts
{
    QVariantMap root;
    QVariantMap page;
    QVariantMap box;
};

Parts partsOfOneBox()
{
    auto label = std::make_unique<CFTCDDocument>();
    label->setDocumentType(kDocumentLabel);
    label->setSize(120, 120);
    label->AddObject(redBox(), 0, false);
    const auto document = CCDDocument::withElement(std::move(label));
    const QVariantMap root = sw::PropertyList::read(document->documentDataForComponents(nullptr))->toMap();
    Parts parts;
    parts.root = root;
    parts.root.remove(QStringLiteral("Quiverbox Pages"));
    parts.page = root.value(QStringLiteral("Quiverbox Pages")).toList().value(0).toMap();
    // The box: the one entry of the page's first list of components.
    std::function<bool(const QVariant&)> find = [&](const QVariant& value) {
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it.key() == QLatin1String("Components") && !it->toList().isEmpty()) {
                parts.box = it->toList().first().toMap();
                return true;
            }
            if (find(*it))
                return true;
        }
        return false;
    };
    find(parts.page);
    return parts;
}

// A flat document whose pages name one page `pages` times, whose components
// name one box `boxes` times.
QByteArray sharedDocument(int pages, int boxes)
{
    const Parts parts = partsOfOneBox();
    sw::test::SharedPlist plist;
    const int components = plist.repeat(plist.add(parts.box), boxes);
    const int page = plist.add(parts.page, {{QStringLiteral("Components"), components}});
    QVariantMap root = parts.root;
    root.insert(QStringLiteral("Quiverbox Pages"), QVariant());
    return plist.finish(plist.add(root, {{QStringLiteral("Quiverbox Pages"), plist.repeat(page, pages)}}));
}

} // namespace

class TestDocumentBudget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(!partsOfOneBox().box.isEmpty()); }

    void sharedDocuments_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("refusal"); // empty: opens
        QTest::newRow("900 pages of 900 boxes") << 900 << 900 << "would expand into more than";
        QTest::newRow("more pages than a document may have")
            << ArchiveBudget::kMaxPages + 1 << 1 << "more than the 1000 a document may have";
        QTest::newRow("more components in one list")
            << 1 << ArchiveBudget::kMaxComponents + 1 << "more than 10000 components in one list";
        QTest::newRow("ten pages sharing one page of three boxes") << 10 << 3 << "";
    }
    void sharedDocuments()
    {
        QFETCH(int, pages);
        QFETCH(int, boxes);
        QFETCH(QString, refusal);
        const QByteArray bytes = sharedDocument(pages, boxes);
        QVERIFY(bytes.size() < 100 * 1024);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Shared.slvdoc"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();

        CCDDocument document;
        if (refusal.isEmpty()) {
            QVERIFY2(document.readFromPath(path), qPrintable(document.lastError()));
            QCOMPARE(document.designElementsCount(), unsigned(pages));
            QCOMPARE(document.designByIndex(unsigned(pages - 1))->GetComponents(0, false).size(),
                     std::size_t(boxes));
            return;
        }
        QVERIFY(!document.readFromPath(path));
        QVERIFY2(document.lastError().contains(QStringLiteral("“Shared.slvdoc” could not be opened")),
                 qPrintable(document.lastError()));
        QVERIFY2(document.lastError().contains(refusal), qPrintable(document.lastError()));
        QCOMPARE(document.designElementsCount(), 1u); // the untitled document's own page
    }
};

SW_TEST(TestDocumentBudget)
#include "tst_documentbudget.moc"
