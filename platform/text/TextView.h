#pragma once
// What the layout manager needs of a view that shows the text of one of its
// containers (the in-place editor): its selection, and a request to repaint.

#include "platform/text/TextRange.h"

namespace sw {

class TextView
{
public:
    virtual ~TextView() = default;

    virtual TextRange selectedRange() const = 0;
    virtual void setSelectedRange(const TextRange& range) = 0;
    virtual void setNeedsDisplay() = 0;
};

} // namespace sw
