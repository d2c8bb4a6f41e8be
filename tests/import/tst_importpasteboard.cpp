// What the import panes put on drags and read back: field tokens, data
// references, track rows, and the preview's text drag with its component and
// grab point. The grab point must not take the locale's comma:
// SW_TEST_ALSO_UNDER_GERMAN_LOCALE
#include "TestSupport.h"
#include "base/ComponentTypes.h"
#include "foundation/CDDArchive.h"
#include "import/ImportPasteboard.h"
#include "import/ImportRecordFormatter.h"
#include "import/ImportTextComponent.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTACoreDoc.h"
#include "platform/PasteboardTypes.h"
#include "platform/PropertyList.h"
#include "platform/archive/KeyedArchive.h"
#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

#include <QDateTime>
#include <QMimeData>

namespace PasteboardTypes = sw::PasteboardTypes;

namespace {
// QMimeData stores its entries under MIME names, so every pasteboard type passes through here
// before it is set, read or compared.
QString mime(const QString& type)
{
    return PasteboardTypes::mimeType(type);
}
} // namespace

// Most tests write through an ImportPasteboard setter and read back through its getter. The
// refusal tests put raw bytes under the type instead, to show that a getter answers with an empty
// optional rather than a guessed value.
class TestImportPasteboard : public QObject
{
    Q_OBJECT
private slots:
    // Has to run before textDrag, which decodes archived text and expects its tags to come back as
    // CCTextTagAttribute objects.
    void initTestCase() { CCTextTagAttribute::registerCoder(); }

    // Order and duplicates carry through unchanged, with no sorting and no merging.
    void textTagLists_data()
    {
        QTest::addColumn<QList<int>>("tags");
        QTest::newRow("none") << QList<int>{};
        QTest::newRow("rows in drag order") << QList<int>{22, 13, 12};
        QTest::newRow("the same row twice") << QList<int>{26, 26};
    }
    void textTagLists()
    {
        QFETCH(QList<int>, tags);
        QMimeData data;
        ImportPasteboard::setTextTagList(data, tags);
        QCOMPARE(data.formats(), QStringList{mime(PasteboardTypes::TextTagAttributesList)});
        // Comparing with an engaged optional matters for the "none" row: an empty list that was
        // written is not the same as no list at all.
        QCOMPARE(ImportPasteboard::textTagList(data), std::optional<QList<int>>(tags));
    }

    // A list is refused whole instead of being converted. QVariant could turn "22" or 22.5 into an
    // int, so the reader has to look at the stored type and range, not just try a conversion.
    void foreignTagLists_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not an archive") << QByteArray("22,13");
        QTest::newRow("strings") << sw::KeyedArchive::encodeObject(QVariantList{"22"});
        QTest::newRow("reals") << sw::KeyedArchive::encodeObject(QVariantList{22.5});
        // 1 << 40 is 1099511627776, far above the largest int, 2147483647. Narrowing it would give
        // a wrong tag. The cast comes first because shifting a plain int that far is undefined.
        QTest::newRow("beyond an int") << sw::KeyedArchive::encodeObject(QVariantList{qlonglong(1) << 40});
        QTest::newRow("a number alone") << sw::KeyedArchive::encodeObject(22);
    }
    void foreignTagLists()
    {
        QFETCH(QByteArray, bytes);
        QMimeData data;
        data.setData(mime(PasteboardTypes::TextTagAttributesList), bytes);
        QVERIFY(!ImportPasteboard::textTagList(data));
        // A drag that lacks the type altogether gives the same empty answer as one with unusable
        // bytes.
        QVERIFY(!ImportPasteboard::textTagList(QMimeData()));
    }

    void dataReferences()
    {
        QMimeData data;
        ImportPasteboard::setDataReference(data, 3);
        QCOMPARE(ImportPasteboard::dataReference(data), std::optional<qint64>(3));
        // Picture drags put a path there as text: no number.
        QMimeData pathDrag;
        pathDrag.setData(mime(PasteboardTypes::DataReference), "/Pictures/a.png");
        QVERIFY(!ImportPasteboard::dataReference(pathDrag));
    }

    // Dates and 64-bit numbers have to survive the archive, and the tracks needn't share the same
    // keys.
    void songsLists()
    {
        const QDateTime added(QDate(2007, 5, 1), QTime(12, 0), Qt::UTC);
        const QVariantList tracks{
            QVariantMap{{"Name", "Intro"}, {"Track ID", qlonglong(1)}, {"Date Added", added}},
            QVariantMap{{"Name", "Theme"}, {"Year", qlonglong(1999)}}};
        QMimeData data;
        QVERIFY(ImportPasteboard::setSongsList(data, tracks));
        QCOMPARE(ImportPasteboard::songsList(data), std::optional<QVariantList>(tracks));

        // A point is not a value the list can carry. The setter reports failure and leaves the
        // drag without any format, so no target sees an empty or partial list.
        QMimeData refused;
        QVERIFY(!ImportPasteboard::setSongsList(refused, {QVariantMap{{"Where", QPointF(1, 2)}}}));
        QVERIFY(refused.formats().isEmpty());
        // The bytes are a valid archive of a list, but its element is a string and not a track
        // record, so the list is refused.
        QMimeData notTracks;
        notTracks.setData(mime(PasteboardTypes::SongsList),
                          sw::KeyedArchive::encodeObject(QVariantList{"Intro"}));
        QVERIFY(!ImportPasteboard::songsList(notTracks));
    }

    // Coordinates are written with six decimals and a full stop in every locale. The numbers have
    // exact binary fractions, so 12.5 becomes "12.500000" and reads back without loss.
    void textDrag_data()
    {
        QTest::addColumn<QPointF>("grab");
        QTest::addColumn<QByteArray>("x");
        QTest::addColumn<QByteArray>("y");
        QTest::newRow("fractions") << QPointF(12.5, 3.25) << QByteArray("12.500000")
                                   << QByteArray("3.250000");
        QTest::newRow("negative") << QPointF(-0.5, 100) << QByteArray("-0.500000")
                                  << QByteArray("100.000000");
    }
    void textDrag()
    {
        QFETCH(QPointF, grab);
        QFETCH(QByteArray, x);
        QFETCH(QByteArray, y);
        // Two records give "Intro\nTheme", with tag 12 on each title and none on the line break.
        // The checks on the decoded text below rest on this.
        const sw::AttributedString text = ImportRecordFormatter::formatList(
            {QVariantMap{{"Name", "Intro"}}, QVariantMap{{"Name", "Theme"}}}, "#SN", "\n");
        const auto component = createImportTextComponent(text, QSizeF(200, 40), "#SN", "\n");
        QMimeData data;
        ImportPasteboard::setTextDrag(data, text, component.get(), grab);

        // Comparing the lists checks the order as well as the content: the attributed text is
        // offered first, the document second.
        QCOMPARE(data.formats(), (QStringList{mime(PasteboardTypes::QuiverboxAttributedText),
                                              mime(PasteboardTypes::SleevewrightDocument),
                                              mime(PasteboardTypes::DragAndDropStartX),
                                              mime(PasteboardTypes::DragAndDropStartY)}));
        QCOMPARE(data.data(mime(PasteboardTypes::DragAndDropStartX)), x);
        QCOMPARE(data.data(mime(PasteboardTypes::DragAndDropStartY)), y);
        QCOMPARE(ImportPasteboard::grabPoint(data), std::optional<QPointF>(grab));

        const auto dragged = sw::KeyedArchive::decodeAttributedString(
            data.data(mime(PasteboardTypes::QuiverboxAttributedText)));
        QVERIFY(dragged);
        QCOMPARE(dragged->string(), QString("Intro\nTheme"));
        const auto tag =
            CCTextTagAttribute::fromAttribute(dragged->attributeAt(sw::AttributeName::TextTag, 0));
        QVERIFY(tag);
        QCOMPARE(tag->tag(), 12);

        // The type is checked before toMap, which would otherwise turn a wrong value into an empty
        // map without any error.
        const auto plist = sw::PropertyList::read(data.data(mime(PasteboardTypes::SleevewrightDocument)));
        QVERIFY(plist && plist->typeId() == QMetaType::QVariantMap);
        CDDArchive archive(false);
        archive.Attach(plist->toMap());
        std::vector<CFTComponent*> components;
        // Reads from the attached map and fills the vector with raw pointers, which the loop at
        // the end deletes.
        QVERIFY(CFTACoreDoc::SerializeComponents(archive, &components, false));
        QCOMPARE(components.size(), size_t(1));
        // Must come before the cast below: static_cast checks nothing at run time, and a failed
        // QCOMPARE leaves the function before the cast is reached.
        QCOMPARE(components.front()->getClassID(), ComponentClass::kLinkedText);
        auto* linked = static_cast<CFTTextExt*>(components.front());
        // The component carries the format and the delimiter along with the drag, not just the
        // finished text.
        QCOMPARE(linked->GetFormatString().string(), QString("#SN"));
        QCOMPARE(linked->GetDelimiterString().string(), QString("\n"));
        for (CFTComponent* component : components)
            delete component;
    }

    // Both halves must be finite numbers in full. "12,500000" must not be cut to 12, and "inf"
    // needs a check of its own because Qt's number parsing accepts it.
    void grabPointsThatAreNoNumbers_data()
    {
        QTest::addColumn<QByteArray>("x");
        QTest::addColumn<QByteArray>("y");
        QTest::newRow("comma decimal") << QByteArray("12,500000") << QByteArray("3.000000");
        QTest::newRow("missing y") << QByteArray("12.5") << QByteArray();
        QTest::newRow("infinite") << QByteArray("inf") << QByteArray("1");
    }
    void grabPointsThatAreNoNumbers()
    {
        QFETCH(QByteArray, x);
        QFETCH(QByteArray, y);
        QMimeData data;
        data.setData(mime(PasteboardTypes::DragAndDropStartX), x);
        // A null array stands for an entry that isn't there, so the type is left out of the drag
        // rather than set to empty bytes.
        if (!y.isNull())
            data.setData(mime(PasteboardTypes::DragAndDropStartY), y);
        QVERIFY(!ImportPasteboard::grabPoint(data));
    }
};

SW_TEST(TestImportPasteboard)
#include "tst_importpasteboard.moc"
