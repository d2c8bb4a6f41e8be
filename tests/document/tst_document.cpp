// The document object: a new document, the list operations, the current
// element's geometry and the hooks to the assistant and the paper chooser.
#include "DocumentTesting.h"
#include "TestSupport.h"
#include "document/CCDDocument.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "kernel/catalogues/CCDPaperFormats.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/UndoManager.h"
#include "platform/text/Font.h"

#include <QFont>
#include <QGuiApplication>

using documenttest::element;

namespace {

// Checks CCDDocument by itself: a test builds a document, drives it through its list, geometry and
// margin calls, and reads the outcome back from the document or its elements. The prepared list
// and the paper chooser are static hooks shared by the whole process, so a test sets them before
// it builds its document and cleanup() clears them. Font checks read an element's default text and
// hold it against the application's font family at 10 points.
sw::Font defaultTextFont(CFTCDDocument* element)
{
    bool mixed = false;
    return element->getDefaultText()->GetFont(&mixed).value_or(sw::Font());
}

// Only the family comes from the application's font; the size is fixed at 10, so the expected name
// does not depend on the size the desktop is set to.
sw::Font userFont()
{
    return sw::Font::fromFamily(QGuiApplication::font().family(), 10);
}

} // namespace

class TestDocument : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test and each data row, also when one failed. The paper chooser below
    // captures local variables by reference, so one left in place would write into a finished
    // test's stack.
    void cleanup()
    {
        CCDDocument::setIsReadyFTDocumentController(nullptr);
        CCDDocument::setPaperChooser(nullptr);
    }

    void newDocument()
    {
        CCDDocument document;
        QCOMPARE(document.designElementsCount(), 1u);
        QCOMPARE(document.currentDesignElementIndex(), 0u);
        QCOMPARE(document.docType(), 3);
        QCOMPARE(document.ftDocument()->format().formatID.string(), QStringLiteral("CDDisc"));
        QVERIFY(document.ftDocumentController()->m_bShowMargins);
        QVERIFY(document.ftDocumentController()->m_bShowObjectBorders);
        const sw::Font font = defaultTextFont(document.ftDocument());
        QCOMPARE(font.postScriptName(), userFont().postScriptName());
        QCOMPARE(font.pointSize(), 10.0);
        // The document sets up its first element and default text by itself, and none of that may
        // count as the user's edit.
        QVERIFY(!document.isDocumentEdited());
        QCOMPARE(document.displayName(), QStringLiteral("Untitled"));
        QCOMPARE(document.printInfo(), sw::PrintInfo::shared());
    }

    void preparedListIsTakenOver()
    {
        CCDDocument::setIsReadyFTDocumentController([] {
            auto list = std::make_unique<CFTCDDocumentController>();
            // release() hands the raw pointer over to the list, so the test must not free the
            // element too.
            list->AddDocument(element(10).release());
            list->AddDocument(element(5).release());
            // Set to 1 because a new document starts at 0: only then does the check below prove
            // that the prepared list's own index is kept.
            list->m_currentIndex = 1;
            return list;
        });
        CCDDocument document;
        QCOMPARE(document.availableDocumentTypes(), (QVariantList{10, 5}));
        QCOMPARE(document.currentDesignElementIndex(), 1u);
    }

    void indexesPastTheEnd()
    {
        CCDDocument document;
        QVERIFY(document.designByIndex(0));
        QVERIFY(!document.designByIndex(1));
        QVERIFY(!document.designByIndex(1000));
        // The index is taken although the list holds one element, so ftDocument() answers null and
        // the calls below have to cope with that.
        document.setDesignElementIndex(3);
        QVERIFY(!document.ftDocument());
        QCOMPARE(document.documentTypeByDocIndex(3), 3);
        QCOMPARE(document.descriptionByDocIndex(3), QString());
        QCOMPARE(document.getOuterDiameter(), 0.0);
        document.setMargineInnerDiameter(4); // no current element: nothing happens
        QVERIFY(!document.isSmallDiameter());
    }

    void addingAndDeleting()
    {
        CCDDocument document;
        QCOMPARE(document.addDesignElement(nullptr), 0);
        QCOMPARE(document.addDesignElement(element(10)), 1);
        QCOMPARE(document.designElementsCount(), 2u);
        QCOMPARE(document.deleteDesignElement(nullptr), 0);
        // A successful deletion answers 0, just as the null one does, so only the count shows that
        // the element has gone.
        QCOMPARE(document.deleteDesignElement(document.designByIndex(1)), 0);
        QCOMPARE(document.designElementsCount(), 1u);
    }

    // An element the list already holds stays the list's: nothing is added and nothing is freed.
    void addingAListedElementAgain()
    {
        auto document = std::make_unique<CCDDocument>();
        CFTCDDocument* listed = document->ftDocument();
        // The temporary pointer claims an element the document already owns. Had it been destroyed
        // as usual, the list would keep a dangling pointer and the checks below would read freed
        // memory. The answer -1 tells this case from null (0) and added (1).
        QCOMPARE(document->addDesignElement(std::unique_ptr<CFTCDDocument>(listed)), -1);
        QCOMPARE(document->designElementsCount(), 1u);
        QCOMPARE(document->designByIndex(0), listed);
        QCOMPARE(int(listed->getDocumentType()), 3);
        // Destroys the document inside the test, so that an element freed twice would show up
        // here.
        document.reset();
    }

    // The user's own font on the current element stays; the added element gets the default.
    void addedElementTakesTheDefaultTextStyle()
    {
        CCDDocument document;
        // 24 points, to stand apart from the default of 10: the two elements then show which of
        // them was given the default style.
        const sw::Font chosen = userFont().withPointSize(24);
        document.ftDocument()->getDefaultText()->GetText()->SetFont(chosen);
        document.addDesignElement(element(10));
        QCOMPARE(defaultTextFont(document.designByIndex(0)).pointSize(), 24.0);
        QCOMPARE(defaultTextFont(document.designByIndex(1)).pointSize(), 10.0);
    }

    void lightScribeMargins_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("inner");
        QTest::addColumn<double>("outer");
        QTest::newRow("disc label") << 3 << 5.0 << 7.0;
        QTest::newRow("LightScribe full") << 22 << 0.0 << 0.0;
        QTest::newRow("LightScribe content") << 23 << 0.0 << 0.0;
        QTest::newRow("LightScribe title") << 24 << 0.0 << 0.0;
    }
    void lightScribeMargins()
    {
        QFETCH(int, type);
        QFETCH(double, inner);
        QFETCH(double, outer);
        CCDDocument document;
        // The margins are set while the type is already a LightScribe one. In the row for type 22
        // the setters get 5 and 7, yet both getters answer 0.
        document.ftDocument()->setDocumentType(documentType(type));
        document.setMargineInnerDiameter(5);
        document.setMargineOuterDiameter(7);
        QCOMPARE(document.margineInnerDiameter(), inner);
        QCOMPARE(document.margineOuterDiameter(), outer);
        // Back as a disc label, the element answers 5 again: the LightScribe types hide the stored
        // margin and do not erase it.
        document.ftDocument()->setDocumentType(kDocumentDiscLabel);
        QCOMPARE(document.margineInnerDiameter(), 5.0);
    }

    void diameters()
    {
        CCDDocument document;
        CFTCDDocument* disc = document.ftDocument();
        QVERIFY(document.isSmallDiameter());
        QCOMPARE(document.getInnerDiameter(), disc->format().innerDiameterSmall);
        // The inner diameter follows this flag, which starts as small: first the format's small
        // value is answered, then its large one.
        document.setSmallDiameter(false);
        QCOMPARE(document.getInnerDiameter(), disc->format().innerDiameterLarge);
        QCOMPARE(document.getOuterDiameter(), disc->format().outerDiameter);
        QVERIFY(document.hasInnerHole());
    }

    void changingTheElementSelectsItsPaper()
    {
        QString paper;
        int paperType = 0;
        CCDDocument::setPaperChooser([&](const QString& id, int type) {
            paper = id;
            paperType = type;
        });
        CCDDocument document;
        document.addDesignElement(element(10));
        // The chooser is told the type of the element switched to, 10, and not the 3 of the
        // document's first element.
        document.changeDesignElementDoc(1);
        QCOMPARE(document.currentDesignElementIndex(), 1u);
        QCOMPARE(paperType, 10);
        const auto expected = CCDPaperFormats::getShared().paperFormatByDesignElementType(10);
        QVERIFY(expected);
        QCOMPARE(paper, expected->idString());
    }

    void formatWithoutPaperID()
    {
        CFTCDDocument disc;
        CFTCDDocument::Format edited = disc.format();
        // A paper name is put in first, so that the empty name found later proves it was cleared
        // and not merely never set.
        edited.paperFormatName = CDDString(QStringLiteral("A4 Plain"));
        disc.setFormat(edited);
        const auto format = CCDDesignElementFormat::designElementFormat(10, QString());
        CCDDocument::setDesignElementFormat(format.get(), &disc, QString());
        QCOMPARE(disc.format().paperFormatName.string(), QString(""));
        QCOMPARE(int(disc.getDocumentType()), 10);
        QCOMPARE(disc.getWidth(), format->getWidth());
        // A null format stops the call before the paper ID is used: the name stays empty and does
        // not become "x".
        CCDDocument::setDesignElementFormat(nullptr, &disc, QStringLiteral("x")); // nothing happens
        QCOMPARE(disc.format().paperFormatName.string(), QString(""));
    }

    void documentsOfOneElementOrList()
    {
        // No element or no list gives a null document, not an empty one, so callers have to test
        // the result.
        QVERIFY(!CCDDocument::withElement(nullptr));
        QVERIFY(!CCDDocument::withList(nullptr));
        const auto one = CCDDocument::withElement(element(5));
        QCOMPARE(one->availableDocumentTypes(), (QVariantList{5}));
        QCOMPARE(defaultTextFont(one->ftDocument()).pointSize(), 10.0);
    }
};

SW_TEST(TestDocument)
#include "tst_document.moc"
