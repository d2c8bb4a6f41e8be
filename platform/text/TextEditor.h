#pragma once
// The in-place editor of a text: a controller, not a widget, that shows the
// characters of one text container of a layout manager and edits its text
// storage. The host (the canvas) places it with a frame and a rotation, feeds
// it mouse points in container coordinates, keys and input-method events, and
// paints it last under transform().
//
// Every editor of one layout manager shares one selection, one set of typing
// attributes and one pending input-method text, so the caret runs on from one
// container into the next; the editor whose container holds the caret asks the
// host to become first responder.
//
// Changes the user makes are undoable on the host's undo manager. Typing
// extends its step until the caret moves or anything else is registered; each
// step acts on the storage it was made in, whichever text the editor shows when
// it is undone. Text being composed with an input method is drawn in place,
// underlined, but stays out of the storage (and of undo and of the storage
// delegate's clean-ups) until it is committed.

#include "platform/text/TextAttributes.h"
#include "platform/text/TextView.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QInputMethodEvent;
class QKeyEvent;
class QMimeData;
class QPainter;

namespace sw {

class AttributedString;
class Font;
class FontManager;
class LayoutManager;
class TextContainer;
class TextEditingHost;
class TextEditorDelegate;
class TextStorage;
class UndoManager;
struct TextEditorUndoRecord;

class TextEditor : public TextView
{
public:
    TextEditor();
    ~TextEditor() override;
    TextEditor(const TextEditor&) = delete;
    TextEditor& operator=(const TextEditor&) = delete;

    // Text ---------------------------------------------------------------------
    // The container shown and edited (borrowed); the editor becomes its text
    // view. Null detaches.
    TextContainer* textContainer() const { return m_container; }
    void setTextContainer(TextContainer* container);
    LayoutManager* layoutManager() const;
    TextStorage* textStorage() const;
    // The characters laid into the container.
    TextRange containerCharacterRange() const;

    // Host and delegate (borrowed) ----------------------------------------------
    TextEditingHost* host() const { return m_host; }
    void setHost(TextEditingHost* host) { m_host = host; }
    TextEditorDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextEditorDelegate* delegate) { m_delegate = delegate; }
    // The host's undo manager, unless undo is switched off.
    UndoManager* undoManager() const;
    bool allowsUndo() const { return m_allowsUndo; }
    void setAllowsUndo(bool on) { m_allowsUndo = on; }
    bool isFirstResponder() const;

    // Geometry (host coordinates, points) ---------------------------------------
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame);
    void setFrameOrigin(const QPointF& origin);
    // Degrees, about the frame's origin (the host's y grows downwards).
    qreal frameRotation() const { return m_rotation; }
    void setFrameRotation(qreal degrees);
    // From the editor's (= its container's) coordinates to the host's.
    QTransform transform() const;
    QPointF containerPointForHostPoint(const QPointF& point) const;

    // Selection (shared by the editors of the layout manager) -------------------
    TextRange selectedRange() const override;
    void setSelectedRange(const TextRange& range) override { setSelectedRange(range, false); }
    // stillSelecting: a drag is under way (no notification yet).
    virtual void setSelectedRange(const TextRange& range, bool stillSelecting);
    void selectAll();
    TextAttributes typingAttributes() const;
    void setTypingAttributes(const TextAttributes& attributes);
    // Whether the last change was typed, a step the next keys typed on extend.
    bool isTyping() const;

    // Mouse (container coordinates) ----------------------------------------------
    // clickCount 2 selects the word; Shift extends the selection.
    virtual void mousePress(const QPointF& point, Qt::KeyboardModifiers modifiers = {}, int clickCount = 1);
    virtual void mouseDrag(const QPointF& point);
    virtual void mouseRelease(const QPointF& point);
    // The character nearest point (container coordinates).
    int characterIndexForPoint(const QPointF& point) const;

    // Keys ------------------------------------------------------------------------
    // Whether the editor used the key.
    virtual bool keyPress(QKeyEvent* event);

    // Editing commands ------------------------------------------------------------
    void insertText(const QString& text);
    void insertNewline();
    void insertTab();
    virtual void deleteBackward();
    virtual void deleteForward();
    // "delete:": the selection goes.
    void deleteSelection();
    void moveLeft(bool extend = false);
    void moveRight(bool extend = false);
    void moveUp(bool extend = false);
    void moveDown(bool extend = false);
    void moveToBeginningOfLine(bool extend = false);
    void moveToEndOfLine(bool extend = false);
    void moveToBeginningOfDocument(bool extend = false);
    void moveToEndOfDocument(bool extend = false);

    // Pasteboard (QClipboard: "text/rtf" and "text/plain") --------------------------
    void copy();
    void cut();
    // With the pasted text's styles; a run naming no font takes the insertion point's.
    virtual void paste();
    // The characters only, in the style at the insertion point.
    virtual void pasteAsPlainText();
    // Inserts text at the selection as the user's change; plain text takes the typing attributes.
    void pasteText(const AttributedString& text);
    // What plain pasted characters take: the typing attributes, with a font in any case.
    TextAttributes pasteAttributes() const;
    bool canCopy() const { return !selectedRange().isEmpty(); }
    bool canPaste() const;

    // Drops --------------------------------------------------------------------------
    // Whether the editor takes what a drag offers (as a copy): plain or rich text, a colour, file names.
    virtual bool acceptsDrop(const QMimeData* data) const;
    // Takes what is dropped at point (container coordinates) as the user's change: the
    // text goes in there (file names as their paths, one a line); a colour colours the
    // selection. False when nothing was taken.
    bool performDrop(const QMimeData* data, const QPointF& point);

    // Attributes of the selection (the typing attributes when it is empty) --------
    virtual void changeFont(const FontManager& converter);
    virtual void changeAttributes(const FontManager& converter);
    virtual void changeColor(const QColor& color);
    virtual void useStandardLigatures();
    virtual void useAllLigatures();
    virtual void turnOffLigatures();
    virtual void turnOffKerning();
    virtual void loosenKerning();
    virtual void tightenKerning();
    // Switches on the selection, as its first character has them.
    void underline();
    void outline();
    void raiseBaseline();
    void lowerBaseline();
    // Alignment (a ParagraphStyle::Alignment) of the selected paragraphs.
    void setParagraphAlignment(int alignment);
    // The paragraphs the selection touches, for a paragraph attribute change.
    TextRange rangeForParagraphAttributeChange() const;
    // The paragraph style at the selection's start (the typing attributes' in an empty text).
    ParagraphStyle paragraphStyleAtSelection() const;
    // What moving a ruler's marker restyles: the selected paragraphs. (Adding or removing one
    // restyles the selected paragraphs in any editor.)
    virtual TextRange rangeForMarkerMove() const { return rangeForParagraphAttributeChange(); }
    // A ruler's change: the style at the selection's start, changed, set over range as one undo
    // step named actionName (and into the typing attributes).
    void changeParagraphStyle(const std::function<void(ParagraphStyle&)>& change, const QString& actionName,
                              const TextRange& range);

    // Changing the text as the user does -------------------------------------------
    // Replaces range with text as one undoable change named actionName (none:
    // unnamed), then places the caret after it and tells the delegate. Answers
    // false when there is no text.
    bool replaceCharacters(const TextRange& range, const AttributedString& text,
                           const QString& actionName = {});
    // Changes the attributes of range undoably.
    void changeAttributesInRange(const TextRange& range, const std::function<void(TextAttributes&)>& change,
                                 const QString& actionName = {});
    // Registers the current whole text for undo under actionName; the caller
    // then changes it (a step that the storage takes back whole).
    void registerContentsForUndo(const QString& actionName = {});

    // Input method --------------------------------------------------------------------
    void inputMethodEvent(QInputMethodEvent* event);
    // Qt::ImCursorRectangle in container coordinates (the host maps it).
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const;
    bool hasMarkedText() const;
    QString markedText() const;
    // Commits the text being composed.
    void unmarkText();

    // Ending --------------------------------------------------------------------------
    // Asks the delegate to end the edit.
    void endEditingWithMovement(int movement);

    // Drawing (painter in container coordinates, under transform()) ----------------
    void draw(QPainter* painter);
    virtual bool shouldDrawInsertionPoint() const;
    // The caret's rectangle in container coordinates (empty when the caret is in another container).
    QRectF insertionPointRect() const;
    void setNeedsDisplay() override;
    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool on) { m_drawsBackground = on; }

    // The selection's font for the font panel, except at the very end of the text.
    bool fontForFontPanel(Font* font) const;

protected:
    // The storage as the editors share it (null before a container is set).
    std::shared_ptr<TextStorage> sharedStorage() const;
    // Tells the delegate that the characters or attributes changed.
    void didChangeText();
    // The text of range, pasting.
    virtual void willPaste(AttributedString& text) { (void)text; }
    // The text a drop offers, in the style at the insertion point where it names none.
    virtual std::optional<AttributedString> droppedText(const QMimeData* data) const;
    // Ends the press under way without touching the selection.
    void endMouseTracking() { m_dragAnchor = -1; }

public:
    // What the editors of one layout manager share (TextEditorPrivate.h).
    struct Shared;

private:
    friend struct TextEditorUndo;
    void attachShared();
    void detachShared();
    void moveCaretTo(int index, bool extend);
    void moveHorizontally(bool forward, bool extend);
    void verticalMove(int lines, bool extend);
    // Makes change to storage as one undo step that gives back record->old at record->range.
    void changeUndoably(const std::shared_ptr<TextStorage>& storage,
                        const std::shared_ptr<TextEditorUndoRecord>& record,
                        const std::function<void()>& change, const QString& actionName);
    void applyToSelection(const std::function<void(TextAttributes&)>& change, const QString& actionName = {});
    void toggleOnSelection(const QString& name, double on);
    void typeText(const QString& text);
    void selectionMoved(const TextRange& range);
    void showSelection();
    TextRange wordRangeAt(int index) const;
    QPointF caretPoint(int index, qreal* height) const;
    // Runs paint with the text being composed inserted in place (and taken out again).
    void withMarkedTextLaidOut(const std::function<void(int markedStart)>& paint) const;

    TextContainer* m_container = nullptr;
    TextEditingHost* m_host = nullptr;
    TextEditorDelegate* m_delegate = nullptr;
    std::shared_ptr<Shared> m_shared;
    QRectF m_frame;
    qreal m_rotation = 0;
    bool m_allowsUndo = true;
    bool m_drawsBackground = false;
    int m_dragAnchor = -1;
    bool m_dragWords = false;
};

} // namespace sw
