// The editor's disc settings, with no widget: each is set, undone and redone on
// the element's own value (also where the document answers 0 for it), a margin
// change turns the margins on, and the views are told to draw again.
#include "EditorTesting.h"
#include "TestSupport.h"

#include "kernel/document/CFTCDDocumentController.h"

#include <QSignalSpy>

using editortest::EditorFixture;

namespace {

// The test table carries these as int, because its "setting" column is int. Both switches below
// let the default branch stand for kWrap, so a new value needs its own case in each of them or it
// would be treated as wrap.
enum Setting { kSmallHole, kOuterMargin, kInnerMargin, kWrap };

// The table has one double column for every kind of setting: the two on/off settings read 0 as off
// and anything else as on, while margins pass through unchanged.
void applySetting(ElementEditor& editor, int setting, double value)
{
    switch (setting) {
    case kSmallHole:
        return editor.setSmallHoleSize(value != 0);
    case kOuterMargin:
        return editor.changeDiameterMargine(ElementEditor::DiscMargin::kOuter, value);
    case kInnerMargin:
        return editor.changeDiameterMargine(ElementEditor::DiscMargin::kInner, value);
    default:
        return editor.setTextWrap(value != 0);
    }
}

// Reads the element's public fields directly and widens them to double, so that one comparison
// against the table serves flags and margins alike.
double storedSetting(const CFTCDDocument& element, int setting)
{
    switch (setting) {
    case kSmallHole:
        return element.smallDiameter;
    case kOuterMargin:
        return element.outerMargin;
    case kInnerMargin:
        return element.innerMargin;
    default:
        return element.wrap;
    }
}

} // namespace

class TestElementEditorDisc : public QObject
{
    Q_OBJECT
private slots:
    void setUndoRedo_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("after");
        // Before and after differ in every row, so an edit, undo or redo that did nothing would
        // fail the comparison.
        QTest::newRow("small hole on") << int(kSmallHole) << int(kDocumentDiscLabel) << 0.0 << 1.0;
        QTest::newRow("small hole off") << int(kSmallHole) << int(kDocumentDiscLabel) << 1.0 << 0.0;
        QTest::newRow("outer margin") << int(kOuterMargin) << int(kDocumentDiscLabel) << 7.0 << 3.0;
        QTest::newRow("outer margin, LightScribe")
            << int(kOuterMargin) << int(kDocumentLightScribeFull) << 7.0 << 3.0;
        QTest::newRow("inner margin") << int(kInnerMargin) << int(kDocumentDiscLabel) << 6.0 << 9.0;
        QTest::newRow("inner margin, LightScribe")
            << int(kInnerMargin) << int(kDocumentLightScribeFull) << 6.0 << 9.0;
        QTest::newRow("wrap off") << int(kWrap) << int(kDocumentDiscLabel) << 1.0 << 0.0;
        QTest::newRow("wrap on") << int(kWrap) << int(kDocumentDiscLabel) << 0.0 << 1.0;
    }

    void setUndoRedo()
    {
        QFETCH(int, setting);
        QFETCH(int, type);
        QFETCH(double, before);
        QFETCH(double, after);
        EditorFixture f(QSizeF(340, 340));
        f.element->setDocumentType(documentType(type));
        // Just the setting under test gets its starting value; the others start at zero or off.
        f.element->smallDiameter = setting == kSmallHole && before != 0;
        f.element->outerMargin = setting == kOuterMargin ? before : 0;
        f.element->innerMargin = setting == kInnerMargin ? before : 0;
        f.element->wrap = setting == kWrap && before != 0;
        CFTCDDocumentController& controller = *f.document->ftDocumentController();
        // Starts off, so that finding it on later can only come from the edit.
        controller.m_bShowMargins = false;
        // Created after the preparation, so the counts start at zero with the edit itself.
        QSignalSpy redraws(f.document.get(), &CCDDocument::updateDocView);
        sw::UndoManager* undo = f.undo();

        applySetting(*f.editor, setting, after);
        undo->setActionName(QStringLiteral("STEP"));
        QCOMPARE(storedSetting(*f.element, setting), after);
        // Hole and wrap edits must leave the margin display off; a margin edit turns it on.
        const bool margin = setting == kOuterMargin || setting == kInnerMargin;
        QCOMPARE(controller.m_bShowMargins, margin);
        QCOMPARE(redraws.count(), 1);
        QCOMPARE(f.seen.selections, 1);
        QCOMPARE(undo->undoActionName(), QStringLiteral("STEP"));

        undo->undo();
        QCOMPARE(storedSetting(*f.element, setting), before);
        // Undo gives back the margin's value but not the display flag: after 7 to 3 and back to 7,
        // the margins are still shown.
        QCOMPARE(controller.m_bShowMargins, margin);
        QCOMPARE(redraws.count(), 2);
        QCOMPARE(undo->redoActionName(), QStringLiteral("STEP"));
        // A second round shows that redo registers its own way back: an outer margin goes 7, 3, 7,
        // 3, 7.
        undo->redo();
        QCOMPARE(storedSetting(*f.element, setting), after);
        undo->undo();
        QCOMPARE(storedSetting(*f.element, setting), before);
    }

    // Without a document nothing is changed and no view is told.
    void unboundEditorChangesNothing()
    {
        editortest::Recorder seen;
        // The editor gets a recorder but is bound to no document, so each setter must return early
        // instead of reaching for an element.
        ElementEditor editor(seen);
        for (int setting : {kSmallHole, kOuterMargin, kInnerMargin, kWrap})
            applySetting(editor, setting, 1);
        QCOMPARE(seen.selections, 0);
    }
};

SW_TEST(TestElementEditorDisc)
#include "tst_elementeditordisc.moc"
