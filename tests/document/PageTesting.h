#pragma once
// Documents of several design elements and the page notifications they post,
// for the document's and the canvas's design-element tests.

#include "document/CCDDocument.h"
#include "kernel/document/CFTCDDocument.h"
#include "platform/NotificationCenter.h"

#include <memory>
#include <vector>

namespace pagetest {

// The document's first element and count - 1 more, each a different width.
inline std::vector<CFTCDDocument*> addElements(CCDDocument& document, CFTCDDocument* first, int count)
{
    std::vector<CFTCDDocument*> list{first};
    for (int i = 1; i < count; ++i) {
        auto made = std::make_unique<CFTCDDocument>();
        made->setSize(100 + i, 100);
        list.push_back(made.get());
        document.addDesignElement(std::move(made));
    }
    return list;
}

// Counts "Page Count Changed" and "Active Page Changed" of the document.
struct PageNotes
{
    int pageCount = 0;
    int activePage = 0;
    explicit PageNotes(CCDDocument* document)
    {
        auto& center = sw::NotificationCenter::defaultCenter();
        center.addObserver(this, "Page Count Changed", document, [this](const auto&) { ++pageCount; });
        center.addObserver(this, "Active Page Changed", document, [this](const auto&) { ++activePage; });
    }
    ~PageNotes() { sw::NotificationCenter::defaultCenter().removeObserver(this); }
    PageNotes(const PageNotes&) = delete;
    PageNotes& operator=(const PageNotes&) = delete;
};

} // namespace pagetest
