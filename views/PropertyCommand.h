#pragma once
// A value and a component handed to the canvas by selector through the action
// router as the sender ("setObject:Bound:" arrives as
// `setObject_Bound(QObject* sender)`): the Text page's start of an in-place edit,
// and whoever drives the canvas's primitives (a script, a test). The answerer
// reads the value and the component from it.
#include <QObject>
#include <QVariant>

#include <memory>

class CFTComponent;

namespace sw {

class Image;

class PropertyCommand : public QObject
{
    Q_OBJECT
public:
    PropertyCommand(const QVariant& value, CFTComponent* component) : m_value(value), m_component(component)
    {
    }
    // A picture as the value (fill pictures, masks).
    PropertyCommand(std::shared_ptr<Image> image, CFTComponent* component)
        : m_image(std::move(image)), m_component(component)
    {
    }
    QVariant value() const { return m_value; }
    const std::shared_ptr<Image>& image() const { return m_image; }
    CFTComponent* component() const { return m_component; }

private:
    QVariant m_value;
    std::shared_ptr<Image> m_image;
    CFTComponent* m_component; // borrowed
};

} // namespace sw
