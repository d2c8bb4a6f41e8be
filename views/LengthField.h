#pragma once
// A sheet's length field: a spin box that shows points in the user's unit at
// that unit's precision. It gives back what the sheet put into it until the
// user changes it, since rounding to the unit's precision would change a value
// the user never touched (2.5 pt shows as 0.88 mm, which reads back as
// 2.4945 pt).

class QDoubleSpinBox;

namespace sw {

class LengthField
{
public:
    // The range in the unit. A minimum above zero is raised to the field's
    // precision, so that it neither reads as 0 nor lets 0 in.
    static void setRange(QDoubleSpinBox* field, double minimum, double maximum);

    // Shows the length (points) times the factor from points to the unit,
    // without a signal; one outside the field's range is held to it.
    void show(QDoubleSpinBox* field, double points, double factor);
    // The length the field holds, points: the one shown while the field still
    // shows it, else what the user put in.
    double points(const QDoubleSpinBox* field) const;

private:
    double m_points = 0;
    double m_shown = 0;
    double m_factor = 1;
    bool m_showing = false;
};

} // namespace sw
