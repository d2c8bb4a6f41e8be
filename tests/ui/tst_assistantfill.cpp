// Filling a template's data holders before any document exists.
#include "TestSupport.h"
#include "app/AssistantFill.h"
#include "document/CCDDocument.h"
#include "kernel/components/CFTFilledBasicShape.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTCDDocumentController.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"
#include "platform/text/TextStorage.h"
#include "text/CCTextList.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

// Builds a text holder whose format and delimiter together decide whether it takes records: the
// tests show that with either one empty it stays empty. The "#SN" used throughout is replaced by a
// record's "Name". The tests hand the raw pointer to an element and keep it just for reading.
CFTTextExt* linkedText(const QString& format, const QString& delimiter)
{
    auto* text = new CFTTextExt;
    text->InitWithOneTextBlockHavingOrigin({.x = 10, .y = 10, .width = 200, .height = 100});
    text->SetFormatString(CDDString(format));
    text->SetDelimeterString(CDDString(delimiter));
    return text;
}

// Gives the plain string of the text block, list markers included, as the numbered case in
// discLabel() shows.
QString textOf(CFTTextExt* text)
{
    return text->GetTextBlock()->getContents()->string();
}

// Makes a picture whose data reference is "old". That word is the marker of these tests: a holder
// that still answers "old" was passed over, and one that was filled answers with the path of its
// new picture.
CFTPicture* replaceable(bool on)
{
    QImage bitmap(10, 10, QImage::Format_RGB32);
    bitmap.fill(Qt::gray);
    auto* picture = new CFTPicture(CDDPicture(sw::Image::fromBitmap(bitmap)));
    picture->SetOrigin(0, 0);
    picture->SetSize(40, 20);
    picture->setReplaceable(on);
    picture->setDataRef(CDDString(QStringLiteral("old")));
    return picture;
}

// Records count from 1, so tracks(2) gives "Track 1" and "Track 2", and tracks(0) would give an
// empty list.
QVariantList tracks(int n)
{
    QVariantList records;
    for (int i = 1; i <= n; ++i)
        records << QVariantMap{{QStringLiteral("Name"), QStringLiteral("Track %1").arg(i)}};
    return records;
}

} // namespace

// Every test builds a controller by hand, adds elements and holders to it, runs AssistantFill on
// it and reads the result through the raw pointers it kept. These stay usable as long as the
// controller, or the document that takes it over, is alive. The two cover files are written once
// and shared.
class TestAssistantFill : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Paths of the two covers, indexed by the digits in the expected references of
    // pictures_data().
    QString m_file[2];

private slots:
    void initTestCase()
    {
        for (int i = 0; i < 2; ++i) {
            m_file[i] = m_dir.filePath(QStringLiteral("cover%1.png").arg(i));
            QImage bitmap(12, 8, QImage::Format_RGB32);
            // Gives red values of 0 and 100, so the two files differ in content as well as in
            // name.
            bitmap.fill(QColor(i * 100, 0, 0));
            QVERIFY(bitmap.save(m_file[i]));
        }
    }

    void texts()
    {
        auto list = std::make_unique<CFTCDDocumentController>();
        auto* element = new CFTCDDocument;
        list->AddDocument(element);
        // Two holders that must be filled, followed by two that lack one of the needed strings.
        // The columns holder goes to the background below, which checks that the fill reaches that
        // layer too.
        CFTTextExt* lines = linkedText("#SN", "\n");
        CFTTextExt* columns = linkedText("#SN", ",");
        columns->setNeedAutoAdjustTabstops(true);
        CFTTextExt* noFormat = linkedText("", "\n");
        CFTTextExt* noDelimiter = linkedText("#SN", "");
        element->AddObject(lines, 0, false);
        element->AddObject(noFormat, 0, false);
        element->AddObject(noDelimiter, 0, false);
        element->AddObject(columns, 0, true);
        CFTTextExt* otherSide = nullptr;
        // The test does not count on a new element having a second side; discLabel() adds one
        // itself and so always checks that case.
        if (element->getSideCount() > 1) {
            otherSide = linkedText("#SN", "\n");
            element->AddObject(otherSide, 1, false);
        }

        AssistantFill::fillDocumentControllerWithData(list.get(), tracks(3));
        // The delimiter stands between records and not after the last: three records, two line
        // breaks.
        QCOMPARE(textOf(lines), QStringLiteral("Track 1\nTrack 2\nTrack 3"));
        QCOMPARE(textOf(columns), QStringLiteral("Track 1,Track 2,Track 3"));
        QVERIFY(columns->needAutoAdjustTabstops()); // the template's arrangement stays
        // The columns are still parted by the template's own comma, even though tab stops are
        // adjusted automatically.
        QCOMPARE(columns->GetDelimiterString().string(), QStringLiteral(","));
        QVERIFY(textOf(noFormat).isEmpty());
        // Without a delimiter it holds no records: not "Track 1Track 2Track 3".
        QVERIFY(textOf(noDelimiter).isEmpty());
        if (otherSide)
            QVERIFY(textOf(otherSide).isEmpty());

        // No records: nothing changes.
        AssistantFill::fillDocumentControllerWithData(list.get(), {});
        // An empty list leaves the earlier titles in place; it does not clear them.
        QCOMPARE(textOf(lines), QStringLiteral("Track 1\nTrack 2\nTrack 3"));
    }

    void pictures_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QStringList>("references"); // first element: three holders, then the second's one
        // With two pictures the three holders of the first element take 0, 1 and then 0 again, as
        // 2 mod 2 is 0. The second element starts over at picture 0; counting on from the first
        // would have given it 1.
        QTest::newRow("fewer pictures repeat") << 2 << QStringList({"0", "1", "0", "0"});
        QTest::newRow("one picture everywhere") << 1 << QStringList({"0", "0", "0", "0"});
        QTest::newRow("no pictures") << 0 << QStringList({"old", "old", "old", "old"});
    }

    void pictures()
    {
        QFETCH(int, entries);
        QFETCH(QStringList, references);
        auto list = std::make_unique<CFTCDDocumentController>();
        auto* first = new CFTCDDocument;
        auto* second = new CFTCDDocument;
        list->AddDocument(first);
        list->AddDocument(second);
        CFTPicture* holders[4] = {replaceable(true), replaceable(true), replaceable(true), replaceable(true)};
        CFTPicture* fixed = replaceable(false);
        // Added first but expected third, so the order of filling follows the layers and not the
        // order of the calls.
        first->AddObject(holders[2], 0, true); // background: after the front layer
        first->AddObject(holders[0], 0, false);
        // Sits between two holders to show that it uses up no picture. If it did, holders[1] would
        // be third in turn and get picture 0 instead of the expected 1.
        first->AddObject(fixed, 0, false);
        first->AddObject(holders[1], 0, false);
        second->AddObject(holders[3], 0, false);

        QVariantList pictures;
        for (int i = 0; i < entries; ++i)
            pictures << QVariantMap{{QStringLiteral("Image Path"), m_file[i]}};
        AssistantFill::fillDocumentControllerWithImages(list.get(), pictures);
        for (int i = 0; i < 4; ++i) {
            // A digit is turned into the path of that cover, while "old" is compared as it stands.
            const QString expected = references.at(i) == QStringLiteral("old")
                                         ? references.at(i)
                                         : m_file[references.at(i).toInt()];
            QCOMPARE(holders[i]->getDataRef().string(), expected);
        }
        QCOMPARE(fixed->getDataRef().string(), QStringLiteral("old"));
    }

    // An entry with an image but no path still replaces the picture, and the reference becomes
    // empty because there is no file to name. An entry that yields no image leaves the holder
    // alone, reference included.
    void pictureEntries_data()
    {
        QTest::addColumn<QVariantMap>("entry");
        QTest::addColumn<QString>("reference");
        QTest::newRow("image alone") << QVariantMap{{"image",
                                                     QVariant::fromValue(QImage(4, 4, QImage::Format_RGB32))}}
                                     << "";
        QTest::newRow("missing file without image") << QVariantMap{{"Image Path", "/no/such.png"}} << "old";
        QTest::newRow("empty entry") << QVariantMap() << "old";
    }

    void pictureEntries()
    {
        QFETCH(QVariantMap, entry);
        QFETCH(QString, reference);
        auto list = std::make_unique<CFTCDDocumentController>();
        auto* element = new CFTCDDocument;
        list->AddDocument(element);
        CFTPicture* holder = replaceable(true);
        element->AddObject(holder, 0, false);
        AssistantFill::fillDocumentControllerWithImages(list.get(), {entry});
        QCOMPARE(holder->getDataRef().string(), reference);
    }

    void shapeFills_data()
    {
        QTest::addColumn<int>("fill");
        QTest::addColumn<bool>("filled");
        QTest::newRow("colour fill keeps its picture") << 0 << false;
        QTest::newRow("picture fill takes the cover") << 1 << true;
    }

    void shapeFills()
    {
        QFETCH(int, fill);
        QFETCH(bool, filled);
        auto list = std::make_unique<CFTCDDocumentController>();
        auto* element = new CFTCDDocument;
        list->AddDocument(element);
        auto* shape = new CFTFilledBasicShape(0, 0, 40, 20, nullptr);
        // The test keeps this picture itself, so the checks below ask the shape for its filling
        // picture rather than reading this one.
        const std::unique_ptr<CFTPicture> picture(replaceable(true));
        shape->SetFTFillingPicture(picture.get());
        shape->setReplaceable(true);
        shape->SetFillingType(fillType(fill));
        element->AddObject(shape, 0, false);
        // Makes sure the filling picture can be replaced at all. Without this the colour row would
        // pass for the wrong reason, its "old" coming from a fixed picture and not from the kind
        // of fill.
        QVERIFY(shape->GetFTFillingPicture()->isReplaceable());

        AssistantFill::fillDocumentControllerWithImages(list.get(), {QVariantMap{{"Image Path", m_file[0]}}});
        QCOMPARE(shape->GetFTFillingPicture()->getDataRef().string(),
                 filled ? m_file[0] : QStringLiteral("old"));
    }

    // A disc label of a template: the titles on lines, each picture the cover,
    // the background's numbered list kept, the second side untouched.
    void discLabel()
    {
        auto list = std::make_unique<CFTCDDocumentController>();
        auto* element = new CFTCDDocument;
        list->AddDocument(element);
        // Adds side 1, which the two holders at the end of the setup need.
        element->addSide(std::make_unique<CFTACoreDoc::ftSide>());
        CFTTextExt* titles = linkedText("#SN", "\n");
        CFTTextExt* numbered = linkedText("#SN", "\n");
        // Starts with two lines while three records follow, so the numbering has to grow with the
        // new text.
        numbered->SetObjectData(QStringLiteral("Track one\nTrack two"));
        numbered->getBlockAtPos(0)->SetListType(listType(CCTextList::Numbered));
        // Confirms the list type before the fill, so that the same check afterwards proves it was
        // kept.
        QCOMPARE(numbered->GetListType(), listType(CCTextList::Numbered));
        CFTTextExt* otherSide = linkedText("#SN", "\n");
        CFTPicture* pictures[2] = {replaceable(true), replaceable(true)};
        CFTPicture* otherPicture = replaceable(true);
        element->AddObject(titles, 0, false);
        element->AddObject(pictures[0], 0, false);
        element->AddObject(numbered, 0, true);
        element->AddObject(pictures[1], 0, true);
        element->AddObject(otherSide, 1, false);
        element->AddObject(otherPicture, 1, false);

        AssistantFill::fillDocumentControllerWithData(list.get(), tracks(3));
        AssistantFill::fillDocumentControllerWithImages(list.get(), {QVariantMap{{"Image Path", m_file[1]}}});
        QCOMPARE(textOf(titles), QStringLiteral("Track 1\nTrack 2\nTrack 3"));
        // The markers are part of the stored text: a tab, the number with a dot and another tab
        // come before each title.
        QCOMPARE(textOf(numbered), QStringLiteral("\t1.\tTrack 1\n\t2.\tTrack 2\n\t3.\tTrack 3"));
        QCOMPARE(numbered->GetListType(), listType(CCTextList::Numbered));
        for (CFTPicture* picture : pictures)
            QCOMPARE(picture->getDataRef().string(), m_file[1]);
        // Both holders on side 1 could take content by their own settings, so it is their side
        // alone that keeps them unfilled.
        QVERIFY(textOf(otherSide).isEmpty());
        QCOMPARE(otherPicture->getDataRef().string(), QStringLiteral("old"));
    }

    void filledTemplateBecomesADocument()
    {
        auto list = std::make_unique<CFTCDDocumentController>();
        auto* element = new CFTCDDocument;
        list->AddDocument(element);
        CFTTextExt* lines = linkedText("#SN", "\n");
        element->AddObject(lines, 0, false);
        // Both placeholders in a line take the same record, giving "Track 1\tTrack 1"; the second
        // one does not move on to the next track.
        CFTTextExt* columns = linkedText("#SN\t#SN", "\n");
        columns->setNeedAutoAdjustTabstops(true);
        element->AddObject(columns, 0, false);
        CFTPicture* holder = replaceable(true);
        element->AddObject(holder, 0, false);
        AssistantFill::fillDocumentControllerWithData(list.get(), tracks(2));
        AssistantFill::fillDocumentControllerWithImages(list.get(), {QVariantMap{{"Image Path", m_file[1]}}});
        // The controller moves into the document and list is null from here on. The raw pointers
        // are still read below, so the document must keep the very same objects and not copies.
        const std::unique_ptr<CCDDocument> document = CCDDocument::withList(std::move(list));
        QVERIFY(document);
        QCOMPARE(textOf(lines), QStringLiteral("Track 1\nTrack 2"));
        QCOMPARE(textOf(columns), QStringLiteral("Track 1\tTrack 1\nTrack 2\tTrack 2"));
        QVERIFY(columns->needAutoAdjustTabstops());
        QCOMPARE(holder->getDataRef().string(), m_file[1]);
        // The fill came before the document existed, so the user must not be able to undo it back
        // to the bare template.
        QVERIFY(!document->undoManager()->canUndo());
    }
};

SW_TEST(TestAssistantFill)
#include "tst_assistantfill.moc"
