// Data holders refilled from an import source: texts with all records in
// their own format, pictures in turn per design element, one undo step.
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "foundation/CDDTextBlock.h"
#include "import/DataTextSource.h"
#include "import/ImportDataSource.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTextBlock.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttributes.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

// Hands out the two lists that a test fills beforehand. Both start empty, and
// noRecordsChangeNothing passes the source in just that state.
class Source : public QObject, public ImportDataSource
{
public:
    QVariantList getData() const override { return records; }
    QVariantList getArtWorks() const override { return artworks; }
    QVariantList records;
    QVariantList artworks;
};

// A text drag source whose text is "Records" in the requested size.
class TextSource : public QObject, public DataTextSource
{
public:
    sw::AttributedString textStorage() const override
    {
        return sw::AttributedString(QStringLiteral("Records"));
    }
    QString formatString() const override { return QStringLiteral("#SN"); }
    QString delimiterString() const override { return QStringLiteral("\n"); }
    // The requested size goes straight into the font, so the size found on the inserted component
    // tells which size the canvas asked for.
    std::optional<sw::AttributedString> createTextWithFontSize(double size) const override
    {
        sw::TextAttributes look;
        look.setFont(sw::Font(QStringLiteral("DejaVuSans"), size));
        return sw::AttributedString(QStringLiteral("Records"), look);
    }
    // Builds the component at (0, 0) in the given size and passes ownership to the caller. Any
    // other position seen later, such as the (20, 70) in dragSourceTextWithoutSelection, has
    // therefore been set by the canvas.
    std::unique_ptr<CFTTextExt> createComponentWithText(const sw::AttributedString& text,
                                                        const QSizeF& size) const override
    {
        auto made = std::make_unique<CFTTextExt>();
        made->InitWithOneTextBlockHavingOrigin(
            {.x = 0, .y = 0, .width = size.width(), .height = size.height()});
        made->SetObjectData(QVariant::fromValue(text));
        made->SetFormatString(CDDString(formatString()));
        made->SetDelimeterString(CDDString(delimiterString()));
        return made;
    }
};

// Adds a holder to side 0 that has a format and a delimiter but no text yet, so textOf gives an
// empty string until a refill. With back set it goes to the background list instead of the
// foreground.
CFTTextExt* holder(CanvasFixture& f, const QString& format, const QString& delimiter, bool back = false)
{
    auto* text = new CFTTextExt;
    text->InitWithOneTextBlockHavingOrigin({.x = 10, .y = 10, .width = 200, .height = 100});
    text->SetFormatString(CDDString(format));
    text->SetDelimeterString(CDDString(delimiter));
    f.element->AddObject(text, 0, back);
    return text;
}

// Two picture files, 8 and 9 pixels wide; none when they cannot be written.
QStringList twoPictures(const QTemporaryDir& dir)
{
    QStringList paths;
    for (int i = 0; i < 2; ++i) {
        paths << dir.filePath(QString("p%1.png").arg(i));
        QImage image(8 + i, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        if (!image.save(paths.last()))
            return {};
    }
    return paths;
}

// Missing text data and an empty text both come out as an empty string, and the undo checks accept
// either.
QString textOf(CFTComponent* c)
{
    return c->GetTextData() ? c->GetTextData()->getString().string() : QString();
}

} // namespace

class TestDocViewDataHolders : public QObject
{
    Q_OBJECT
private slots:
    void textsTakeEveryRecord()
    {
        CanvasFixture f(1, QSizeF(300, 300));
        CFTTextExt* a = holder(f, "#SN", "\n");
        CFTTextExt* b = holder(f, "#SN", ",");
        a->setNeedAutoAdjustTabstops(true);
        b->setNeedAutoAdjustTabstops(true);
        Source source;
        source.records = {QVariantMap{{"Name", "One"}}, QVariantMap{{"Name", "Two"}}};
        sw::UndoManager* undo = f.document->undoManager();
        // Grouping by event is turned off so that the explicit group alone bounds the step. A
        // single undo() then has to take back everything the refill registered, for both holders.
        undo->setGroupsByEvent(false);
        undo->beginUndoGrouping();
        f.canvas->rearrangeDataHolders(&source);
        undo->endUndoGrouping();
        QCOMPARE(undo->undoActionName(), swTr("CHANGE_TEXT"));
        QCOMPARE(textOf(a), QString("One\nTwo"));
        QCOMPARE(textOf(b), QString("One,Two"));
        QVERIFY(a->needAutoAdjustTabstops());
        QVERIFY(!b->needAutoAdjustTabstops()); // "," puts no record on its own line
        undo->undo();
        QCOMPARE(textOf(a), QString());
        QVERIFY(a->needAutoAdjustTabstops());
        // The refill cleared this flag on the comma holder, so undo has to restore the flag along
        // with the text.
        QVERIFY(b->needAutoAdjustTabstops());
    }

    // A holder arranging columns gets its first stop past the widest first
    // cell; one that does not keeps the default stops.
    void refillFitsTabStops()
    {
        CanvasFixture f(1, QSizeF(400, 300));
        CFTTextExt* columns = holder(f, "#SN\t#SN", "\n");
        CFTTextExt* plain = holder(f, "#SN\t#SN", "\n");
        columns->setNeedAutoAdjustTabstops(true);
        Source source;
        source.records = {QVariantMap{{"Name", "A rather long first cell"}}, QVariantMap{{"Name", "B"}}};
        f.step([&] { f.canvas->rearrangeDataHolders(&source); });
        // Gives -1 when the text has no paragraph style or no tab stops of its own, so a stop set
        // by the refill still compares as greater.
        auto firstStop = [](CFTTextExt* text) {
            const sw::AttributedString contents = *text->GetTextBlock()->getAttributedString();
            const std::optional<sw::ParagraphStyle> style = contents.attributesAt(0).paragraphStyle();
            return style && !style->tabStops().isEmpty() ? style->tabStops().front().location() : -1.0;
        };
        // Format, delimiter and records are the same for both holders, so equal texts leave the
        // auto-adjust flag as the one difference that can move the first stop.
        QCOMPARE(textOf(columns), textOf(plain));
        QVERIFY2(firstStop(columns) > firstStop(plain), qPrintable(QString::number(firstStop(columns))));
    }

    void picturesInTurn()
    {
        QTemporaryDir dir;
        const QStringList paths = twoPictures(dir);
        QCOMPARE(paths.size(), 2);
        CanvasFixture f(1, QSizeF(300, 300));
        std::vector<CFTPicture*> holders;
        for (int i = 0; i < 3; ++i) {
            auto* picture = new CFTPicture;
            picture->SetOrigin(10 * i, 10);
            picture->SetSize(20, 20);
            picture->setReplaceable(true);
            f.element->AddObject(picture, 0, i == 2); // the third on the background
            holders.push_back(picture);
        }
        Source source;
        source.records = {QVariantMap{{"Name", "One"}}};
        // With the missing file skipped, two pictures remain for three holders, so the turn wraps
        // round: first holder p0, second p1, third p0 again. The background holder continues the
        // same count instead of starting its own.
        source.artworks = {QVariantMap{{"Image Path", dir.filePath("missing.png")}},
                           QVariantMap{{"Image Path", paths[0]}}, QVariantMap{{"Image Path", paths[1]}}};
        sw::UndoManager* undo = f.document->undoManager();
        undo->setGroupsByEvent(false);
        undo->beginUndoGrouping();
        f.canvas->rearrangeDataHolders(&source);
        undo->endUndoGrouping();
        // The unreadable entry is passed over.
        QCOMPARE(holders[0]->getDataRef().string(), paths[0]);
        QCOMPARE(holders[1]->getDataRef().string(), paths[1]);
        QCOMPARE(holders[2]->getDataRef().string(), paths[0]);
        // The files are 8 and 9 pixels wide, so a width still at 20 shows that the holder keeps
        // its own size when it takes a picture.
        QCOMPARE(holders[0]->GetSizeX(), 20.0);
        QVERIFY(f.document->isDocumentEdited());
        undo->undo();
        QCOMPARE(holders[0]->getDataRef().string(), QString());
    }

    // Pictures start again with the first on each element; side 1 is not filled.
    void picturesRestartPerElement()
    {
        QTemporaryDir dir;
        const QStringList paths = twoPictures(dir);
        QCOMPARE(paths.size(), 2);
        CanvasFixture f(1, QSizeF(300, 300));
        // Side 1 has to exist before a holder can be put on it below.
        f.element->addSide(std::make_unique<CFTACoreDoc::ftSide>());
        auto replaceable = [](CFTCDDocument* element, int side) {
            auto* picture = new CFTPicture;
            picture->SetSize(20, 20);
            picture->setReplaceable(true);
            element->AddObject(picture, side, false);
            return picture;
        };
        CFTPicture* first = replaceable(f.element, 0);
        CFTPicture* otherSide = replaceable(f.element, 1);
        auto made = std::make_unique<CFTCDDocument>();
        made->setSize(300, 300);
        CFTPicture* next = replaceable(made.get(), 0);
        // Moving the unique_ptr hands over the element without relocating it, so the pointer to
        // the holder inside, taken before the move, can still be read after the refill.
        f.document->addDesignElement(std::move(made));
        Source source;
        source.records = {QVariantMap{{"Name", "One"}}};
        source.artworks = {QVariantMap{{"Image Path", paths[0]}}, QVariantMap{{"Image Path", paths[1]}}};
        f.step([&] { f.canvas->rearrangeDataHolders(&source); });
        QCOMPARE(first->getDataRef().string(), paths[0]);
        // If the count ran on from the first element, this holder would get the second picture.
        // Both elements starting at paths[0] shows that it begins anew.
        QCOMPARE(next->getDataRef().string(), paths[0]);
        QCOMPARE(otherSide->getDataRef().string(), QString());
    }

    // Nothing selected: the source's text comes in at 8 points, at (20, H/2 - 50), selected.
    void dragSourceTextWithoutSelection()
    {
        // Height and width differ on purpose of the position check: 240 / 2 - 50 gives the
        // expected y of 70, while the width would give 300 / 2 - 50 = 100.
        CanvasFixture f(1, QSizeF(300, 240));
        TextSource source;
        f.step([&] { f.canvas->replaceText(&source); });
        const auto& list = f.element->GetComponents(0, false);
        QCOMPARE(list.size(), size_t(1));
        auto* made = dynamic_cast<CFTTextExt*>(list.front());
        QVERIFY(made);
        QCOMPARE(made->getBlockAtPos(0)->GetNSBoundRect().topLeft(), QPointF(20, 70));
        QCOMPARE(made->GetFont(nullptr)->pointSize(), 8.0);
        QCOMPARE(f.view().mSelection, std::vector<CFTComponent*>{made});
        QCOMPARE(f.document->undoManager()->undoActionName(), swTr("INSERT_OBJECT"));
    }

    void noRecordsChangeNothing()
    {
        CanvasFixture f(1, QSizeF(300, 300));
        CFTTextExt* a = holder(f, "#SN", "\n");
        Source source;
        // Called outside any explicit undo group: with no records the call must register nothing,
        // so the history stays empty and the holder keeps its empty text.
        f.canvas->rearrangeDataHolders(&source);
        QCOMPARE(textOf(a), QString());
        QVERIFY(!f.document->undoManager()->canUndo());
    }
};

SW_TEST(TestDocViewDataHolders)
#include "tst_docviewdataholders.moc"
