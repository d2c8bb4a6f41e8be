#pragma once
// A colour of the document model: calibrated RGB with alpha, in floats so that
// archived components survive a round trip unchanged. A value may hold no
// colour at all (an archived "no colour" reads back as one).

class QColor;
class QPainter;

class CDDColor
{
public:
    // Lifecycle
    CDDColor(); // white
    CDDColor(float r, float g, float b, float a);
    // Holds the platform colour; an invalid QColor gives a value without colour.
    explicit CDDColor(const QColor& color);
    static CDDColor noColor();

    // Properties
    bool hasColor() const { return mHasColor; }
    float red() const { return mRed; }
    float green() const { return mGreen; }
    float blue() const { return mBlue; }
    float alpha() const { return mAlpha; }
    // An invalid QColor when there is no colour.
    QColor toQColor() const;

    // Drawing: the colour becomes the painter's pen and brush colour; the
    // pen's width and dashes stay. Nothing happens without a colour.
    void set(QPainter* painter) const;

    // Editing
    void setRGBA(float r, float g, float b, float a);
    // The same colour with another alpha; a value without colour stays so.
    void setOpacity(float alpha);
    void copy(const CDDColor* other);

    bool operator==(const CDDColor& other) const;
    bool operator!=(const CDDColor& other) const { return !(*this == other); }

private:
    bool mHasColor = true;
    float mRed = 1.0f;
    float mGreen = 1.0f;
    float mBlue = 1.0f;
    float mAlpha = 1.0f;
};
