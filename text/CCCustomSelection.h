#pragma once
// What a layout manager offers when it can highlight a data field: the text
// views ask for it (dynamic_cast) before they treat a highlighted field as one
// unit.

class CCCustomSelection
{
public:
    virtual ~CCCustomSelection() = default;
    // The tag (textTagAttribute) of the highlighted data field; 0 for none.
    virtual int getHighlightedDataField() const = 0;
    virtual void setHighlightedDataField(int tag) = 0;
};
