#pragma once
// What the off-screen renderer asks of a design element in document mode: its
// sides are the pages. The kernel's design element implements it.

#include <vector>

class CDDDrawableComponent;
class CFTComponentsInterface;

class CDDRenderableDocument
{
public:
    virtual ~CDDRenderableDocument() = default;

    virtual int sideCount() const = 0;
    // The back (true) or front list of a side, in drawing order.
    virtual std::vector<CDDDrawableComponent*> drawableComponents(int side, bool back) const = 0;
    // Handed to every component's drawing, for text wrapping.
    virtual const CFTComponentsInterface* componentsInterface() const = 0;
    // Gives smart fields their current values before a page is drawn.
    virtual void validateObjectsValue() const = 0;
};
