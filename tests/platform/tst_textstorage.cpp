// Text storage: editing batches, what the delegate and the observers are told,
// and the paragraph styles fixed while a batch is processed.
#include "TestSupport.h"
#include "TextKitTesting.h"
#include "platform/text/AttributeName.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextStorageDelegate.h"
#include "platform/text/TextStorageObserver.h"

#include <functional>

using sw::AttributedString;
using sw::TextRange;
using sw::TextStorage;

namespace {

struct EditReport
{
    int mask = 0;
    TextRange range;
    int delta = 0;
};

class Recorder : public sw::TextStorageDelegate, public sw::TextStorageObserver
{
public:
    QList<EditReport> will, did;
    QList<TextRange> invalidated;
    std::function<void(TextStorage&)> onDid;

    void textStorageWillProcessEditing(TextStorage& s) override
    {
        will.append(EditReport{s.editedMask(), s.editedRange(), s.changeInLength()});
    }
    void textStorageDidProcessEditing(TextStorage& s) override
    {
        did.append(EditReport{s.editedMask(), s.editedRange(), s.changeInLength()});
        if (onDid)
            onDid(s);
    }
    void textStorageEdited(TextStorage&, int, const TextRange&, int, const TextRange& invalid) override
    {
        invalidated.append(invalid);
    }
};

using StorageEdit = std::function<void(TextStorage&)>;
constexpr int Attributes = AttributedString::EditedAttributes;
constexpr int Characters = AttributedString::EditedCharacters | AttributedString::EditedAttributes;

sw::ParagraphStyle aligned(sw::ParagraphStyle::Alignment alignment)
{
    sw::ParagraphStyle style;
    style.setAlignment(alignment);
    return style;
}

} // namespace

Q_DECLARE_METATYPE(StorageEdit)

class TestTextStorage : public QObject
{
    Q_OBJECT
private slots:
    void batchReportsEditedRangeAndChange_data()
    {
        QTest::addColumn<StorageEdit>("edit");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("mask");
        QTest::addColumn<TextRange>("range");
        QTest::addColumn<int>("delta");
        const QString k = QStringLiteral("k");
        QTest::newRow("replace inside") << StorageEdit([](TextStorage& s) {
            s.replaceCharacters({2, 3}, QStringLiteral("ab"));
        }) << "01ab56789" << Characters << TextRange(2, 2)
                                        << -1;
        QTest::newRow("two insertions apart") << StorageEdit([](TextStorage& s) {
            s.insert(1, QStringLiteral("x"));
            s.insert(8, QStringLiteral("yy"));
        }) << "0x123456yy789" << Characters << TextRange(1, 9)
                                              << 3;
        QTest::newRow("deletion before an earlier insertion") << StorageEdit([](TextStorage& s) {
            s.insert(6, QStringLiteral("abc"));
            s.deleteCharacters({0, 2});
        }) << "2345abc6789" << Characters << TextRange(0, 7) << 1;
        QTest::newRow("attributes only") << StorageEdit([k](TextStorage& s) {
            s.addAttribute(k, 1, {3, 2});
        }) << "0123456789" << Attributes << TextRange(3, 2)
                                         << 0;
        QTest::newRow("attributes, then characters before them") << StorageEdit([k](TextStorage& s) {
            s.addAttribute(k, 1, {3, 2});
            s.insert(0, QStringLiteral("zz"));
        }) << "zz0123456789" << Characters << TextRange(0, 7) << 2;
        QTest::newRow("nested batches") << StorageEdit([](TextStorage& s) {
            s.beginEditing();
            s.deleteCharacters({9, 1});
            s.endEditing();
            s.append(QStringLiteral("!"));
        }) << "012345678!" << Characters << TextRange(9, 1)
                                        << 0;
    }
    void batchReportsEditedRangeAndChange()
    {
        QFETCH(StorageEdit, edit);
        QFETCH(QString, result);
        QFETCH(int, mask);
        QFETCH(TextRange, range);
        QFETCH(int, delta);
        TextStorage storage(AttributedString(QStringLiteral("0123456789")));
        Recorder recorder;
        storage.setDelegate(&recorder);
        storage.addObserver(&recorder);

        storage.beginEditing();
        edit(storage);
        QVERIFY(recorder.did.isEmpty());
        storage.endEditing();

        QCOMPARE(storage.string(), result);
        QCOMPARE(recorder.will.size(), 1);
        QCOMPARE(recorder.did.size(), 1);
        QCOMPARE(recorder.did[0].mask, mask);
        QCOMPARE(recorder.did[0].range, range);
        QCOMPARE(recorder.did[0].delta, delta);
        QCOMPARE(recorder.invalidated, QList<TextRange>{storage.paragraphRange(range)});
        // The batch is over.
        QCOMPARE(storage.editedMask(), 0);
    }

    void editsOutsideABatchAreProcessedAtOnce()
    {
        TextStorage storage;
        Recorder recorder;
        storage.setDelegate(&recorder);
        storage.append(QStringLiteral("ab"));
        storage.append(QStringLiteral("c"));
        QCOMPARE(recorder.did.size(), 2);
        QCOMPARE(recorder.did[1].range, TextRange(2, 1));
        QCOMPARE(recorder.did[1].delta, 1);

        // Assigning through the attributed-string interface is an edit too.
        AttributedString& plain = storage;
        plain = AttributedString(QStringLiteral("xy"));
        QCOMPARE(recorder.did.size(), 3);
        QCOMPARE(recorder.did[2].range, TextRange(0, 2));
        QCOMPARE(recorder.did[2].delta, -1);
    }

    void processingGivesEachParagraphItsFirstStyle()
    {
        const QVariant left = QVariant::fromValue(aligned(sw::ParagraphStyle::AlignLeft));
        const QVariant centred = QVariant::fromValue(aligned(sw::ParagraphStyle::AlignCenter));
        const QString key = sw::AttributeName::ParagraphStyle;
        TextStorage storage(AttributedString(QStringLiteral("one\ntwo\nthree")));
        storage.addAttribute(key, left, {0, storage.length()});
        Recorder recorder;
        storage.addObserver(&recorder);

        // A character with another style typed at the start of "two".
        storage.insert(4, AttributedString(QStringLiteral("X"), sw::TextAttributes{{key, centred}}));
        TextRange range;
        QCOMPARE(storage.attributeAt(key, 4, &range), centred);
        QCOMPARE(range, TextRange(4, 5));
        QCOMPARE(storage.attributeAt(key, 0), left);
        QCOMPARE(storage.attributeAt(key, 9), left);
        QCOMPARE(recorder.invalidated.last(), TextRange(4, 5));

        // Switched off, a paragraph may hold several styles.
        storage.setFixesParagraphStyles(false);
        storage.insert(0, AttributedString(QStringLiteral("Y"), sw::TextAttributes{{key, centred}}));
        QCOMPARE(storage.attributeAt(key, 1), left);
    }

    void delegateMayChangeAttributesWhileProcessing()
    {
        TextStorage storage(AttributedString(QStringLiteral("abc")));
        Recorder recorder;
        storage.setDelegate(&recorder);
        storage.addObserver(&recorder);
        const QString k = QStringLiteral("k");
        recorder.onDid = [k](TextStorage& s) { s.addAttribute(k, 1, {0, s.length()}); };
        storage.insert(3, QStringLiteral("d"));
        QCOMPARE(recorder.did.size(), 1);
        QCOMPARE(storage.attributesAt(3).value(k).toInt(), 1);
        QCOMPARE(recorder.invalidated, QList<TextRange>{TextRange(0, 4)});
    }
};

SW_TEST(TestTextStorage)
#include "tst_textstorage.moc"
