/*
 * Reduces a spin box to its arrows and reports each step through clicked(), after the value has
 * changed.
 */
#include "inspector/Stepper.h"

#include <QLineEdit>

namespace sw {

Stepper::Stepper(QWidget* parent) : QDoubleSpinBox(parent)
{
    setRange(-1e9, 1e9);
    setDecimals(6);
    setKeyboardTracking(false);
    lineEdit()->hide();
    setFixedWidth(19);
}

void Stepper::stepBy(int steps)
{
    {
        // Holds back the spin box's own signals during the step; the scope must end before
        // clicked() is emitted, or that would be blocked too.
        const QSignalBlocker quiet(this);
        QDoubleSpinBox::stepBy(steps);
    }
    emit clicked();
}

} // namespace sw
