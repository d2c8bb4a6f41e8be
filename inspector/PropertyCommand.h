#pragma once
// One property change a page asks of the canvas, sent by selector through the
// action router as the sender ("setLineWidth:forObject:" arrives as
// `setLineWidth_forObject(QObject* sender)`); the answerer reads the value and
// the component from it.
#include <QObject>
#include <QVariant>

class CFTComponent;

namespace sw {

class PropertyCommand : public QObject
{
    Q_OBJECT
public:
    PropertyCommand(const QVariant& value, CFTComponent* component) : m_value(value), m_component(component)
    {
    }
    QVariant value() const { return m_value; }
    CFTComponent* component() const { return m_component; }

private:
    QVariant m_value;
    CFTComponent* m_component; // borrowed
};

} // namespace sw
