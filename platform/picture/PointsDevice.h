#pragma once
// A page whose units are points (72 per inch), painted through an engine of its
// owner's: what the PDF writer's probe and a recording see a drawing on.

#include <QPaintDevice>
#include <QSizeF>

namespace sw {

class PointsDevice : public QPaintDevice
{
public:
    // The engine stays its owner's and must outlive the painting.
    PointsDevice(const QSizeF& size, QPaintEngine* engine);

    QPaintEngine* paintEngine() const override { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int m_width;
    int m_height;
    QPaintEngine* m_engine;
};

} // namespace sw
