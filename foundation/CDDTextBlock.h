#pragma once
// The text engine of one frame of a linked text. Every frame of a flow shares
// one text storage, one layout manager and its typesetter (held together by the
// layout manager, which every frame keeps alive through a shared pointer, so a
// frame waiting in an undo record still has its text); each frame adds its own
// wrapping container, and the text runs from one frame's container into the next.
//
// The inset pads every line left and right and moves the text area down from
// the frame's top (see textArea). Attribute operations work on the whole shared
// text; the in-place editor attaches at m_bIsEditing.
//
// Main thread only.

#include "base/ComponentTypes.h"
#include "base/KernelTypes.h"
#include "foundation/CDDString.h"
#include "foundation/CDDText.h"
#include "foundation/ComponentsWrapOutlineSource.h"
#include "platform/text/TextRange.h"

#include <QRectF>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class CCLayoutManager;
class CCTextExtContainer;
class CCTextList;
class CDDColor;
class CDDDrawer;
class CDDPen;
class CCTextView;
class CFTComponentsInterface;
class QPointF;
namespace sw {
class Font;
class FontManager;
class TextAttributes;
class TextEditingHost;
class TextEditor;
class TextStorage;
} // namespace sw

// What a frame draws (see CDDTextBlock::draw).
struct TextBlockDrawRequest
{
    double x = 0, y = 0, w = 0, h = 0; // the frame
    bool frame = false;                // the frame rectangle on screen
    bool filled = false;
    const CDDColor* fill = nullptr;
    CDDDrawer* drawer = nullptr;
    double angle = 0; // radians about the frame's centre
    const CDDColor* outlineColor = nullptr;
    const CDDPen* outlinePen = nullptr;
};

class CDDTextBlock
{
public:
    static constexpr double kDefaultWidth = 240.0;
    static constexpr double kDefaultHeight = 180.0;

    // Lifecycle ------------------------------------------------------------------
    CDDTextBlock();
    CDDTextBlock(double width, double height);
    ~CDDTextBlock();
    CDDTextBlock(const CDDTextBlock&) = delete;
    CDDTextBlock& operator=(const CDDTextBlock&) = delete;

    // Joins the flow of lm (a new flow when null), the container at the front of
    // its list or at the back.
    void setLayoutManager(std::shared_ptr<CCLayoutManager> lm, bool atFront);
    // Keeps lm instead of the old flow (null keeps the old one); the container
    // is not moved.
    void replaceLayoutManager(std::shared_ptr<CCLayoutManager> lm);
    const std::shared_ptr<CCLayoutManager>& sharedLayoutManager() const { return mLayoutManager; }
    CCLayoutManager* getLayoutManager() const { return mLayoutManager.get(); }
    CCTextExtContainer* getContainer() const { return mTextContainer.get(); }
    sw::TextStorage* getContents() const;
    // A copy of the whole shared text; null without a flow.
    std::shared_ptr<const sw::AttributedString> getAttributedString() const;
    bool isEditing() const { return m_bIsEditing; }

    // Where the frame's characters are -------------------------------------------
    // The characters laid into this frame's container.
    sw::TextRange containerRange() const;
    int getContainerTextLength() const { return containerRange().end(); }
    // This frame's container is the flow's last and the text goes on past it.
    bool isOverflowing() const;

    // Inset ------------------------------------------------------------------------
    void SetInsetOffset(double inset);
    double GetInsetOffset() const;
    // The vertical inset rule: the text area's top and height within a frame at y,
    // h high. A negative or non-finite inset or height counts as 0.
    static void textArea(double y, double h, double inset, double* top, double* height);

    // Layout and drawing -----------------------------------------------------------
    // The container follows the frame: outlines from components, size and origin by
    // the inset rule, the angle. The layout manager re-lays from this container on
    // only when its geometry or the outlines near it changed: a redraw of an
    // unchanged page lays nothing out again.
    void invalidateLayout(const CFTComponentsInterface* components, double x, double y, double width,
                          double height, double angle);
    void draw(const TextBlockDrawRequest& request);

    // Characters -------------------------------------------------------------------
    // Nothing when the text is already these characters; else the whole text.
    void setString(const CDDString& text, const sw::TextAttributes* attributes);
    void setAttributedString(const CDDString& text);

    // Paragraphs and characters of the whole text ----------------------------------
    void SetAlignment(textAlignment alignment);
    // 0 for an empty text, 255 when there is no paragraph style at the start.
    textAlignment GetAlignment() const;
    void SetParagraphSpacing(paragraphSpacingType type, float value);
    double GetParagraphSpacing(paragraphSpacingType type) const;
    void SetSpacingCharacter(float kern);
    // The kerning on range (clamped to the text).
    void SetSpacingCharacter(float kern, const sw::TextRange& range);
    // What kerning reaches while editing: the selection, or with a caret the word
    // around it from the space in front up to (not including) the space after it.
    static sw::TextRange kernRangeForSelection(const QString& text, const sw::TextRange& selection);
    double GetSpacingCharacter() const;
    // The kerning at index; an index at or past the end reads the last character.
    double GetSpacingCharacterAt(int index) const;
    // Toggles the flow's hyphenation whatever the argument: the canvas registers
    // the same call as its undo.
    void SetHyphenation(bool);
    bool IsHyphenation() const;
    void raiseBaseline();
    void lowerBaseline();
    // Style switches on the whole flow: off when its first character has the style.
    void underline();
    void outline();

    // Fonts and colour --------------------------------------------------------------
    void SetFont(const sw::Font& font);
    void SetFont(const sw::FontManager* converter);
    void ChangeFontSize(const sw::FontManager* converter, double delta);
    void SetFontSize(const sw::FontManager* converter, double size);
    void IncreaseFontSize(const sw::FontManager* converter);
    void DecreaseFontSize(const sw::FontManager* converter);
    // The font at the start of this frame's characters; a frame the text overflows
    // answers the font of the first character it would hold, and one left without
    // any the environment's default. mixed: another font follows within the frame.
    // GetFontAttr answers alike (nothing where no character is left for the frame).
    std::optional<sw::Font> GetFont(bool* mixed) const;
    void SetFontAttr(const sw::TextAttributes* attributes, bool keepColor);
    // Every run takes the converter's conversion of its attributes; keepColor
    // keeps the colour of the text's start wherever the conversion sets one.
    void SetFontAttr(const sw::FontManager* converter, bool keepColor);
    std::optional<sw::TextAttributes> GetFontAttr(bool* mixed) const;
    // The highlighted data field's runs, else the whole text.
    void setTextColor(const CDDColor& color);

    // Restyles target with this text's look, each data field by its tag's look;
    // list markers lend none. A null target is refused with a log line.
    void copyAttributesToString(sw::AttributedString* target) const;

    // Data fields --------------------------------------------------------------------
    void SetHighlightedDataField(textTagAttribute tag);
    textTagAttribute GetHighlightedDataField() const;
    // The distinct field tags in order of first appearance; nullopt for an empty text.
    std::optional<QStringList> containDataFields() const;
    int numberOfDataFields() const;

    // Paragraphs ---------------------------------------------------------------------
    // The paragraphs (with their line ends) that range meets, a range of length 0
    // counting as 1; when none does, the last paragraph ((0, 0) for an empty
    // text); empty without a text.
    QList<sw::TextRange> paragraphsRangeForRange(const sw::TextRange& range) const;
    QList<sw::AttributedString> paragraphsForRange(const sw::TextRange& range) const;

    // In-place editing (CDDTextBlockEditing.cpp) ----------------------------------
    // The frame's editor, made on first use and kept for the frame's life.
    CCTextView* getEditor();
    CCTextView* editor() const { return mEditor.get(); }
    // Shows the editor over the frame (x, y, width, height) turned by angle in
    // host: its text area follows the inset rule.
    void startEditing(double x, double y, double width, double height, double angle,
                      sw::TextEditingHost* host);
    // Commits text being composed, clears the highlighted field and takes the editor away.
    void endEditing();
    void alignEditorFrame(double angle, double x, double y, double width, double height);
    // The click (host coordinates) places the caret; the editor takes the keys,
    // and the host's rulers follow it when rulers is set.
    void activateEditor(const QPointF* click, bool rulers);
    // The caret to this frame's first character, the editor taking the keys.
    void placeCaretAtFirstCharacter();
    bool isViewNeedsRulers(const sw::TextEditingHost* host) const;
    // Marks the selection as anchored text, or takes the mark off when its first
    // character carries it; nothing for an empty selection.
    void AnchorText();
    // The clean-ups of the user's changes: while the storage processes an edit
    // (typed characters lose list and anchor marks; a Return is marked for the
    // list), and after it (the list renumbered, an empty item's line removed,
    // undoable in the keystroke's step).
    void textDidProcessEditing(sw::TextStorage* storage);
    void textDidChange(sw::TextEditor* editor);

    // Lists (CDDTextBlockLists.cpp) -----------------------------------------------
    // Makes the text a list of the type, changes the type of its list, or (type 0)
    // takes the markers away; an item holding nothing but its marker goes.
    void SetListType(listType type);
    listType GetListType() const;
    // The list of the first paragraph whose first run is a marker; null for none.
    std::shared_ptr<CCTextList> selectedTextList() const;
    // Gives every item of the list the marker of its number; paragraphs between
    // items join the list.
    void updateTextList(const std::shared_ptr<CCTextList>& list);
    double listMarkerTab() const { return mdListMarkerTab; }
    double listTextTab() const { return mdListTextTab; }

private:
    // What the container last found near the frame: an outline that appears,
    // goes, moves or changes its mode changes the layout.
    struct OutlineMark
    {
        const void* shape = nullptr;
        int mode = 0;
        QRectF bounds;
        friend bool operator==(const OutlineMark&, const OutlineMark&) = default;
    };
    std::vector<OutlineMark> outlinesNearContainer() const;
    // The editor's selection while editing; the whole text otherwise.
    sw::TextRange selectionOrWhole() const;
    // Whether undo or redo is replaying a step (no clean-ups then).
    bool replayingUndo() const;

    void changeRuns(const QString& name, const std::function<QVariant(const QVariant&)>& change,
                    bool highlightedOnly = false);
    void stepBaseline(double step);

    double mfContainerWidth;
    double mfContainerHeight;
    double mdInsetOffset = 0.0;
    bool m_bIsEditing = false;
    double mdListMarkerTab = 2.0;
    double mdListTextTab = 17.0;
    ComponentsWrapOutlineSource mOutlines;
    std::vector<OutlineMark> mLastOutlines;
    // Declared before the container: the container leaves the flow first.
    std::shared_ptr<CCLayoutManager> mLayoutManager;
    std::unique_ptr<CCTextExtContainer> mTextContainer;
    std::unique_ptr<CCTextView> mEditor;
    sw::TextEditingHost* mEditingHost = nullptr;
    // The frame the editor stands over while editing: x, y, width, height, angle.
    double mEditFrame[5] = {0, 0, 0, 0, 0};
};
