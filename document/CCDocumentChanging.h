#pragma once
// What the page strip reads from whatever holds a list of design elements
// (the document, the new-document assistant's design page). Holders post
// "Page Count Changed" and "Active Page Changed" with themselves as object.

#include <QString>
#include <QVariantList>

inline const QString kPageCountChangedNotification = QStringLiteral("Page Count Changed");
inline const QString kActivePageChangedNotification = QStringLiteral("Active Page Changed");

class CCDocumentChanging
{
public:
    virtual ~CCDocumentChanging() = default;
    // Index of the current design element.
    virtual int activeDocument() const = 0;
    // The type id of each design element, in order.
    virtual QVariantList availableDocumentTypes() const = 0;
    // A tool tip for the element; empty when none.
    virtual QString descriptionByDocIndex(unsigned index) const = 0;
};
