#pragma once
// Lays the text of a text storage out into an ordered list of text containers
// and draws it. Each paragraph is one QTextLayout built without a paint device
// in layout units (points, LayoutUnits); each of its lines is proposed to the
// current container through the typesetter, and a container that answers an
// empty rectangle hands the rest of the text on to the next one. What no
// container takes is overflow.
//
// Everything is asked and answered in characters of the storage (UTF-16 code
// units); where one glyph is meant the kit works on clusters: grapheme clusters,
// joined where a ligature makes one glyph of several. Coordinates are those of
// the container (y down), in points. Layout is done lazily, when a query or a
// drawing needs it; edits of the storage and changes of the containers throw
// away the layout from the first paragraph they touch.

#include "platform/text/TextAttributes.h"
#include "platform/text/TextRange.h"
#include "platform/text/TextStorageObserver.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <memory>

class QPainter;

namespace sw {

class Font;
class TextContainer;
class TextStorage;
class TextView;
class Typesetter;

// One laid-out line.
struct LineFragment
{
    TextRange characterRange;           // its characters, a paragraph's line end included
    TextContainer* container = nullptr; // the container it lies in
    QRectF rect;                        // the whole line, line and paragraph spacing included
    QRectF usedRect;                    // padding + the glyphs' natural width + padding, glyph height
    qreal baseline = 0;                 // y of the baseline
    bool hyphenated = false;            // broken inside a word, a hyphen drawn at its end
    bool isExtraLineFragment = false;   // the empty line after a final line end, or of an empty text
};

// One cluster of glyphs as text on a path places it.
struct GlyphCluster
{
    TextRange characterRange;
    int lineIndex = 0;   // into lineFragments()
    QPointF location;    // pen position relative to the line fragment's origin; y is the baseline
    qreal advance = 0;   // width, kern and letter spacing included
    QRectF boundingRect; // advance wide, line high, in container coordinates
};

class LayoutManager : public TextStorageObserver
{
public:
    LayoutManager();
    ~LayoutManager() override;
    LayoutManager(const LayoutManager&) = delete;
    LayoutManager& operator=(const LayoutManager&) = delete;

    // Text -------------------------------------------------------------------
    // The laid-out text; the layout manager keeps it alive and follows its edits.
    const std::shared_ptr<TextStorage>& textStorage() const;
    void setTextStorage(std::shared_ptr<TextStorage> storage);
    // The look of the extra line fragment of an empty text (the text's last
    // character gives it otherwise); Helvetica 12 by default.
    const TextAttributes& defaultAttributes() const;
    void setDefaultAttributes(const TextAttributes& attributes);

    // Containers (borrowed; a container that is destroyed removes itself) ------
    const QList<TextContainer*>& textContainers() const;
    void addTextContainer(TextContainer* container);
    void insertTextContainer(TextContainer* container, int index);
    void removeTextContainerAtIndex(int index);
    void removeTextContainer(TextContainer* container);
    // Called by a container whose size or padding changed: lays out again from
    // the first paragraph that reaches it.
    void textContainerChangedGeometry(TextContainer* container);

    // Typesetting ------------------------------------------------------------
    Typesetter* typesetter() const;
    void setTypesetter(std::unique_ptr<Typesetter> typesetter);
    // Words are hyphenated on lines that, broken without hyphenation, would be
    // filled less than this fraction of their width; below 0.05 never.
    float hyphenationFactor() const;
    void setHyphenationFactor(float factor);
    // The dictionary's language ("en_US"); the system's by default.
    QString hyphenationLanguage() const;
    void setHyphenationLanguage(const QString& language);

    // Invalidation -----------------------------------------------------------
    // Throws away the layout from the paragraph that holds range's start.
    void invalidateLayout(const TextRange& characterRange);
    void invalidateAllLayout();
    void ensureLayout();
    // Whether laid-out lines are kept (and their memory held).
    bool keepsLayout() const;

    // Queries by character ---------------------------------------------------
    // Every laid-out line in order (the extra line fragment last, when there is one).
    QList<LineFragment> lineFragments();
    QList<LineFragment> lineFragments(TextContainer* container);
    // The characters laid into the container (empty at the end of what was laid
    // out before it when none were).
    TextRange characterRangeForTextContainer(TextContainer* container);
    // The container of the character; null for overflow. effectiveRange gets the
    // container's characters.
    TextContainer* textContainerForCharacter(int index, TextRange* effectiveRange = nullptr);
    // The first character that no container took (the text's length when all fit).
    int firstUnlaidCharacterIndex();
    bool hasOverflow();
    // The line fragment and used rectangles of the line holding the character;
    // effectiveRange gets the line's characters. Empty for overflow.
    QRectF lineFragmentRectForCharacter(int index, TextRange* effectiveRange = nullptr);
    QRectF lineFragmentUsedRectForCharacter(int index, TextRange* effectiveRange = nullptr);
    // The character's pen position: x from the line fragment's left edge, y the
    // baseline from the fragment's top.
    QPointF locationForCharacter(int index);
    // The rectangle around the range's part inside the container: across its
    // lines, as high as their line fragments.
    QRectF boundingRectForCharacterRange(const TextRange& range, TextContainer* container);
    // The character whose cluster lies under (or nearest to) point; fraction
    // (when given) gets how far across that cluster point lies (0 to 1).
    int characterIndexForPoint(const QPointF& point, TextContainer* container, qreal* fraction = nullptr);
    // The union of the used rectangles of the container's lines.
    QRectF usedRectForTextContainer(TextContainer* container);
    // The empty line after a final line end, or the one line of an empty text.
    QRectF extraLineFragmentRect();
    QRectF extraLineFragmentUsedRect();
    TextContainer* extraLineFragmentTextContainer();

    // Clusters ---------------------------------------------------------------
    // The cluster holding the character.
    TextRange clusterRangeForCharacter(int index);
    // The clusters of the laid-out characters of range, in order; line ends are
    // left out.
    QList<GlyphCluster> glyphClusters(const TextRange& range);

    // Drawing (painter in points, origin = the container's top-left) ----------
    // The hook for what lies under the glyphs: the runs' background colours here.
    virtual void drawBackground(QPainter* painter, const TextRange& range, const QPointF& origin);
    virtual void drawGlyphs(QPainter* painter, const TextRange& range, const QPointF& origin);
    // Background, then glyphs.
    void draw(QPainter* painter, const TextRange& range, const QPointF& origin);

    // Views ------------------------------------------------------------------
    // The view of the container that holds the start of the (shared) selection.
    TextView* textViewForBeginningOfSelection();

    // Font metrics in layout units -------------------------------------------
    // Ascent + descent + leading of the font.
    static qreal defaultLineHeightForFont(const Font& font);

protected:
    void textStorageEdited(TextStorage& storage, int mask, const TextRange& editedRange, int changeInLength,
                           const TextRange& invalidatedRange) override;

private:
    friend class TextContainer;
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace sw
