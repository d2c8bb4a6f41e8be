#pragma once
// What the canvas asks of the scroll view around it about its rulers. The
// document window's scroll view implements it; a plain QScrollArea has none, and
// the canvas then shows no rulers and tells nobody. The canvas finds the host as
// the scroll area whose viewport is its parent.

class CCDDocView;
class CCRulerView;
namespace sw {
class TextEditor;
}

class CanvasRulerHost
{
public:
    virtual ~CanvasRulerHost() = default;

    // Whether the rulers are shown (the "Show Ruler"/"Hide Ruler" title).
    virtual bool rulersVisible() const = 0;
    // Shows or hides both rulers.
    virtual void setRulersVisible(bool visible) = 0;
    // Makes the canvas the client of the vertical ruler again (after an edit of
    // a linked text frame hands the ruler back).
    virtual void setVerticalRulerClient(CCDDocView* canvas) = 0;
    // Where the design element's left edge lies on the horizontal ruler: its
    // distance from the canvas's left edge in design-element points. Sent after
    // every change of the canvas's size or origin.
    virtual void setHorizontalRulerOriginOffset(double points) = 0;
    // While a text is edited in place the rulers may describe its editor's
    // paragraphs (tab stops, indents); null when the edit ends.
    virtual void setRulerTextEditor(sw::TextEditor* editor) { (void)editor; }
    // The ruler that shows the edited text's paragraph (the horizontal one); null: none.
    virtual CCRulerView* textRuler() { return nullptr; }
};
