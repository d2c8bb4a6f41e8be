#pragma once
// The layout manager of every text of the engine: it remembers which data field
// ("FTTextTag" runs with that tag) is highlighted and paints that field's lines
// in the selected-text colour under the glyphs, wherever it draws them.
// (Layout happens when it is needed, so there is no background layout to turn on.)

#include "text/CCCustomSelection.h"

#include "platform/text/LayoutManager.h"

class CCLayoutManager : public sw::LayoutManager, public CCCustomSelection
{
public:
    CCLayoutManager();
    ~CCLayoutManager() override;

    // Highlight ------------------------------------------------------------------
    int getHighlightedDataField() const override;
    // Changing the tag: a view whose field was highlighted repaints; a first
    // highlight collapses the selection of the view that holds its start.
    void setHighlightedDataField(int tag) override;

    // Drawing --------------------------------------------------------------------
    // Paints the highlighted field's lines in the container that holds the
    // range's start, then draws the glyphs over them.
    void drawGlyphs(QPainter* painter, const sw::TextRange& range, const QPointF& origin) override;

private:
    void paintHighlightedField(QPainter* painter, const sw::TextRange& range, const QPointF& origin);

    int _highlightedTextTag = 0;
};
