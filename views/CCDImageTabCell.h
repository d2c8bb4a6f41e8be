#pragma once
// A tab button of a custom tab row: while on, a plate ("tabCellPlashka") is
// drawn behind its title or picture. The inverted kind shows the plate upside
// down (for rows under their content).

#include <QAbstractButton>

class CCDImageTabCell : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CCDImageTabCell(const QString& title, QWidget* parent = nullptr, bool inverted = false);

    bool isInverted() const { return m_inverted; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_inverted;
};

class CCDImageTabCellInverted : public CCDImageTabCell
{
    Q_OBJECT
public:
    explicit CCDImageTabCellInverted(const QString& title, QWidget* parent = nullptr)
        : CCDImageTabCell(title, parent, true)
    {
    }
};
