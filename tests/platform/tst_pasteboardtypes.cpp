// Named pasteboard types and the MIME names they travel under.
#include "TestSupport.h"
#include "platform/PasteboardTypes.h"

namespace PasteboardTypes = sw::PasteboardTypes;

class TestPasteboardTypes : public QObject
{
    Q_OBJECT
private slots:
    // Each MIME name is spelt out in full, so a changed prefix or ending fails its row instead of
    // changing the expectation with it.
    void mimeNames_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("mime");

        QTest::newRow("field tokens") << PasteboardTypes::TextTagAttributesList
                                      << "application/x-sleevewright.TextTagAttributesListPasteBoardType";
        QTest::newRow("data reference")
            << PasteboardTypes::DataReference << "application/x-sleevewright.DataReferencePasteBoardType";
        QTest::newRow("tracks") << PasteboardTypes::SongsList
                                << "application/x-sleevewright.SongsListPasteBoardType";
        // The endings differ from here on: the rows above end in PasteBoardType, this one in
        // DocumentType, and the grab point's has no such ending.
        QTest::newRow("document") << PasteboardTypes::SleevewrightDocument
                                  << "application/x-sleevewright.SleevewrightDocumentType";
        QTest::newRow("grab point") << PasteboardTypes::DragAndDropStartX
                                    << "application/x-sleevewright.DragAndDropStartX";
    }
    void mimeNames()
    {
        QFETCH(QString, type);
        QFETCH(QString, mime);
        QCOMPARE(PasteboardTypes::mimeType(type), mime);
        // The way back must give the same type, so two types sharing one MIME name could not both
        // pass.
        QCOMPARE(PasteboardTypes::pasteboardType(mime), type);
    }

    // The answer must be a null string: an empty one that is not null fails isNull().
    void unlistedMimeNames()
    {
        QVERIFY(PasteboardTypes::pasteboardType("text/plain").isNull());
        // The application's own prefix is not enough for a name to be recognised.
        QVERIFY(PasteboardTypes::pasteboardType("application/x-sleevewright.Elsewhere").isNull());
    }
};

SW_TEST(TestPasteboardTypes)
#include "tst_pasteboardtypes.moc"
