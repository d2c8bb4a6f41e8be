#pragma once
// A document of one design element shown in a disc editing view, and the small
// components the view tests place on it.
#include "kernel/components/CFTComponent.h"
#include "kernel/components/CFTPicture.h"
#include "kernel/document/CFTCDDocument.h"
#include "kernel/document/CFTDocumentController.h"
#include "kernel/view/CFTCDView.h"

#include <QRectF>

namespace viewtest {

// A picture is picked anywhere inside its rectangle, which keeps picking
// cases easy to read.
inline CFTPicture* picture(const QRectF& r)
{
    auto* component = new CFTPicture;
    component->SetOrigin(r.x(), r.y());
    component->SetSize(r.width(), r.height());
    return component;
}

struct Scene
{
    // A card without a hole unless the type is a disc's.
    explicit Scene(double width = 200, double height = 150, documentType type = kDocumentBusinessCard,
                   CFTCDDocument* element = nullptr)
        : element(element ? element : new CFTCDDocument)
    {
        this->element->setSize(width, height);
        this->element->setDocumentType(type);
        if (type != kDocumentDiscLabel) {
            CFTCDDocument::Format card = this->element->format();
            card.innerDiameterSmall = card.innerDiameterLarge = 0;
            this->element->setFormat(card);
        }
        controller.AddDocument(this->element);
    }

    template <class Component> Component* add(Component* component, bool back = false, int side = 0)
    {
        element->AddObject(component, side, back);
        return component;
    }
    const std::vector<CFTComponent*>& front() const { return element->GetComponents(0, false); }
    const std::vector<CFTComponent*>& back() const { return element->GetComponents(0, true); }

    CFTDocumentController controller; // owns the element
    CFTCDDocument* element;
    CFTCDView view{&controller};
};

} // namespace viewtest
