#pragma once
// Undo with the platform's semantics. Editing primitives register their own
// inverse as a closure with a target; nothing names or groups at that level.
// Everything registered during one turn of the event loop becomes one undo step
// (the group opens lazily at the first registration and closes when control is
// back in the event loop), unless explicit groups are open: a mouse gesture
// brackets press to release with beginUndoGrouping/endUndoGrouping, and groups
// nest. The command that acted names the step afterwards with setActionName.
//
// Undo runs a step's closures in reverse order; whatever they register forms
// the redo step, and what redo's closures register forms the undo step again.
// A fresh registration (not while undoing or redoing) clears the redo steps.
//
// The manager also tracks whether the document differs from its saved state:
// markClean at saving; undoing back to that step makes it clean again.
// Main thread only.

#include "platform/ObjectIdentity.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace sw {

class UndoManager : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit UndoManager(QObject* parent = nullptr);
    ~UndoManager() override;

    // Registering. The target is only an identity, for removeAllActionsWithTarget.
    template <class Target> void registerUndo(Target target, Action action)
    {
        registerUndoWithTarget(objectIdentity(target), std::move(action));
    }
    void registerUndoWithTarget(const void* target, Action action);
    // Nestable; registrations are ignored while disabled.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return m_disabled == 0; }

    // Grouping.
    bool groupsByEvent() const { return m_groupsByEvent; }
    // Off: a registration outside any explicit group is a step of its own.
    void setGroupsByEvent(bool on);
    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return int(m_open.size()); }

    // Undoing and redoing. undo() first closes the event's own group; with an
    // explicit group still open it does nothing.
    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    bool isUndoing() const { return m_undoing; }
    bool isRedoing() const { return m_redoing; }

    // Names the step being built; without an open group the name is dropped.
    void setActionName(const QString& name);
    QString undoActionName() const;
    QString redoActionName() const;

    // 0: unlimited. Older steps are dropped first.
    int levelsOfUndo() const { return m_levels; }
    void setLevelsOfUndo(int levels);

    void removeAllActions();
    // Grows with every registration, undo, redo and removal: a client that
    // extends its last registered step in place checks that nothing came since.
    quint64 changeCount() const { return m_changeCount; }
    template <class Target> void removeAllActionsWithTarget(Target target)
    {
        removeActionsOfTarget(objectIdentity(target));
    }

    // The document's edited state.
    bool isDocumentEdited() const;
    // The current state is the saved one (after saving or reverting).
    void markClean();
    // A change that has no undo step still makes the document edited until markClean.
    void noteChangeWithoutUndo();

signals:
    // Steps, names or the undo/redo ability may have changed.
    void stateChanged();
    void documentEditedChanged(bool edited);

private:
    struct Entry
    {
        const void* target = nullptr;
        Action action;
    };
    struct Group
    {
        std::vector<Entry> entries;
        QString name;
        // The document state this step leads to; kept by undo and redo so that
        // returning to the saved step is recognised.
        quint64 state = 0;
        bool automatic = false;
    };

    void openGroup(bool automatic);
    void closeGroup();
    void scheduleEndOfEvent();
    void endOfEvent();
    bool closeEventGroup();
    void runStep(std::deque<Group>& from, bool undoing);
    void pushStep(std::deque<Group>& stack, Group group);
    void trim(std::deque<Group>& stack);
    quint64 currentState() const;
    const Group* openStep() const;
    bool hasOpenEntries() const;
    void removeActionsOfTarget(const void* target);
    void keepEditedState(bool wasEdited);
    void changed();

    std::vector<Group> m_open;
    std::deque<Group> m_undo;
    std::deque<Group> m_redo;
    int m_disabled = 0;
    int m_levels = 0;
    bool m_groupsByEvent = true;
    bool m_endOfEventPending = false;
    bool m_undoing = false;
    bool m_redoing = false;
    quint64 m_changeCount = 0;

    quint64 m_lastState = 0;
    // The state before the oldest undo step (0 until steps are dropped).
    quint64 m_baseState = 0;
    quint64 m_cleanState = 0;
    bool m_changedWithoutUndo = false;
    bool m_reportedEdited = false;
};

} // namespace sw
