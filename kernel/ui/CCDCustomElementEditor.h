#pragma once
// The custom design-element dialog's preview: the selected element's outline
// in white on dark grey, filling three quarters of the view; plain grey when no
// element is selected.

#include "kernel/catalogues/_CCDCustomElementRepresentation.h"

#include <QWidget>

class CCDCustomElement;

class CCDCustomElementEditor : public QWidget
{
    Q_OBJECT
public:
    explicit CCDCustomElementEditor(QWidget* parent = nullptr);

    // Null shows the empty state.
    void replaceCustomElementParameters(const CCDCustomElement* element);
    bool isEmpty() const { return m_isEmpty; }

    QSize sizeHint() const override { return QSize(240, 180); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isEmpty = false;
    _CCDCustomElementRepresentation m_representation;
};
