#include "views/LengthField.h"

#include <QDoubleSpinBox>
#include <QSignalBlocker>

#include <cmath>

namespace sw {

void LengthField::setRange(QDoubleSpinBox* field, double minimum, double maximum)
{
    const double scale = std::pow(10.0, field->decimals());
    // Held off by a hair, so that a minimum already at the precision stays where it is.
    if (minimum > 0)
        minimum = std::ceil(minimum * scale - 1e-6) / scale;
    field->setRange(minimum, maximum);
}

void LengthField::show(QDoubleSpinBox* field, double points, double factor)
{
    {
        const QSignalBlocker quiet(field);
        field->setValue(points * factor);
    }
    m_shown = field->value();
    m_factor = factor;
    m_showing = true;
    // Held to the range, the field gives what it shows.
    const double halfStep = 0.5 * std::pow(10.0, -field->decimals());
    m_points = std::abs(m_shown - points * factor) <= halfStep + 1e-9 ? points : m_shown / factor;
}

double LengthField::points(const QDoubleSpinBox* field) const
{
    if (m_showing && field->value() == m_shown)
        return m_points;
    return field->value() / m_factor;
}

} // namespace sw
