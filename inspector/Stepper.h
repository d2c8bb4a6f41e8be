#pragma once
// An arrows-only stepper: a value, an increment and a range; each click on an
// arrow steps once and sends one clicked(). Values set in code send nothing.
#include <QDoubleSpinBox>

namespace sw {

class Stepper : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit Stepper(QWidget* parent = nullptr);
    void stepBy(int steps) override;

signals:
    void clicked();
};

} // namespace sw
