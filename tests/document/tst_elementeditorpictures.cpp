// Pictures into components and the data holders through the editor, with no
// widget: each edit, with the switches it turns on first, undone and redone in
// one step.
#include "EditorTesting.h"
#include "TestSupport.h"

#include "foundation/CDDPicture.h"
#include "foundation/CDDString.h"
#include "foundation/CDDText.h"
#include "foundation/TempCopies.h"
#include "import/ImportDataSource.h"
#include "kernel/components/CFTACircleText.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/components/CFTTable.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/picture/Image.h"
#include "platform/text/AttributedString.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <map>

using editortest::EditorFixture;

namespace {

using ImagePtr = std::shared_ptr<sw::Image>;

// The pixels and the QImage are made afresh on each call, so a test can tell the picture it put in
// from the one that was there, even where size and colour agree.
ImagePtr bitmap(int width, int height, QColor colour = Qt::blue)
{
    QImage pixels(width, height, QImage::Format_ARGB32);
    // A QImage made from a size starts with undefined pixels, so the fill has to come before the
    // bitmap is used.
    pixels.fill(colour);
    return sw::Image::fromBitmap(pixels);
}

// The frame comes from the rectangle, independently of the bitmap's size. The component is created
// with a plain new and handed to the element; the returned pointer is for the test to look at, not
// to delete.
CFTPicture* addPicture(EditorFixture& f, const QRectF& rect, const ImagePtr& image)
{
    auto* picture = new CFTPicture(CDDPicture(image));
    picture->SetOrigin(rect.x(), rect.y());
    picture->SetSize(rect.width(), rect.height());
    f.element->AddObject(picture, 0, false);
    return picture;
}

// Stands for a picture by its address, so two states agree when they hold the same image object,
// not merely equal pixels. A null picture gives "none". The text keeps no reference to the image.
QString id(const ImagePtr& image)
{
    return image ? QString::number(quintptr(image.get()), 16) : QStringLiteral("none");
}

QString boundOf(const CFTComponent* c)
{
    const QRectF r = c->GetNSBoundRect();
    return QString("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What a picture edit may change, as one comparable text.
QString pictureState(CFTComponent* c)
{
    // Components of other kinds come through here too, such as the shape of the fill case; for
    // them the cast gives null and the crop stays empty, as it does for an uncropped picture.
    auto* picture = dynamic_cast<CFTPicture*>(c);
    QString crop;
    if (picture && picture->hasSrcRect())
        crop = QString("%1 %2 %3 %4")
                   .arg(picture->getSrcRectX())
                   .arg(picture->getSrcRectY())
                   .arg(picture->getSrcRectWidth())
                   .arg(picture->getSrcRectHeight());
    const CDDPicture* mask = c->getMask();
    // The first call fills %1 to %4 together, then each chained call fills the lowest number left,
    // so the chain has to keep the order masked, mask, filled, fill.
    return QString("image %1 ref '%2' bound %3 crop '%4' masked %5 mask %6 filled %7 fill %8")
        .arg(id(c->GetObjectData().value<ImagePtr>()), c->getDataRef().string(), boundOf(c), crop)
        .arg(c->IsMasked())
        .arg(id(mask ? mask->getData() : nullptr))
        .arg(c->IsFilled())
        .arg(id(c->GetFillingPicture()));
}

// One row of the round trip: make builds the component in a fresh fixture, edit changes it through
// the editor, and read turns what may have changed into text. A row names its own read when the
// change lies outside what pictureState covers.
struct PictureCase
{
    std::function<CFTComponent*(EditorFixture&)> make;
    std::function<void(ElementEditor&, CFTComponent&)> edit;
    std::function<QString(CFTComponent*)> read = pictureState;
};

// Fits the table that pictureCases builds, at x = 50 and 200 wide: the points at 60 and 160 lie on
// either side of its middle, x = 150. Both must hit a cell, since the result is used without a
// null check, and the component must be a table.
QString cellsOf(CFTComponent* c)
{
    auto* table = static_cast<CFTTable*>(c);
    return id(table->cellAtPoint(60, 100)->picture().getData()) + " " +
           id(table->cellAtPoint(160, 100)->picture().getData());
}

// Built once, on first use, and shared by the data function and the test. The lambdas capture
// nothing, so no state passes from one row to the next through them. The key doubles as the row's
// name, so names must be unique.
const std::map<QString, PictureCase>& pictureCases()
{
    static const std::map<QString, PictureCase> cases = {
        {"mask of an unmasked picture",
         {[](EditorFixture& f) { return addPicture(f, QRectF(10, 10, 40, 20), bitmap(40, 20)); },
          [](ElementEditor& e, CFTComponent& c) { e.setMask(c, bitmap(8, 8, Qt::white)); }}},
        {"picture fill of an unfilled shape",
         {[](EditorFixture& f) {
              CFTComponent* shape = f.addShape(QRectF(10, 10, 40, 30));
              // Starting unfilled brings the filled switch into the round trip: the state text
              // carries it beside the fill picture, so undo has to restore both.
              shape->SetFilled(false);
              return shape;
          },
          [](ElementEditor& e, CFTComponent& c) { e.setFillImage(c, bitmap(8, 8)); }}},
        {"new picture of a cropped one",
         {[](EditorFixture& f) {
              CFTPicture* picture = addPicture(f, QRectF(10, 10, 40, 20), bitmap(40, 20));
              // Gives the old picture a crop of 2 2 10 10, which the state text records, so undo
              // has to bring back the crop together with the picture.
              picture->setSrcRect(2, 2, 10, 10);
              return picture;
          },
          [](ElementEditor& e, CFTComponent& c) { e.replaceImage(c, bitmap(10, 30, Qt::red)); }}},
        {"new picture in the old frame",
         {[](EditorFixture& f) { return addPicture(f, QRectF(10, 10, 40, 20), bitmap(40, 20)); },
          [](ElementEditor& e, CFTComponent& c) { e.replaceImageSavingBound(c, bitmap(10, 30, Qt::red)); }}},
        {"picture into a table's cell",
         {[](EditorFixture& f) {
              auto* table = new CFTTable(50, 50, 200, 100, 2, 1, f.element->getDefaultBox());
              f.element->AddObject(table, 0, false);
              return table;
          },
          [](ElementEditor& e, CFTComponent& c) {
              // A failed QVERIFY returns from the lambda, not from the test that called it. The
              // point's x of 200 is right of the table's middle at 150, on the same side as the
              // second point cellsOf reads.
              QVERIFY(e.setTableCellImage(static_cast<CFTTable&>(c), bitmap(30, 20), QPointF(200, 100)));
          },
          cellsOf}},
    };
    return cases;
}

// A data source kept in memory: the tests fill the two lists directly, and the getters hand them
// out as they stand. A list left alone is empty, which is how a test offers artworks without
// records.
class Source : public ImportDataSource
{
public:
    QVariantList getData() const override { return records; }
    QVariantList getArtWorks() const override { return artworks; }
    QVariantList records;
    QVariantList artworks;
};

// A linked text holding the records' names.
CFTTextExt* addHolder(EditorFixture& f, const QString& delimiter)
{
    auto* text = new CFTTextExt;
    text->InitWithOneTextBlockHavingOrigin({.x = 10, .y = 10, .width = 200, .height = 100});
    text->SetFormatString(CDDString(QStringLiteral("#SN")));
    text->SetDelimeterString(CDDString(delimiter));
    f.element->AddObject(text, 0, false);
    return text;
}

// What a text holder shows and carries, as one comparable text.
QString holderState(CFTComponent* c)
{
    // "unset" keeps a circle text with no format or delimiter apart from one whose value is an
    // empty string. Components that are neither linked nor circle texts keep it for both.
    QString format = QStringLiteral("unset"), delimiter = QStringLiteral("unset");
    bool columns = false;
    if (auto* linked = dynamic_cast<CFTTextExt*>(c)) {
        format = linked->GetFormatString().string();
        delimiter = linked->GetDelimiterString().string();
        columns = linked->needAutoAdjustTabstops();
    } else if (auto* circle = dynamic_cast<CFTACircleText*>(c)) {
        if (const std::optional<CDDString> set = circle->GetFormatString())
            format = set->string();
        if (const std::optional<CDDString> set = circle->GetDelimiterString())
            delimiter = set->string();
    }
    // The text data comes first and the plain text is the fallback; if both are null, the state
    // shows an empty string.
    const CDDText* text = c->GetTextData() ? c->GetTextData() : c->GetText();
    return QString("'%1' format '%2' delimiter '%3' columns %4")
        .arg(text ? text->getString().string() : QString(), format, delimiter)
        .arg(columns);
}

} // namespace

// The tests read a component's state as text before and after an edit, then compare those texts
// again after undo and redo. Each builds its own fixture, so no undo steps carry over from another
// test.
class TestElementEditorPictures : public QObject
{
    Q_OBJECT
private slots:
    void pictureEditsRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        // Rows carry the name alone and the test looks the functions up by it, which spares
        // passing std::function values through QTest's columns.
        for (const auto& [name, row] : pictureCases())
            QTest::newRow(qPrintable(name)) << name;
    }

    void pictureEditsRoundTrip()
    {
        QFETCH(QString, name);
        const PictureCase& row = pictureCases().at(name);
        EditorFixture f(QSizeF(300, 300));
        CFTComponent* c = row.make(f);
        sw::UndoManager* undo = f.undo();
        // Building the component must leave no undo step behind, or the canUndo check after the
        // single undo would fail.
        const QString before = row.read(c);
        row.edit(*f.editor, *c);
        // Set after the edit, so that it names the step the edit registered; the name is looked
        // for again on the redo side.
        undo->setActionName(QStringLiteral("STEP"));
        const QString after = row.read(c);
        // Without this an edit that did nothing would pass all the comparisons that follow.
        QVERIFY2(after != before, qPrintable(after));
        // Both counters are read before the undo, so notifications sent by undo or redo can't
        // stand in for those of the edit.
        QVERIFY(f.seen.invalidations > 0);
        QVERIFY(f.seen.selections > 0);
        undo->undo();
        QCOMPARE(row.read(c), before);
        // One undo has to use up the whole edit. Had a switch and the picture been registered as
        // separate steps, one would still be left here.
        QVERIFY(!undo->canUndo());
        QCOMPARE(undo->redoActionName(), QStringLiteral("STEP"));
        undo->redo();
        QCOMPARE(row.read(c), after);
        // The second undo shows that the redo registered its own way back.
        undo->undo();
        QCOMPARE(row.read(c), before);
    }

    // A picture named after a file refers to a copy of it: the package can be
    // written after the file has moved. The copy is made when the picture arrives.
    void fileReferenceIsACopy()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.png");
        QImage pixels(6, 4, QImage::Format_RGB32);
        pixels.fill(Qt::green);
        QVERIFY(pixels.save(path));
        EditorFixture f;
        CFTPicture* picture = addPicture(f, QRectF(10, 10, 40, 20), bitmap(40, 20));
        ImagePtr image = sw::Image::referringToFile(path);
        image->setName(QStringLiteral("PREFIX_FILE") + path);
        f.editor->replaceImage(*picture, image);
        const QString reference = picture->getDataRef().string();
        QVERIFY(!reference.isEmpty());
        // The reference must be a bare name rather than a path; TempCopies turns it back into one
        // below.
        QVERIFY2(!reference.contains('/'), qPrintable(reference));
        // The original goes before the copy is looked up, so the 6 x 4 image read at the end can't
        // come from it. A file that failed to load would give a null QImage, sized 0 x 0.
        QVERIFY(QFile::remove(path));
        const QString copy = sw::TempCopies::find(reference);
        QVERIFY2(QFileInfo::exists(copy), qPrintable(copy));
        QCOMPARE(QImage(copy).size(), QSize(6, 4));
    }

    // A text takes neither kind of replacement, and the point (5, 5) lies outside the table, which
    // starts at (50, 50). The refused calls must also leave no empty step on the undo stack.
    void noPictureForWhatTakesNone()
    {
        EditorFixture f(QSizeF(300, 300));
        CFTComponent* text = f.addText(QRectF(10, 10, 60, 20));
        auto* table = new CFTTable(50, 50, 200, 100, 2, 1, f.element->getDefaultBox());
        f.element->AddObject(table, 0, false);
        f.editor->replaceImage(*text, bitmap(5, 5));
        f.editor->replaceImageSavingBound(*text, bitmap(5, 5));
        QVERIFY(!f.editor->setTableCellImage(*table, bitmap(5, 5), QPointF(5, 5)));
        QVERIFY(!f.undo()->canUndo());
    }

    // A refill is one step: undo gives back every text and picture, redo all of them again.
    void refillRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("p.png");
        QImage pixels(8, 8, QImage::Format_RGB32);
        pixels.fill(Qt::red);
        QVERIFY(pixels.save(path));
        EditorFixture f(QSizeF(300, 300));
        CFTTextExt* text = addHolder(f, QStringLiteral(","));
        // Turned on so that the refill has something to turn off: the state goes from columns 1 to
        // columns 0, and undo must bring back the 1.
        text->setNeedAutoAdjustTabstops(true);
        CFTPicture* picture = addPicture(f, QRectF(10, 150, 20, 20), bitmap(20, 20));
        picture->setReplaceable(true);
        Source source;
        source.records = {QVariantMap{{"Name", "One"}}, QVariantMap{{"Name", "Two"}}};
        source.artworks = {QVariantMap{{"Image Path", path}}};
        // The picture, its reference, crop and frame: the 8 x 8 artwork is cropped to the frame.
        const auto shown = [picture] {
            // The lambda holds the pointer, not a snapshot, so each call reads the picture as it
            // is at that moment.
            QString crop = QStringLiteral("none");
            if (picture->hasSrcRect())
                crop = QStringLiteral("%1,%2 %3x%4")
                           .arg(picture->getSrcRectX())
                           .arg(picture->getSrcRectY())
                           .arg(picture->getSrcRectWidth())
                           .arg(picture->getSrcRectHeight());
            const QRectF frame = picture->GetNSBoundRect();
            return QStringLiteral("%1 %2 crop %3 frame %4,%5 %6x%7")
                .arg(id(picture->GetObjectData().value<ImagePtr>()), picture->getDataRef().string(), crop)
                .arg(frame.x())
                .arg(frame.y())
                .arg(frame.width())
                .arg(frame.height());
        };
        const QString textBefore = holderState(text), pictureBefore = shown();
        f.editor->rearrangeDataHolders(&source);
        const QString textAfter = holderState(text), pictureAfter = shown();
        // The two records' names are joined by the holder's delimiter, "One" and "Two" with ","
        // giving "One,Two"; the format and delimiter themselves stay.
        QCOMPARE(textAfter, QString("'One,Two' format '#SN' delimiter ',' columns 0"));
        // Here the reference is the artwork's full path, unlike the bare name that replaceImage
        // leaves in fileReferenceIsACopy.
        QCOMPARE(picture->getDataRef().string(), path);
        QCOMPARE(picture->GetNSBoundRect(), QRectF(10, 150, 20, 20));
        sw::UndoManager* undo = f.undo();
        // The editor names this step itself, and the one name covers the text and the picture,
        // which the single undo below takes back together.
        QCOMPARE(undo->undoActionName(), swTr("CHANGE_TEXT"));
        undo->undo();
        QCOMPARE(holderState(text), textBefore);
        QCOMPARE(shown(), pictureBefore);
        QVERIFY(!undo->canUndo());
        undo->redo();
        QCOMPARE(holderState(text), textAfter);
        QCOMPARE(shown(), pictureAfter);
        undo->undo();
        QCOMPARE(holderState(text), textBefore);
        QCOMPARE(shown(), pictureBefore);
    }

    void refillWithoutRecordsChangesNothing_data()
    {
        QTest::addColumn<bool>("withSource");
        QTest::newRow("no source") << false;
        QTest::newRow("no records") << true;
    }
    void refillWithoutRecordsChangesNothing()
    {
        QFETCH(bool, withSource);
        EditorFixture f(QSizeF(300, 300));
        CFTTextExt* text = addHolder(f, QStringLiteral("\n"));
        const QString before = holderState(text);
        Source source;
        // An artwork is on offer, so in the "no records" row it is the missing records, not a
        // wholly empty source, that keep the refill from changing anything.
        source.artworks = {QVariantMap{{"image", QVariant::fromValue(bitmap(4, 4))}}};
        f.editor->rearrangeDataHolders(withSource ? &source : nullptr);
        QCOMPARE(holderState(text), before);
        QVERIFY(!f.undo()->canUndo());
        // Exactly one display is expected even though nothing changed, with or without a source.
        QCOMPARE(f.seen.displays, 1);
    }

    // A plain linked or circle text given records becomes a holder; undo makes it plain again.
    void plainTextBecomesAHolder_data()
    {
        QTest::addColumn<bool>("circle");
        QTest::newRow("linked text") << false;
        QTest::newRow("circle text") << true;
    }
    void plainTextBecomesAHolder()
    {
        QFETCH(bool, circle);
        EditorFixture f(QSizeF(300, 300));
        // The two calls return different pointer types, so one arm is cast to the base class to
        // give the conditional a common type.
        CFTComponent* c = circle
                              ? static_cast<CFTComponent*>(f.view->CreateCircleTextWithBounds(10, 10, 80, 80))
                              : f.view->CreateTextExtBoxWithBounds(10, 10, 100, 60);
        c->SetString(CDDString(QStringLiteral("Plain")));
        const QString before = holderState(c);
        f.editor->fillTextHolder(*c, sw::AttributedString(QStringLiteral("A\tB")), QStringLiteral("#SN"),
                                 QStringLiteral("\n"));
        const QString after = holderState(c);
        // The prefix stops short of the columns value, so this check leaves it open; the
        // comparisons after undo and redo still cover it.
        QVERIFY2(after.startsWith("'A\tB' format '#SN' delimiter '\n'"), qPrintable(after));
        sw::UndoManager* undo = f.undo();
        undo->undo();
        QCOMPARE(holderState(c), before);
        undo->redo();
        QCOMPARE(holderState(c), after);
    }
};

SW_TEST(TestElementEditorPictures)
#include "tst_elementeditorpictures.moc"
