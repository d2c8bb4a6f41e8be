/*
 * Collects undo actions into groups and turns each finished outermost group that has entries into
 * one step on the undo or redo stack. Registering adds to the innermost open group, opened on
 * demand and closed by a queued call after the event; closing a nested group merges it into its
 * parent. undo and redo run a step backwards while whatever its actions register becomes the
 * inverse step. Steps carry a state number, and comparing the current one with that of the last
 * save tells whether the document is edited.
 */
#include "platform/UndoManager.h"

#include "platform/Log.h"

#include <QMetaObject>

#include <algorithm>

namespace sw {

namespace {
// A saved state that no step leads to any more (it was cleared from the redo
// steps or dropped): the document stays edited until saved again.
constexpr quint64 kUnreachable = ~quint64(0);
} // namespace

UndoManager::UndoManager(QObject* parent) : QObject(parent) {}

UndoManager::~UndoManager() = default;

// --- registering ---

void UndoManager::registerUndoWithTarget(const void* target, Action action)
{
    if (m_disabled > 0 || !action)
        return;
    // Read before the entry is added: the first entry of an open group moves the document to a new
    // state, which listeners must hear about.
    const bool wasEmpty = !hasOpenEntries();
    bool standalone = false;
    if (m_open.empty()) {
        standalone = !m_groupsByEvent;
        openGroup(!standalone);
        if (!standalone)
            scheduleEndOfEvent();
    }
    m_open.back().entries.push_back({target, std::move(action)});
    ++m_changeCount;
    // A fresh action makes the undone steps impossible to redo. Actions registered by a running
    // undo or redo are part of that step and leave the stack alone.
    const bool clearsRedo = !m_undoing && !m_redoing && !m_redo.empty();
    if (clearsRedo)
        m_redo.clear();
    if (standalone)
        closeGroup();
    if (standalone || clearsRedo || wasEmpty)
        changed();
}

void UndoManager::disableUndoRegistration()
{
    ++m_disabled;
}

void UndoManager::enableUndoRegistration()
{
    if (m_disabled == 0) {
        SW_LOG() << "enableUndoRegistration without a matching disableUndoRegistration";
        return;
    }
    --m_disabled;
}

// --- grouping ---

void UndoManager::setGroupsByEvent(bool on)
{
    m_groupsByEvent = on;
}

void UndoManager::beginUndoGrouping()
{
    openGroup(false);
}

void UndoManager::endUndoGrouping()
{
    if (m_open.empty()) {
        SW_LOG() << "endUndoGrouping without an open undo group";
        return;
    }
    closeGroup();
    // The event's own group waited for the explicit ones inside it.
    if (m_open.size() == 1 && m_open.front().automatic)
        scheduleEndOfEvent();
    if (m_open.empty())
        changed();
}

void UndoManager::openGroup(bool automatic)
{
    Group group;
    group.automatic = automatic;
    // Nested groups need no number, since they merge into the outermost; an inverse step takes
    // over the number of the step it reverses.
    if (m_open.empty() && !m_undoing && !m_redoing)
        group.state = ++m_lastState;
    m_open.push_back(std::move(group));
}

void UndoManager::closeGroup()
{
    Group group = std::move(m_open.back());
    m_open.pop_back();
    if (!m_open.empty()) {
        auto& parent = m_open.back().entries;
        parent.insert(parent.end(), std::make_move_iterator(group.entries.begin()),
                      std::make_move_iterator(group.entries.end()));
        return;
    }
    if (group.entries.empty())
        return;
    pushStep(m_undoing ? m_redo : m_undo, std::move(group));
}

void UndoManager::scheduleEndOfEvent()
{
    if (m_endOfEventPending)
        return;
    m_endOfEventPending = true;
    // Queued, so the group stays open until control is back in the event loop and gathers what the
    // event registers until then.
    QMetaObject::invokeMethod(
        this, [this] { endOfEvent(); }, Qt::QueuedConnection);
}

void UndoManager::endOfEvent()
{
    m_endOfEventPending = false;
    if (closeEventGroup())
        changed();
}

// Closes the lazily opened group when no explicit group is open inside it.
bool UndoManager::closeEventGroup()
{
    if (m_open.size() != 1 || !m_open.front().automatic)
        return false;
    closeGroup();
    return true;
}

// --- undo and redo ---

const UndoManager::Group* UndoManager::openStep() const
{
    if (m_open.size() == 1 && m_open.front().automatic && !m_open.front().entries.empty())
        return &m_open.front();
    return nullptr;
}

bool UndoManager::canUndo() const
{
    return !m_undoing && !m_redoing && (!m_undo.empty() || openStep());
}

bool UndoManager::canRedo() const
{
    return !m_undoing && !m_redoing && !m_redo.empty();
}

void UndoManager::undo()
{
    if (m_undoing || m_redoing)
        return;
    // Actions registered earlier in this same event become a step first, so they are what gets
    // undone.
    closeEventGroup();
    if (!m_open.empty()) {
        SW_LOG() << "undo while an undo group is open";
        return;
    }
    if (m_undo.empty())
        return;
    runStep(m_undo, true);
}

void UndoManager::redo()
{
    if (m_undoing || m_redoing)
        return;
    closeEventGroup();
    if (!m_open.empty() || m_redo.empty())
        return;
    runStep(m_redo, false);
}

void UndoManager::runStep(std::deque<Group>& from, bool undoing)
{
    Group step = std::move(from.back());
    from.pop_back();
    (undoing ? m_undoing : m_redoing) = true;
    const size_t depth = m_open.size();
    Group inverse;
    inverse.name = step.name;
    // Keeping the number lets redo lead back to a saved state: after saving at step 2, undo gives
    // state 1 and redo gives 2 again, which counts as saved.
    inverse.state = step.state;
    m_open.push_back(std::move(inverse));
    for (auto it = step.entries.rbegin(); it != step.entries.rend(); ++it)
        it->action();
    // Closes the inverse step, and any group a closure left open inside it.
    while (m_open.size() > depth)
        closeGroup();
    (undoing ? m_undoing : m_redoing) = false;
    ++m_changeCount;
    changed();
}

void UndoManager::pushStep(std::deque<Group>& stack, Group group)
{
    group.automatic = false;
    stack.push_back(std::move(group));
    trim(stack);
}

void UndoManager::trim(std::deque<Group>& stack)
{
    while (m_levels > 0 && int(stack.size()) > m_levels) {
        // Undoing everything that is left now ends at the dropped step's state: with two levels
        // and steps 1, 2 and 3, step 1 goes and the base becomes 1.
        if (&stack == &m_undo)
            m_baseState = stack.front().state;
        stack.pop_front();
    }
}

// --- names ---

void UndoManager::setActionName(const QString& name)
{
    if (m_open.empty())
        return;
    // A nested group's name would be lost in the merge, so the outermost group gets it.
    m_open.front().name = name;
    changed();
}

QString UndoManager::undoActionName() const
{
    if (const Group* step = openStep())
        return step->name;
    return m_undo.empty() ? QString() : m_undo.back().name;
}

QString UndoManager::redoActionName() const
{
    return m_redo.empty() ? QString() : m_redo.back().name;
}

// --- limits and removal ---

void UndoManager::setLevelsOfUndo(int levels)
{
    m_levels = std::max(0, levels);
    trim(m_undo);
    trim(m_redo);
    changed();
}

void UndoManager::removeAllActions()
{
    // Read first, because clearing changes the current state; m_lastState is left as it is, so new
    // steps do not reuse an old number.
    const bool wasEdited = isDocumentEdited();
    m_open.clear();
    m_undo.clear();
    m_redo.clear();
    m_baseState = 0;
    ++m_changeCount;
    keepEditedState(wasEdited);
    changed();
}

void UndoManager::removeActionsOfTarget(const void* target)
{
    const bool wasEdited = isDocumentEdited();
    auto strip = [target](Group& group) {
        auto& entries = group.entries;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [target](const Entry& e) { return e.target == target; }),
                      entries.end());
        return group.entries.empty();
    };
    // Open groups stay even when emptied, as their closing calls are still to come.
    for (auto& group : m_open)
        strip(group);
    for (auto* stack : {&m_undo, &m_redo})
        stack->erase(std::remove_if(stack->begin(), stack->end(), strip), stack->end());
    ++m_changeCount;
    keepEditedState(wasEdited);
    changed();
}

// --- the document's edited state ---

bool UndoManager::hasOpenEntries() const
{
    return std::any_of(m_open.begin(), m_open.end(), [](const Group& g) { return !g.entries.empty(); });
}

quint64 UndoManager::currentState() const
{
    // The outermost group holds the number for the work in progress, even when the entries are in
    // a nested one.
    if (!m_undoing && !m_redoing && hasOpenEntries())
        return m_open.front().state;
    return m_undo.empty() ? m_baseState : m_undo.back().state;
}

bool UndoManager::isDocumentEdited() const
{
    return m_changedWithoutUndo || currentState() != m_cleanState;
}

void UndoManager::markClean()
{
    m_cleanState = currentState();
    m_changedWithoutUndo = false;
    changed();
}

void UndoManager::noteChangeWithoutUndo()
{
    m_changedWithoutUndo = true;
    changed();
}

// Removing steps must neither make an edited document look saved nor the reverse.
void UndoManager::keepEditedState(bool wasEdited)
{
    // A document saved at state 5 whose steps are cleared falls to state 0, so 0 becomes the clean
    // state. An edited one that lands on the clean state gets a clean number that no step has.
    const bool atClean = currentState() == m_cleanState;
    if (!wasEdited && !atClean)
        m_cleanState = currentState();
    else if (wasEdited && atClean && !m_changedWithoutUndo)
        m_cleanState = kUnreachable;
}

void UndoManager::changed()
{
    const bool edited = isDocumentEdited();
    if (edited != m_reportedEdited) {
        // Stored before the signal, so a handler that calls back in finds the new value and the
        // signal is not sent twice.
        m_reportedEdited = edited;
        emit documentEditedChanged(edited);
    }
    emit stateChanged();
}

} // namespace sw
