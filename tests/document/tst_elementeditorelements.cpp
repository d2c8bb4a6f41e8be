// The editor's design-element edits, with no widget: removal and insertion
// back in place, the element shown, the notifications, re-formatting and its
// undo, and what the view is told to fit again.
#include "EditorTesting.h"
#include "PageTesting.h"
#include "TestSupport.h"

#include "kernel/catalogues/CCDDesignElementFormat.h"
#include "kernel/catalogues/CCDPaperFormat.h"
#include "platform/Strings.h"

using editortest::EditorFixture;

class TestElementEditorElements : public QObject
{
    Q_OBJECT
private slots:
    // Removed from the middle, the end or the start: undo puts it back where it stood.
    void removalUndoBackInPlace_data()
    {
        // The index expected to be current once the element is gone: the one before it, so 2 gives
        // 1 and 4 gives 3. Index 0 has none before it and stays 0, which is then the former second
        // element.
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("currentAfter");
        QTest::newRow("middle") << 2 << 1;
        QTest::newRow("last") << 4 << 3;
        QTest::newRow("first") << 0 << 0;
    }

    void removalUndoBackInPlace()
    {
        QFETCH(int, removed);
        QFETCH(int, currentAfter);
        EditorFixture f(QSizeF(300, 300));
        // The fixture's own element counts among the five. The pointers are kept so that undo can
        // be checked for identity, not just for number.
        const std::vector<CFTCDDocument*> list = pagetest::addElements(*f.document, f.element, 5);
        // The element to be removed is made the current one first, before the notes start
        // listening, so this change is not among the counted notifications.
        f.document->setDesignElementIndex(unsigned(removed));
        pagetest::PageNotes notes(f.document.get());
        sw::UndoManager* undo = f.undo();
        // With grouping by event off, the explicit begin and end close the step at once, and undo
        // can run straight away without a turn of the event loop.
        undo->setGroupsByEvent(false);
        undo->beginUndoGrouping();
        f.editor->removeDesignElement(list[size_t(removed)]);
        undo->endUndoGrouping();
        QCOMPARE(int(f.document->designElementsCount()), 4);
        QCOMPARE(int(f.document->currentDesignElementIndex()), currentAfter);
        QCOMPARE(notes.pageCount, 1);
        // The exact number of these calls is left open; the test asks for at least one.
        QVERIFY(f.seen.elementChanges > 0);
        QVERIFY(f.seen.endedEdits > 0);
        QCOMPARE(undo->undoActionName(), swTr("DELETE_DESIGN_ELEMENT"));
        undo->undo();
        QCOMPARE(int(f.document->designElementsCount()), 5);
        // The same object must come back at its old index, so the removal has to keep the element
        // alive for as long as undo can reach it.
        QCOMPARE(f.document->designByIndex(unsigned(removed)), list[size_t(removed)]);
        QCOMPARE(int(f.document->currentDesignElementIndex()), removed);
        QCOMPARE(notes.pageCount, 2);
        undo->redo();
        QCOMPARE(int(f.document->designElementsCount()), 4);
    }

    // An element the document does not hold: nothing happens, no step.
    void removalOfAStrangerChangesNothing()
    {
        // The fixture's document holds one element, and the stranger lives on the stack outside
        // it. Removing it must neither touch the count nor take ownership.
        EditorFixture f;
        CFTCDDocument stranger;
        pagetest::PageNotes notes(f.document.get());
        f.editor->removeDesignElement(&stranger);
        QCOMPARE(int(f.document->designElementsCount()), 1);
        QCOMPARE(notes.pageCount, 0);
        QVERIFY(!f.undo()->canUndo());
    }

    // Choosing an element is a step only once the document has any.
    void choosingUndo_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("fresh document") << false;
        QTest::newRow("after an edit") << true;
    }

    void choosingUndo()
    {
        QFETCH(bool, edited);
        EditorFixture f(QSizeF(300, 300));
        pagetest::addElements(*f.document, f.element, 3);
        sw::UndoManager* undo = f.undo();
        undo->setGroupsByEvent(false);
        if (edited) {
            undo->beginUndoGrouping();
            // An action that does nothing is enough to give the document a step, which is the
            // condition the row is about.
            undo->registerUndo(&f, [] {});
            undo->endUndoGrouping();
        }
        pagetest::PageNotes notes(f.document.get());
        // The group is opened in both rows. In the fresh document nothing is registered inside it,
        // and an empty group must not leave something to undo.
        undo->beginUndoGrouping();
        f.editor->selectDesignElement(2);
        undo->endUndoGrouping();
        QCOMPARE(f.document->currentDesignElementIndex(), 2u);
        QCOMPARE(notes.activePage, 1);
        // After an edit this would be true even if choosing registered nothing. The undo further
        // down settles it: were the empty action on top, the index would stay 2 instead of
        // returning to 0.
        QCOMPARE(undo->canUndo(), edited);
        if (!edited)
            return;
        undo->undo();
        QCOMPARE(f.document->currentDesignElementIndex(), 0u);
        QCOMPARE(notes.activePage, 2);
    }

    // Added at the end and shown; undo takes it away again.
    void addingWithAFormat()
    {
        EditorFixture f;
        // The 3 asked for here is the document type the new element must report below. The result
        // is checked before use because the lookup returns a pointer that may be null.
        const std::unique_ptr<CCDDesignElementFormat> format =
            CCDDesignElementFormat::designElementFormat(3, QString());
        QVERIFY(format);
        pagetest::PageNotes notes(f.document.get());
        sw::UndoManager* undo = f.undo();
        undo->setGroupsByEvent(false);
        undo->beginUndoGrouping();
        QVERIFY(f.editor->addDesignElementWithFormat(format.get(), nullptr));
        undo->endUndoGrouping();
        QCOMPARE(int(f.document->designElementsCount()), 2);
        // The new element has index 1 and is current, so adding also switches to it.
        QCOMPARE(f.document->currentDesignElementIndex(), 1u);
        QCOMPARE(int(f.document->designByIndex(1)->getDocumentType()), 3);
        QCOMPARE(notes.pageCount, 1);
        undo->undo();
        QCOMPARE(int(f.document->designElementsCount()), 1);
    }

    // Undo of a re-format gives the element its own old geometry, even one no
    // catalogue format has and with a paper nobody knows.
    void reformatUndoRestoresOwnGeometry()
    {
        // An unusual size, so that undo cannot arrive at it by looking up a format; it has to have
        // kept the element's own numbers.
        EditorFixture f(QSizeF(203, 151));
        CFTCDDocument::Format edited = f.element->format();
        // The paper name is part of the same format value and must survive the round trip as well,
        // although it matches no paper.
        edited.paperFormatName = CDDString(QStringLiteral("no such paper"));
        f.element->setFormat(edited);
        const std::unique_ptr<CCDDesignElementFormat> format =
            CCDDesignElementFormat::designElementFormat(3, QString());
        QVERIFY(format);
        pagetest::PageNotes notes(f.document.get());
        sw::UndoManager* undo = f.undo();
        undo->setGroupsByEvent(false);
        undo->beginUndoGrouping();
        // The paper id is unknown too. That must not stop the change: the type still becomes 3.
        f.editor->changeDesignElementFormat(format.get(), QStringLiteral("unknown-paper-id"));
        undo->endUndoGrouping();
        QCOMPARE(int(f.element->getDocumentType()), 3);
        QCOMPARE(notes.pageCount, 1);
        // Remembered instead of compared with a fixed number: undo has to raise it further, which
        // shows that the view is told to fit again on the way back too.
        const int fits = f.seen.elementChanges;
        QVERIFY(fits > 0);
        undo->undo();
        QCOMPARE(int(f.element->getDocumentType()), int(kDocumentDVDCover));
        QCOMPARE(QSizeF(f.element->getDocumentSizeX(), f.element->getDocumentSizeY()), QSizeF(203, 151));
        QCOMPARE(f.element->format().paperFormatName.string(), QStringLiteral("no such paper"));
        QCOMPARE(notes.pageCount, 2);
        QVERIFY(f.seen.elementChanges > fits);
        undo->redo();
        QCOMPARE(int(f.element->getDocumentType()), 3);
    }
};

SW_TEST(TestElementEditorElements)
#include "tst_elementeditorelements.moc"
