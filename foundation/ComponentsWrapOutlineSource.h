#pragma once
// A wrapping text container's outline source over the design element or the
// editing view: it asks their GetIntersectPathForRect and hands on the owners'
// wrapping outlines, flattened as they keep them.

#include "text/WrapOutlineSource.h"

class CFTComponentsInterface;

class ComponentsWrapOutlineSource : public WrapOutlineSource
{
public:
    explicit ComponentsWrapOutlineSource(const CFTComponentsInterface* components = nullptr)
        : m_components(components)
    {
    }

    const CFTComponentsInterface* components() const { return m_components; }
    void setComponents(const CFTComponentsInterface* components) { m_components = components; }

    // Nothing without an interface.
    void appendOutlines(const Request& request, std::vector<WrapOutline>& outlines) const override;

private:
    const CFTComponentsInterface* m_components;
};
