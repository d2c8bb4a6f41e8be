#pragma once
// One cell of the label palette: a design-element format's outline thumbnail
// at the top and its user name centred below it.

#include <QImage>
#include <QRectF>
#include <QString>

class CCDDesignElementFormat;
class QPainter;

class CCDLabelCell
{
public:
    static constexpr double kWidth = 110;
    static constexpr double kHeight = 80;
    static constexpr double kImageHeight = 64;

    // Null clears the cell.
    void setDesignElementFormat(const CCDDesignElementFormat* format);
    bool isEmpty() const { return m_image.isNull(); }
    QString labelName() const { return m_labelName; }
    QString toolTip() const { return m_toolTip; }
    const QImage& image() const { return m_image; }
    void drawWithFrame(QPainter& painter, const QRectF& frame) const;

    // A name of 21 characters or more becomes its first 18 and "...", cut
    // between whole characters.
    static QString shortName(const QString& name);

private:
    QImage m_image;
    QString m_labelName;
    QString m_toolTip;
};
