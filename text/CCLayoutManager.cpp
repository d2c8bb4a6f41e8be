#include "text/CCLayoutManager.h"

#include "text/CCTextTagAttribute.h"
#include "text/SystemAttributeName.h"

#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextView.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

CCLayoutManager::CCLayoutManager() = default;

CCLayoutManager::~CCLayoutManager() = default;

int CCLayoutManager::getHighlightedDataField() const
{
    return _highlightedTextTag;
}

void CCLayoutManager::setHighlightedDataField(int tag)
{
    if (tag == _highlightedTextTag)
        return;
    if (_highlightedTextTag != 0) {
        for (sw::TextContainer* container : textContainers()) {
            if (sw::TextView* view = container->textView())
                view->setNeedsDisplay();
        }
    } else if (sw::TextView* view = textViewForBeginningOfSelection()) {
        // Before the tag is stored: the view drops a highlight when its
        // selection changes, which must not undo this one.
        view->setSelectedRange(sw::TextRange(view->selectedRange().location, 0));
    }
    _highlightedTextTag = tag;
}

void CCLayoutManager::drawGlyphs(QPainter* painter, const sw::TextRange& range, const QPointF& origin)
{
    if (_highlightedTextTag != 0 && textStorage())
        paintHighlightedField(painter, range, origin);
    LayoutManager::drawGlyphs(painter, range, origin);
}

void CCLayoutManager::paintHighlightedField(QPainter* painter, const sw::TextRange& range,
                                            const QPointF& origin)
{
    const sw::TextStorage& text = *textStorage();
    // A field may run on from one container into the next: each container paints
    // its own lines of it, so the rectangles are those of the drawn container.
    sw::TextContainer* drawn = textContainerForCharacter(range.location);
    if (!drawn)
        return;
    const QColor fill = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    int index = range.location;
    while (index < range.end()) {
        sw::TextRange run;
        const auto tag =
            CCTextTagAttribute::fromAttribute(text.attributeAt(sw::AttributeName::TextTag, index, &run));
        index = qMax(run.end(), index + 1);
        if (!tag || tag->tag() != _highlightedTextTag)
            continue;
        // Line by line: from the field's start (or a line's start) to the end of
        // its line or of the field.
        int position = run.location;
        while (position < run.end()) {
            sw::TextRange line;
            lineFragmentRectForCharacter(position, &line);
            if (line.isEmpty())
                break;
            const int stop = qMin(line.end(), run.end());
            const QRectF rect = boundingRectForCharacterRange(sw::TextRange::fromTo(position, stop), drawn);
            if (!rect.isNull())
                painter->fillRect(rect.translated(origin), fill);
            position = stop;
        }
    }
}
