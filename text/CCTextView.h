#pragma once
// The editor of one frame of a linked text. A highlighted data field (a run of
// "FTTextTag", held by the flow's layout manager) is edited as one unit: the
// deletion and attribute commands act on every occurrence of that field, each
// with its own undo step, and no caret is drawn while it is highlighted. The
// selection never splits a list marker or anchored text, and what is pasted
// loses its data fields and list markers.

#include "platform/text/TextEditor.h"
#include "platform/text/TextRange.h"

#include <functional>
#include <optional>

class CCCustomSelection;
class QMimeData;
namespace sw {
class TextStorage;
}

class CCTextView : public sw::TextEditor
{
public:
    // A change of one run of the highlighted field.
    using FieldChange = std::function<void(sw::TextStorage&, const sw::TextRange&)>;

    // Spelling ------------------------------------------------------------------
    bool spellChecker() const { return _bSpellChecker; }
    void setSpellChecker(bool on) { _bSpellChecker = on; }
    // No spelling service answers here; these do nothing.
    void checkSpelling() {}
    void popupTextStylesDialogWithSelection() {}

    // Text ------------------------------------------------------------------------
    // Inserts plain characters at the selection as typed text.
    void insertTextualObject(const QString& text);
    // Removes data fields and list markers from every run; the characters stay.
    void deleteTextTags();
    // Replaces the whole text undoably.
    void setContents(const sw::AttributedString& contents);

    // Data-field unit commands (the plain commands without a highlighted field) -------
    void deleteBackward() override;
    void deleteForward() override;
    void useStandardLigatures() override;
    void useAllLigatures() override;
    void turnOffLigatures() override;
    void turnOffKerning() override;
    void loosenKerning() override;
    void tightenKerning() override;
    void changeAttributes(const sw::FontManager& converter) override;
    void changeFont(const sw::FontManager& converter) override;
    void changeColor(const QColor& color) override;

    // Selection -------------------------------------------------------------------
    using TextEditor::setSelectedRange;
    void setSelectedRange(const sw::TextRange& range, bool stillSelecting) override;
    // A click on a data field highlights it and leaves the selection empty at
    // its start; a drag out of the field selects as usual.
    void mousePress(const QPointF& point, Qt::KeyboardModifiers modifiers = {}, int clickCount = 1) override;
    void mouseDrag(const QPointF& point) override;
    void mouseRelease(const QPointF& point) override;
    bool shouldDrawInsertionPoint() const override;
    int highlightedDataField() const;
    sw::TextRange rangeForMarkerMove() const override;

    // Drops: a vCard, a colour, file names, plain or rich text (a copy).
    bool acceptsDrop(const QMimeData* data) const override;

protected:
    void willPaste(sw::AttributedString& text) override;
    // A vCard offering no text gives the name it carries.
    std::optional<sw::AttributedString> droppedText(const QMimeData* data) const override;

private:
    CCCustomSelection* customSelection() const;
    // Changes each run of the highlighted field in place as one undo step named
    // by key; false when no field is highlighted.
    bool changeField(const char* key, const FieldChange& change);
    // Deletes every run of the highlighted field; false when none is highlighted.
    bool deleteField();

    // The field a press highlighted, while the button is down.
    std::optional<sw::TextRange> fieldUnder(const QPointF& point) const;
    std::optional<sw::TextRange> m_pressedField;

    bool _bSpellChecker = false;
};
