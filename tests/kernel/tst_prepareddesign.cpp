// A design prepared by the assistant: a list without design elements counts as
// none, and the paper comes from the first element naming a format, built-in
// before the user's; a name found nowhere leaves the default paper.
#include "TestSupport.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTDocumentController.h"
#include "kernel/document/PreparedDesign.h"

#include <optional>

Q_DECLARE_METATYPE(std::optional<QSizeF>)

class TestPreparedDesign : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        auto mine = std::make_shared<CCDPaperFormat>();
        mine->setId(QStringLiteral("My Sheet"));
        mine->setCustomPaperSize(QSizeF(300, 400));
        CCDPaperFormats::addCustomPaperFormat(mine);
        // The user's format of a built-in name does not win over the built-in one.
        auto shadow = std::make_shared<CCDPaperFormat>();
        shadow->setId(QStringLiteral("Avery L6015"));
        shadow->setCustomPaperSize(QSizeF(10, 10));
        CCDPaperFormats::addCustomPaperFormat(shadow);
    }

    void emptyListIsNone()
    {
        QVERIFY(!PreparedDesign::isUsable(nullptr));
        CFTDocumentController list;
        QVERIFY(!PreparedDesign::isUsable(&list));
        list.AddDocument(new CFTCDDocument);
        QVERIFY(PreparedDesign::isUsable(&list));
    }

    void paperSize_data()
    {
        QTest::addColumn<QStringList>("paperIds"); // one design element each
        QTest::addColumn<std::optional<QSizeF>>("size");
        const QSizeF a4 = CCDPaperFormat::paperSizeBySizeType(3);
        QTest::newRow("first element names a built-in format")
            << QStringList{"Avery L6015", "My Sheet"} << std::optional<QSizeF>(a4);
        QTest::newRow("first naming one, after unnamed")
            << QStringList{"", "", "My Sheet"} << std::optional<QSizeF>(QSizeF(300, 400));
        QTest::newRow("none named") << QStringList{"", ""} << std::optional<QSizeF>();
        QTest::newRow("named nowhere: default paper")
            << QStringList{"Gone Sheet", "Avery L6015"} << std::optional<QSizeF>();
        QTest::newRow("no elements") << QStringList{} << std::optional<QSizeF>();
    }
    void paperSize()
    {
        QFETCH(QStringList, paperIds);
        QFETCH(std::optional<QSizeF>, size);
        CFTDocumentController list;
        for (const QString& id : paperIds) {
            auto* element = new CFTCDDocument;
            CFTCDDocument::Format edited = element->format();
            edited.paperFormatName = id;
            element->setFormat(edited);
            list.AddDocument(element);
        }
        const std::optional<QSizeF> actual = PreparedDesign::paperSize(list);
        QCOMPARE(actual.has_value(), size.has_value());
        if (size)
            QCOMPARE(*actual, *size);
    }
};

SW_TEST(TestPreparedDesign)
#include "tst_prepareddesign.moc"
