// Undo manager: steps of grouped closures, redo built while undoing, nesting,
// limits, names, the document's edited state and grouping by event.
#include "TestSupport.h"
#include "platform/UndoManager.h"

#include <QCoreApplication>
#include <QSignalSpy>

namespace {

// A property whose setter registers its own inverse, as the editing primitives do.
struct Property
{
    // Not owned: init() points it at the current manager before each test, and set() uses it
    // without a null check.
    sw::UndoManager* undo = nullptr;
    QString name;
    int value = 0;
    // Optional and not owned; with a null log set() still changes the value and simply records
    // nothing.
    QStringList* log = nullptr;

    // The registered closure calls set() again, so running it registers the opposite change in
    // turn. From 0, set(1) registers set(0); undoing runs set(0), which registers set(1) as the
    // redo.
    void set(int newValue)
    {
        // The old value is copied into the closure before the assignment; reading the member when
        // the closure runs would give the value to be undone.
        const int old = value;
        // The address serves both as the target that removeAllActionsWithTarget() matches and as
        // the object the closure writes to, so a Property must stay in place while its closures
        // can still run.
        undo->registerUndo(this, [this, old] { set(old); });
        value = newValue;
        if (log)
            *log << QStringLiteral("%1=%2").arg(name).arg(newValue);
    }
};

} // namespace

// The tests share one manager and two properties, which init() renews before each test function
// and each data row, so no step leaks from one into the next.
class TestUndoManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<sw::UndoManager> m_undo;
    // Both properties write to this one list, so it shows the order of changes across a and b.
    // Tests clear it just before an undo or redo to drop the entries of the forward change.
    QStringList m_log;
    Property m_a, m_b;

    // One step changing a then b, named.
    void step(int a, int b, const QString& name = {})
    {
        m_undo->beginUndoGrouping();
        m_a.set(a);
        m_b.set(b);
        // The name has to be set while the group is open: outside any group it would not reach
        // this step, as actionNames() checks.
        m_undo->setActionName(name);
        m_undo->endUndoGrouping();
    }

private slots:
    void init()
    {
        m_undo = std::make_unique<sw::UndoManager>();
        // With grouping by event off, a step ends where the test says and not when the event loop
        // runs. The tests that need event groups turn it on again.
        m_undo->setGroupsByEvent(false);
        m_log.clear();
        // Assigning the whole struct resets the value without going through set(), so nothing is
        // registered, and it replaces the pointer to the previous manager.
        m_a = {m_undo.get(), QStringLiteral("a"), 0, &m_log};
        m_b = {m_undo.get(), QStringLiteral("b"), 0, &m_log};
    }

    void undoRunsStepBackwardsAndBuildsRedo()
    {
        step(1, 2, QStringLiteral("SET_ANGLE"));
        QVERIFY(m_undo->canUndo());
        QVERIFY(!m_undo->canRedo());
        QCOMPARE(m_undo->undoActionName(), QStringLiteral("SET_ANGLE"));

        m_log.clear();
        m_undo->undo();
        // The step registered a's closure first and b's second; undo runs them last to first.
        QCOMPARE(m_log, (QStringList{"b=0", "a=0"}));
        QVERIFY(!m_undo->canUndo());
        QVERIFY(m_undo->canRedo());
        QCOMPARE(m_undo->redoActionName(), QStringLiteral("SET_ANGLE"));

        m_log.clear();
        m_undo->redo();
        // While undoing, the inverses were registered in the order b, a. Running those backwards
        // as well restores the original order a, b.
        QCOMPARE(m_log, (QStringList{"a=1", "b=2"}));
        QCOMPARE(m_undo->undoActionName(), QStringLiteral("SET_ANGLE"));
        QVERIFY(!m_undo->canRedo());

        // A second undo shows that the redo had in turn built a complete undo step.
        m_undo->undo();
        QCOMPARE(m_a.value, 0);
        QCOMPARE(m_b.value, 0);
    }

    void flagsDuringUndoAndRedo()
    {
        QList<std::pair<bool, bool>> seen;
        // Both closures refer to the local list, so they must run before this function returns.
        // The inner one is registered while undoing and therefore becomes the redo.
        m_undo->registerUndo(this, [this, &seen] {
            seen << std::pair{m_undo->isUndoing(), m_undo->isRedoing()};
            m_undo->registerUndo(this, [this, &seen] {
                seen << std::pair{m_undo->isUndoing(), m_undo->isRedoing()};
            });
        });
        m_undo->undo();
        m_undo->redo();
        QCOMPARE(seen, (QList<std::pair<bool, bool>>{{true, false}, {false, true}}));
        QVERIFY(!m_undo->isUndoing() && !m_undo->isRedoing());
    }

    void freshRegistrationClearsRedo()
    {
        step(1, 1);
        step(2, 2);
        m_undo->undo();
        QVERIFY(m_undo->canRedo());
        // Registered outside a group, this makes a step of its own. Its inverse is set(1), since
        // the undo above brought a from 2 back to 1, so the next two undos give 1 and then 0.
        m_a.set(5);
        QVERIFY(!m_undo->canRedo());
        m_undo->undo();
        QCOMPARE(m_a.value, 1);
        m_undo->undo();
        QCOMPARE(m_a.value, 0);
        QVERIFY(!m_undo->canUndo());
    }

    void nestedGroupsFormOneStep()
    {
        m_undo->beginUndoGrouping();
        m_a.set(1);
        m_undo->beginUndoGrouping();
        QCOMPARE(m_undo->groupingLevel(), 2);
        m_b.set(1);
        m_a.set(2);
        m_undo->endUndoGrouping();
        m_b.set(2);
        // The inner group is closed by now, so the name goes to the outer group and with it to the
        // whole step.
        m_undo->setActionName(QStringLiteral("MOVE_OBJECT"));
        m_undo->endUndoGrouping();
        QCOMPARE(m_undo->groupingLevel(), 0);

        m_log.clear();
        m_undo->undo();
        // The registered inverses were a=0, b=0, a=1, b=1, the inner group's two in the middle;
        // run backwards across both groups they give this list.
        QCOMPARE(m_log, (QStringList{"b=1", "a=1", "b=0", "a=0"}));
        QVERIFY(!m_undo->canUndo());
        QCOMPARE(m_undo->redoActionName(), QStringLiteral("MOVE_OBJECT"));
    }

    void undoWithExplicitGroupOpenDoesNothing()
    {
        step(1, 1);
        m_undo->beginUndoGrouping();
        m_a.set(2);
        // An explicitly opened group is not closed by undo(), unlike an event's group in
        // undoClosesTheEventGroupFirst(). The call changes nothing, and the open group can still
        // be finished and undone afterwards.
        m_undo->undo();
        QCOMPARE(m_a.value, 2);
        m_undo->endUndoGrouping();
        m_undo->undo();
        QCOMPARE(m_a.value, 1);
    }

    void levelsOfUndo_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("undoable");
        // Zero levels means no limit; otherwise the expected count is the smaller of levels and
        // steps.
        QTest::newRow("unlimited") << 0 << 5 << 5;
        QTest::newRow("under the limit") << 3 << 2 << 2;
        QTest::newRow("at the limit") << 3 << 3 << 3;
        QTest::newRow("over the limit") << 3 << 5 << 3;
        QTest::newRow("one level") << 1 << 4 << 1;
    }
    void levelsOfUndo()
    {
        QFETCH(int, levels);
        QFETCH(int, steps);
        QFETCH(int, undoable);
        m_undo->setLevelsOfUndo(levels);
        // Step i sets both values to i, so the value tells how many steps are in force. With 3
        // levels and 5 steps, three undos lead from 5 to 2, and three redos back to 5.
        for (int i = 1; i <= steps; ++i)
            step(i, i);
        int undone = 0;
        while (m_undo->canUndo()) {
            m_undo->undo();
            ++undone;
        }
        QCOMPARE(undone, undoable);
        // The newest steps are kept: undoing them leads back to the oldest kept state.
        QCOMPARE(m_a.value, steps - undoable);
        int redone = 0;
        while (m_undo->canRedo()) {
            m_undo->redo();
            ++redone;
        }
        QCOMPARE(redone, undoable);
        QCOMPARE(m_a.value, steps);
    }

    void loweringTheLimitDropsOldSteps()
    {
        for (int i = 1; i <= 4; ++i)
            step(i, i);
        // Lowering the limit trims at once: of steps 1 to 4 the last two stay, so two undos end at
        // 2 and not at 0.
        m_undo->setLevelsOfUndo(2);
        m_undo->undo();
        m_undo->undo();
        QVERIFY(!m_undo->canUndo());
        QCOMPARE(m_a.value, 2);
    }

    void actionNames()
    {
        // Naming with nothing registered names nothing (and no step appears).
        m_undo->setActionName(QStringLiteral("CHANGE_FONT"));
        // A group that is named but registers nothing leaves no step behind when it closes.
        m_undo->beginUndoGrouping();
        m_undo->setActionName(QStringLiteral("CHANGE_FONT"));
        m_undo->endUndoGrouping();
        QVERIFY(!m_undo->canUndo());
        QCOMPARE(m_undo->undoActionName(), QString());

        step(1, 1, QStringLiteral("SET_FLIP"));
        // A later name outside any group does not rename the step.
        m_undo->setActionName(QStringLiteral("CHANGE_FONT"));
        QCOMPARE(m_undo->undoActionName(), QStringLiteral("SET_FLIP"));
        step(2, 2); // unnamed
        // An unnamed step reports an empty name and does not borrow that of the step below it.
        QCOMPARE(m_undo->undoActionName(), QString());
        m_undo->undo();
        QCOMPARE(m_undo->undoActionName(), QStringLiteral("SET_FLIP"));
        m_undo->undo();
        QCOMPARE(m_undo->redoActionName(), QStringLiteral("SET_FLIP"));
    }

    void disablingIsNested()
    {
        m_undo->disableUndoRegistration();
        m_undo->disableUndoRegistration();
        m_a.set(1);
        m_undo->enableUndoRegistration();
        // Two disables need two enables; after the first one the count is still one, so the change
        // to 2 below goes unregistered too.
        QVERIFY(!m_undo->isUndoRegistrationEnabled());
        m_a.set(2);
        m_undo->enableUndoRegistration();
        QVERIFY(m_undo->isUndoRegistrationEnabled());
        QVERIFY(!m_undo->canUndo());
        // An unmatched enable is ignored, not counted ahead.
        QTest::ignoreMessage(QtWarningMsg,
                             "enableUndoRegistration without a matching disableUndoRegistration");
        // Had this extra enable been counted, the single disable after it would only cancel it and
        // registration would stay on.
        m_undo->enableUndoRegistration();
        m_undo->disableUndoRegistration();
        QVERIFY(!m_undo->isUndoRegistrationEnabled());
        m_undo->enableUndoRegistration();
        m_a.set(3);
        m_undo->undo();
        // The changes to 1 and 2 were made while disabled, so the one step holds the inverse of 3,
        // which is 2.
        QCOMPARE(m_a.value, 2);
    }

    void removeAllActionsWithTarget()
    {
        step(1, 1, QStringLiteral("BOTH"));
        m_undo->beginUndoGrouping();
        m_b.set(2);
        m_undo->endUndoGrouping();
        m_undo->removeAllActionsWithTarget(&m_b);
        // The b-only step disappeared; the mixed one keeps a's closure.
        QVERIFY(m_undo->canUndo());
        QCOMPARE(m_undo->undoActionName(), QStringLiteral("BOTH"));
        m_log.clear();
        m_undo->undo();
        QCOMPARE(m_log, (QStringList{"a=0"}));
        QVERIFY(!m_undo->canUndo());

        // The undo above left a redo step, so this also checks that both directions are emptied.
        m_undo->removeAllActions();
        QVERIFY(!m_undo->canUndo() && !m_undo->canRedo());
    }

    void documentEditedState_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("edited");
        // d: a step, u: undo, r: redo, s: saved (markClean), n: change without undo,
        // x: removeAllActions. One expected flag per letter.
        QTest::newRow("change then save") << 0 << "ds"
                                          << "10";
        QTest::newRow("undo to saved") << 0 << "dsdu"
                                       << "1010";
        QTest::newRow("undo past saved, redo") << 0 << "dsur"
                                               << "1010";
        QTest::newRow("back and forth") << 0 << "ddsuurr"
                                        << "1101110";
        // After the undo to before the save, a new step discards the redo that led to the saved
        // state. No undo can reach that state again, so the last flag stays 1.
        QTest::newRow("new change below saved") << 0 << "dsudu"
                                                << "10111";
        QTest::newRow("saved state cleared from redo") << 0 << "ddsuud"
                                                       << "110111";
        QTest::newRow("clean at start") << 0 << "du"
                                        << "10";
        QTest::newRow("removal keeps clean") << 0 << "dsx"
                                             << "100";
        QTest::newRow("removal keeps edited") << 0 << "dsdx"
                                              << "1011";
        QTest::newRow("removal keeps edited at start") << 0 << "dux"
                                                       << "100";
        QTest::newRow("change without undo") << 0 << "nsn"
                                             << "101";
        // A change noted without undo has no inverse, so undoing the step made after it still
        // leaves the document edited until the next save.
        QTest::newRow("undo does not clear a change without undo") << 0 << "sndu"
                                                                   << "0111";
        // With one level the second step pushes the saved one out, yet undoing the second leads
        // back to exactly the saved state.
        QTest::newRow("saved step dropped by the limit") << 1 << "dsdu"
                                                         << "1010";
        // Here the one kept step is the third; undoing it stops one step past the save, which
        // stays out of reach.
        QTest::newRow("limit, two steps past saved") << 1 << "dsddu"
                                                     << "10111";
    }
    void documentEditedState()
    {
        QFETCH(int, levels);
        QFETCH(QString, script);
        QFETCH(QString, edited);
        m_undo->setLevelsOfUndo(levels);
        QSignalSpy spy(m_undo.get(), &sw::UndoManager::documentEditedChanged);
        // The state last signalled; it starts as false because a new manager is clean.
        bool reported = false;
        int next = 0;
        for (int i = 0; i < script.size(); ++i) {
            switch (script[i].toLatin1()) {
            case 'd':
                ++next;
                step(next, next);
                break;
            case 'u':
                m_undo->undo();
                break;
            case 'r':
                m_undo->redo();
                break;
            case 's':
                m_undo->markClean();
                break;
            case 'n':
                m_undo->noteChangeWithoutUndo();
                break;
            case 'x':
                m_undo->removeAllActions();
                break;
            }
            const bool expected = edited[i] == QLatin1Char('1');
            QVERIFY2(m_undo->isDocumentEdited() == expected, qPrintable(QStringLiteral("after %1").arg(i)));
            // A changed state must have been signalled with its new value. One entry is taken, and
            // the check below wants the spy empty, so a change gives exactly one signal and an
            // unchanged state none.
            if (expected != reported) {
                QVERIFY(!spy.isEmpty());
                QCOMPARE(spy.takeLast().at(0).toBool(), expected);
                reported = expected;
            }
            QVERIFY(spy.isEmpty());
        }
    }

    void groupsCloseAtTheEndOfTheEvent()
    {
        m_undo->setGroupsByEvent(true);
        m_a.set(1);
        m_b.set(1);
        // The first registration opened a group by itself and the second joined it, so the level
        // is 1 without any begin call.
        QCOMPARE(m_undo->groupingLevel(), 1);
        QVERIFY(m_undo->canUndo());
        m_undo->setActionName(QStringLiteral("FIRST"));
        QCOMPARE(m_undo->undoActionName(), QStringLiteral("FIRST"));
        // The group closes from the event loop, which this macro keeps running until the level
        // drops or its timeout passes.
        QTRY_COMPARE(m_undo->groupingLevel(), 0);

        m_a.set(2);
        m_b.set(2);
        QCoreApplication::processEvents();
        QCOMPARE(m_undo->groupingLevel(), 0);

        m_undo->undo();
        QCOMPARE(m_a.value, 1);
        QCOMPARE(m_b.value, 1);
        QCOMPARE(m_undo->undoActionName(), QStringLiteral("FIRST"));
        m_undo->undo();
        QCOMPARE(m_a.value, 0);
    }

    void undoClosesTheEventGroupFirst()
    {
        m_undo->setGroupsByEvent(true);
        m_a.set(1);
        m_a.set(2);
        m_undo->undo();
        // undo() closes the event's open group before running it, so both changes go back as one
        // step, from 2 through 1 to 0.
        QCOMPARE(m_a.value, 0);
        QCOMPARE(m_undo->groupingLevel(), 0);
        QVERIFY(m_undo->canRedo());
    }

    void gestureSpansEvents()
    {
        m_undo->setGroupsByEvent(true);
        // Press: something registered lazily, then the gesture's own group.
        m_a.set(1);
        // This explicit group nests inside the event's group, which gives level 2. While it is
        // open the end of an event must leave both alone, or the gesture would fall into several
        // steps.
        m_undo->beginUndoGrouping();
        QCoreApplication::processEvents();
        QCOMPARE(m_undo->groupingLevel(), 2);
        // Drag steps in later events, release registers and closes the gesture.
        QCoreApplication::processEvents();
        m_b.set(1);
        m_undo->setActionName(QStringLiteral("MOVE_OBJECT"));
        m_undo->endUndoGrouping();
        QTRY_COMPARE(m_undo->groupingLevel(), 0);

        QCOMPARE(m_undo->undoActionName(), QStringLiteral("MOVE_OBJECT"));
        m_undo->undo();
        QCOMPARE(m_a.value, 0);
        QCOMPARE(m_b.value, 0);
        QVERIFY(!m_undo->canUndo());
    }

    void explicitGroupAloneIsNotClosedByTheEvent()
    {
        m_undo->setGroupsByEvent(true);
        m_undo->beginUndoGrouping();
        m_a.set(1);
        QCoreApplication::processEvents();
        // No event group surrounds this one, so the end of the event finds nothing of its own to
        // close and the later change to 2 joins the same step.
        QCOMPARE(m_undo->groupingLevel(), 1);
        m_a.set(2);
        m_undo->endUndoGrouping();
        m_undo->undo();
        QCOMPARE(m_a.value, 0);
    }

    void destroyedBeforeTheEventEnds()
    {
        m_undo->setGroupsByEvent(true);
        m_a.set(1);
        m_undo.reset();
        QCoreApplication::processEvents(); // the pending close must not reach a dead manager
        // Until this call m_a and m_b still point at the destroyed manager; it gives the fixture a
        // live one again.
        init();
    }
};

SW_TEST(TestUndoManager)
#include "tst_undomanager.moc"
