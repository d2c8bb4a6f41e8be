#pragma once
// The editing actions line edits and text edits answer themselves, as a text
// field's editor does: cut:, copy:, paste:, selectAll:, delete:, undo:, redo:.
#include <QString>

class QObject;

namespace sw::TextResponder {

bool respondsTo(const QObject* object, const QString& selector);
// Whether the action can be done now (copy needs a selection, paste a
// writable field and text on the clipboard, undo something to undo).
bool validate(QObject* object, const QString& selector);
bool perform(QObject* object, const QString& selector);

} // namespace sw::TextResponder
