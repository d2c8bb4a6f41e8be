// Design-element selectors through the canvas (the editor's own rows are in
// the document tests): removal with and without asking, the element made
// current afterwards, undo back in place, the notifications, page changes.
#include "../document/PageTesting.h"
#include "CanvasFixture.h"
#include "TestSupport.h"

#include "platform/NotificationCenter.h"
#include "platform/Strings.h"
#include "platform/UndoManager.h"
#include "platform/ui/DialogRunner.h"

namespace {

// Answers alerts with a fixed code and keeps what was asked.
class AlertAnswer : public sw::DialogRunner::Handler
{
public:
    // The handler is installed for the lifetime of this object: construction registers it and
    // destruction sets the handler back to none. Keep the object alive for as long as the code
    // under test may ask something.
    explicit AlertAnswer(int code) : m_code(code) { sw::DialogRunner::setHandler(this); }
    ~AlertAnswer() override { sw::DialogRunner::setHandler(nullptr); }
    int runDialog(QDialog*, const QString&) override { return 0; }
    int runAlert(const sw::AlertRequest& request) override
    {
        // Names are appended, so a second alert would show as a second entry; buttons keeps only
        // those of the latest request.
        asked.append(request.name);
        buttons = request.buttons;
        return m_code;
    }
    sw::FilePanelResult runOpenPanel(const sw::FilePanelRequest&) override { return {}; }
    sw::FilePanelResult runSavePanel(const sw::FilePanelRequest&) override { return {}; }
    QStringList asked;
    sw::AlertButtons buttons;

private:
    int m_code;
};

} // namespace

class TestDocViewDesignElements : public QObject
{
    Q_OBJECT
private slots:
    void deleteCurrent_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("countAfter");
        QTest::addColumn<int>("currentAfter");
        const int yes = sw::DialogRunner::AlertFirstButtonReturn;
        const int no = sw::DialogRunner::AlertSecondButtonReturn;
        // The answer in each row that expects no question is the one that would spoil the result
        // if asked: Yes would delete the only element, No would keep an empty one.
        QTest::newRow("one element") << 1 << 0 << false << yes << false << 1 << 0;
        // With index 2 of 5 gone the element before it becomes current, 2 - 1 = 1. In the next row
        // nothing lies before index 0, so the index stays 0 and names the former second element.
        QTest::newRow("empty third of five") << 5 << 2 << false << no << false << 4 << 1;
        QTest::newRow("empty first") << 3 << 0 << false << no << false << 2 << 0;
        QTest::newRow("filled, yes") << 5 << 2 << true << yes << true << 4 << 1;
        QTest::newRow("filled, no") << 5 << 2 << true << no << true << 5 << 2;
    }
    void deleteCurrent()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(bool, filled);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(int, countAfter);
        QFETCH(int, currentAfter);
        CanvasFixture f(1, QSizeF(300, 300));
        // The list is in document order and counts the fixture's own element, so list[i] is the
        // element at index i and count is the total.
        const std::vector<CFTCDDocument*> list = pagetest::addElements(*f.document, f.element, count);
        f.document->setDesignElementIndex(unsigned(current));
        // One object on the page is enough to bring up the question; a page without objects goes
        // unasked.
        if (filled)
            list[size_t(current)]->AddObject(new CFTFilledBasicShape(1, 1, 5, 5, list[0]->getDefaultBox()), 0,
                                             false);
        AlertAnswer alerts(answer);
        // Created only after the pages and the shape are in place, so the count starts with the
        // deletion.
        pagetest::PageNotes counter(f.document.get());
        sw::UndoManager* undo = f.document->undoManager();
        // With grouping by event off, the group is opened and closed by hand, and the single undo
        // below takes back exactly this deletion without an event loop having to run.
        undo->setGroupsByEvent(false);
        undo->beginUndoGrouping();
        f.canvas->deleteDesignElement(nullptr);
        undo->endUndoGrouping();

        QCOMPARE(alerts.asked, asked ? QStringList{"DoYouWant"} : QStringList());
        // Escape answers No: the page stays.
        QCOMPARE(alerts.buttons, asked ? sw::AlertButton::yesNo() : sw::AlertButtons());
        QCOMPARE(int(f.document->designElementsCount()), countAfter);
        QCOMPARE(int(f.document->currentDesignElementIndex()), currentAfter);
        const bool removed = countAfter < count;
        // One removal gives one page notification and its undo a second, hence the 2 at the end; a
        // refused deletion gives none.
        QCOMPARE(counter.pageCount, removed ? 1 : 0);
        if (!removed)
            return;
        QCOMPARE(undo->undoActionName(), swTr("DELETE_DESIGN_ELEMENT"));
        undo->undo();
        QCOMPARE(int(f.document->designElementsCount()), count);
        // The pointers are compared, so undo has to bring back the removed element itself at its
        // old index, not an equal copy.
        QCOMPARE(f.document->designByIndex(unsigned(current)), list[size_t(current)]);
        QCOMPARE(int(f.document->currentDesignElementIndex()), current);
        QCOMPARE(counter.pageCount, 2);
    }

    void pageChangeUndo_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("fresh document") << false;
        QTest::newRow("after an edit") << true;
    }
    // Turning a page does not by itself make a fresh document undoable; once there is an edit to
    // undo, the page change becomes a step of its own.
    void pageChangeUndo()
    {
        QFETCH(bool, edited);
        CanvasFixture f(1, QSizeF(300, 300));
        pagetest::addElements(*f.document, f.element, 3);
        sw::UndoManager* undo = f.document->undoManager();
        undo->setGroupsByEvent(false);
        if (edited) {
            undo->beginUndoGrouping();
            // An action that does nothing is enough: what counts is that the undo stack is no
            // longer empty when the page changes.
            undo->registerUndo(f.canvas, [] {});
            undo->endUndoGrouping();
        }
        pagetest::PageNotes counter(f.document.get());
        // The canvas reads the wanted page from the sender's dynamic properties, so a plain
        // QObject can act as the selector.
        QObject strip;
        strip.setProperty("tag", -1);
        strip.setProperty("selectedPage", 2);
        undo->beginUndoGrouping();
        f.canvas->changeDesignElement(&strip);
        undo->endUndoGrouping();
        QCOMPARE(f.document->currentDesignElementIndex(), 2u);
        QCOMPARE(counter.activePage, 1);
        QCOMPARE(undo->canUndo(), edited);
        if (!edited)
            return;
        QCOMPARE(undo->undoActionName(), swTr("CHANGE_DESIGN_ELEMENT"));
        undo->undo();
        // The one undo takes back the page change alone, from index 2 to 0, and leaves the earlier
        // edit's group on the stack.
        QCOMPARE(f.document->currentDesignElementIndex(), 0u);
    }
};

SW_TEST(TestDocViewDesignElements)
#include "tst_docviewdesignelements.moc"
