#pragma once
// The text value of every simple text frame (plain text, address text, counter
// and file fields, smart fields) and of the circle text. It owns the frame's
// styled characters, laid out into the frame's container, and a one-character
// metrics text "M" whose attributes are the frame's look while it is empty.
// It measures, restyles and draws itself; the circle text is drawn along an
// ellipse (CircleTextDrawing).
//
// m_bIsEditing is where the shared in-place editor attaches; until it does,
// every operation works on the whole text.
//
// Main thread only.

#include "base/KernelTypes.h"
#include "foundation/CDDString.h"
#include "platform/text/TextRange.h"

#include <QImage>
#include <QSizeF>

#include <functional>
#include <memory>
#include <vector>

class CDDColor;
class CDDDrawer;
class CDDPen;
class CDDShadow;
class CCFieldEditor;
class CCLayoutManager;
class QPointF;
struct CircleTextDrawRequest;
struct FTAGlyphLocation;
namespace sw {
class AttributedString;
class Font;
class FontManager;
class TextAttributes;
class TextContainer;
class TextEditingHost;
class TextStorage;
} // namespace sw

// Which paragraph spacing an operation reads or sets.
enum paragraphSpacingType : int {
    kSpacingLine = 0,
    kSpacingBeforeParagraph = 1,
    kSpacingAfterParagraph = 2,
};

// What a plain text frame draws (see CDDText::draw).
struct TextDrawRequest
{
    double x = 0, y = 0, w = 0, h = 0; // the frame
    bool focusRing = false;            // the drop-target ring
    bool fillBack = false;
    const CDDColor* back = nullptr; // the frame's background
    CDDDrawer* drawer = nullptr;
    double angle = 0; // radians about the frame's centre
    const CDDColor* outline = nullptr;
    const CDDPen* pen = nullptr;
};

class CDDText
{
public:
    // Sizes of the containers: no line is cut by them.
    static constexpr double kContainerSide = 1000000.0;
    static constexpr double kFramePadding = 1.0;
    // How far raise/lower and loosen/tighten move the baseline and the kern.
    static constexpr double kAttributeStep = 0.1;
    // Fonts set by a factor never get smaller than this.
    static constexpr double kMinimumFactorFontSize = 3.0;
    // Leading zeros pad a number to at most this many characters, well past the
    // longest 64-bit number: the digit count comes from documents as it stands.
    static constexpr int kMaxLeadingZerosWidth = 64;

    // Lifecycle ------------------------------------------------------------------
    explicit CDDText(bool circle = false);
    ~CDDText();
    CDDText(const CDDText&) = delete;
    CDDText& operator=(const CDDText&) = delete;

    bool isCircleText() const { return m_bIsCircleText; }
    bool isEditing() const { return m_bIsEditing; }
    bool isNewText() const { return m_bIsNewText; }

    // Reading --------------------------------------------------------------------
    CDDString getString() const;
    CDDString getAttributedString() const;
    bool isEmpty() const;
    // The frame's container (a CCircleTextContainer for circle text).
    sw::TextContainer* getContainer() const { return mContainer.get(); }
    CCLayoutManager& layoutManager() const { return *mLayoutManager; }
    const sw::TextStorage& contents() const { return *mContents; }
    const sw::TextStorage& defText() const { return *mDefText; }
    // The first run's attributes (the metrics text's when empty). mixed, when
    // given, tells whether another run follows.
    sw::TextAttributes GetFontAttr(bool* mixed) const;
    // The first run's font (the metrics text's when empty; invalid when there is
    // none). mixed, when given, tells whether another font run follows.
    sw::Font GetFont(bool* mixed) const;
    // Whether the text is one run with exactly these attributes / one font run of this font.
    bool IsEqualFontAttr(const sw::TextAttributes& attributes) const;
    bool IsEqualFont(const sw::Font& font) const;
    // The colour at the start (the metrics text's when empty); opaque black
    // when there is none.
    void getTextColor(CDDColor& color) const;
    double GetParagraphSpacing(paragraphSpacingType type) const;
    double GetSpacingLine() const { return GetParagraphSpacing(kSpacingLine); }
    double GetSpacingBeforeParagraph() const { return GetParagraphSpacing(kSpacingBeforeParagraph); }
    double GetSpacingAfterParagraph() const { return GetParagraphSpacing(kSpacingAfterParagraph); }
    // The kern at the start; 0 when empty or absent.
    double GetSpacingCharacter() const;

    // Measuring (points) ---------------------------------------------------------
    // The widest line laid out on unlimited lines, at least 3, plus 1.
    double getContSizeX();
    // The height of all lines on unlimited lines; one default line when empty.
    double getContSizeY();
    // Both, from one layout of the widened container.
    QSizeF getContSize();
    double getContOffsetX() const;
    // The width of "M" in the default look less both paddings of the frame.
    double getDefXSpacing();
    // The width of s set in the first font alone.
    double getSpaceXSpacing(const char* s) const;
    // The default line height of the first font (15 without one).
    double minSizeY() const;
    // From the top of the text to the first baseline.
    double GetBaseLineOffset();
    // Whether the point (the text's own coordinates) lies on the laid-out text.
    bool hitPoint(double x, double y, double unused1 = 0, double unused2 = 0);

    // Setting characters -----------------------------------------------------------
    void setAttributedString(const CDDString& string);
    // Nothing when the characters are already these; otherwise the characters
    // in the given attributes (none when null).
    void setString(const CDDString& string, const sw::TextAttributes* attributes);
    void setStringIntValue(qint64 value);
    // Pads the text with zeros to digits characters (at most kMaxLeadingZerosWidth), sign included.
    void addLeadingZeros(int digits);
    void setDefText(const CDDString& string);
    // Lets go of the layout (not while editing); the next drawing or
    // measurement lays the text out again.
    void releaseLayout();
    bool keepsLayout() const;
    // Restyles target with this text's look, data fields by their tag's look;
    // a null target is refused with a log line.
    void copyAttributesToString(sw::AttributedString* target) const;
    // The same from any text; with skipListMarkers list markers lend no look.
    static void copyAttributes(const sw::AttributedString& from, sw::AttributedString* target,
                               bool skipListMarkers);

    // Changing the look of the whole text (the metrics text follows) ---------------
    // The font on every run that has one.
    void SetFont(const sw::Font& font);
    // Each font run converted; nothing for a null converter.
    void SetFont(const sw::FontManager* converter);
    void SetDefaultFont();
    void SetFontSize(const sw::FontManager* converter, double size);
    void ChangeFontSize(const sw::FontManager* converter, double delta);
    // The first run's font one point larger / smaller, on the whole text.
    void IncreaseFontSize(const sw::FontManager* converter);
    void DecreaseFontSize(const sw::FontManager* converter);
    // The first font at its size times factor, truncated, at least 3; nothing
    // for a factor that is not finite.
    void updateFontSizeWithKoeff(double factor);
    void snapshotObject();
    void restoreObject();
    // The attributes replace those of the whole text; nothing for null.
    void SetFontAttr(const sw::TextAttributes* attributes, bool keepColor);
    // Every run's attributes converted; with keepColor a converted colour gives
    // way to the colour at the start of the text.
    void SetFontAttr(const sw::FontManager* converter, bool keepColor);
    // The look of a default component template (its font attributes).
    void setDefComponent(const sw::TextAttributes& templateAttributes);
    void setTextColor(const CDDColor& color);
    void setBaseline(float offset);
    void setKerning(float kern);
    void raiseBaseline();
    void lowerBaseline();
    // Switches on the whole text, off when its first character has it: a second call undoes the first.
    void underline();
    void outline();
    void loosenKerning();
    void tightenKerning();
    // Right for the right bit, centred for the centre or justified bit, left
    // otherwise; every paragraph keeps the rest of its style.
    void SetAlignment(textAlignment alignment);
    // Spacings of the characters' paragraphs only (the metrics text keeps its own).
    void SetParagraphSpacing(paragraphSpacingType type, float value);
    void SetSpacingLine(float value) { SetParagraphSpacing(kSpacingLine, value); }
    void SetSpacingBeforeParagraph(float value) { SetParagraphSpacing(kSpacingBeforeParagraph, value); }
    void SetSpacingAfterParagraph(float value) { SetParagraphSpacing(kSpacingAfterParagraph, value); }
    void SetSpacingCharacter(float kern);
    // Also the linked text's engine: the spacing of the style at the text's start
    // (0 without one), and one spacing set on every non-empty paragraph.
    static double paragraphSpacingAt(const sw::AttributedString& text, paragraphSpacingType type);
    static void setParagraphSpacingOn(sw::AttributedString& text, paragraphSpacingType type, float value);
    // The same on the paragraphs range touches.
    static void setParagraphSpacingOn(sw::AttributedString& text, paragraphSpacingType type, float value,
                                      const sw::TextRange& range);

    // Drawing ----------------------------------------------------------------------
    // Background and outline of the frame, then the text from its top-left
    // corner within the frame's width.
    void draw(const TextDrawRequest& request);
    void draw(double x, double y, double w, double h, bool focusRing, bool fillBack, CDDColor* back,
              textAlignment, bool, CDDDrawer* drawer, double angle, CDDShadow*, CDDColor* outline,
              CDDPen* pen);
    // The circle text along the ellipse inscribed in the frame (CircleTextDrawing.cpp).
    void drawCircleText(const CircleTextDrawRequest& request);
    void drawCircleText(double x, double y, double w, double h, bool, bool fillBack, CDDColor* back,
                        textAlignment, bool, CDDDrawer* drawer, double angle, double anchorAngle,
                        bool inverted, bool outlineOnly, textAlignment align,
                        std::vector<FTAGlyphLocation>& glyphs);

    // In-place editing (CDDTextEditing.cpp) ----------------------------------------
    // The one editor of every simple text, made on first use.
    static CCFieldEditor& sharedEditor();
    // Ends the edit that holds it and drops it (tests).
    static void resetSharedEditor();
    // Shows the shared editor over the frame (x, y, w, h) turned by angle in
    // host, taking it from any other text first. A new text is emptied first;
    // click (host coordinates) places the caret. The alignment, category and
    // last flag are not used.
    void startEditing(double x, double y, double& w, double& h, textAlignment, const QPointF* click,
                      sw::TextEditingHost* host, bool addressField, int category, bool, double angle);
    // Commits text being composed, keeps the typed look of an emptied text, and
    // takes the editor away.
    void endEditing(sw::TextEditingHost* host = nullptr);
    // Called when another text takes the editor (the component's edit ends too).
    void setEditingTakenAwayHandler(std::function<void()> handler) { mEditingTakenAway = std::move(handler); }
    void alignEditorFrame(double angle, double x, double y, double w, double h);
    void setEditorAngle(double angle, double x, double y, double w, double h);
    void setEditingOrigin(double x, double y);
    // While text is being composed: the editor gets unlimited room, placed by the alignment.
    void SetMaxSizeForJapan(double x, double y, double w, double h, double angle);
    void selectAll();

    // The cached shadow picture of the owning component; dropped when the
    // alignment changes.
    const QImage& shadowCache() const { return mShadowCash; }
    void setShadowCache(const QImage& image) { mShadowCash = image; }

private:
    double widenedWidth(); // getContSizeX of the container already widened
    // A change of the look applied to both texts inside editing batches.
    void changeBoth(const std::function<void(sw::TextStorage&)>& change);
    void changeContents(const std::function<void(sw::TextStorage&)>& change);
    // Every font run of both texts converted.
    // A size change also reaches runs that name no font.
    void convertFonts(const std::function<sw::Font(const sw::Font&)>& convert, bool sizeChange = false);
    void stepFirstFontSize(const sw::FontManager* converter, double step);
    void stepNumber(const QString& name, double step);
    // Sets the number on the whole text: on, or 0 when the first character already has it.
    void toggleNumber(const QString& name, double on);
    void followFirstRun();
    // The shared editor's selection while this text is edited.
    sw::TextRange editingSelection() const;
    // The font the empty text's metrics use: the first font, else the layout default.
    sw::Font metricsFont() const;

    std::shared_ptr<sw::TextStorage> mContents;
    std::shared_ptr<sw::TextStorage> mDefText;
    std::unique_ptr<CCLayoutManager> mSpacingLayoutManager;
    std::unique_ptr<sw::TextContainer> mSpacingTextContainer;
    bool m_bIsEditing = false;
    bool m_bIsNewText = true;
    std::unique_ptr<CCLayoutManager> mLayoutManager;
    std::unique_ptr<sw::TextContainer> mContainer;
    QImage mShadowCash;
    bool m_bIsCircleText;
    double _dSnapshotFontSize = 3.0;
    sw::TextEditingHost* mEditingHost = nullptr;
    std::function<void()> mEditingTakenAway;
};
