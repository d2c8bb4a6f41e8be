#pragma once
// What the editors of one layout manager share, and the undo steps of their
// changes.

#include "platform/text/AttributedString.h"
#include "platform/text/TextEditor.h"

#include <QString>
#include <memory>
#include <vector>

namespace sw {

// One undoable replacement: range (now in the storage) held old before. A
// typing step grows its range while the user types on.
struct TextEditorUndoRecord
{
    TextRange range;
    AttributedString old;
    // The whole text at undo time (a step that saved the whole text before).
    bool wholeText = false;
};

struct TextEditor::Shared
{
    LayoutManager* layoutManager = nullptr;
    std::vector<TextEditor*> editors;
    TextRange selection;
    // The end that stays put while the selection is extended.
    int anchor = 0;
    TextAttributes typingAttributes;
    QString marked;
    int markedCursor = 0;
    // The x that up and down keep while they move from line to line (-1: none).
    qreal goalX = -1;
    // The typing step that further characters extend, while nothing else was
    // registered on typingManager since (its change count then).
    std::shared_ptr<TextEditorUndoRecord> typingRecord;
    UndoManager* typingManager = nullptr;
    quint64 typingCount = 0;
    // Characters are being typed (the selection follows them).
    bool typingInProgress = false;

    static std::shared_ptr<Shared> forLayoutManager(LayoutManager* layoutManager);
    // The shared state of every layout manager laying out storage.
    static std::vector<std::shared_ptr<Shared>> forStorage(const TextStorage* storage);
};

struct TextEditorUndo
{
    // Registers the undo of record on manager, acting on storage.
    static void registerReplacement(UndoManager* manager, const std::shared_ptr<TextStorage>& storage,
                                    const std::shared_ptr<TextEditorUndoRecord>& record);
    // The storage was changed back: the editors showing it select range and
    // tell their delegates.
    static void restored(const TextStorage& storage, const TextRange& range);
};

} // namespace sw
