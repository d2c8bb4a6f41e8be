#pragma once
// One cell of the label palette: a design-element format's outline thumbnail
// at the top and its user name centred below it.

#include "kernel/catalogues/CCDDesignElementFormat.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

class CCDLabelCell
{
public:
    static constexpr double kWidth = 110;
    static constexpr double kHeight = 80;
    static constexpr double kImageHeight = 64;

    // Null clears the cell.
    void setDesignElementFormat(const CCDDesignElementFormat* format);
    bool isEmpty() const { return !m_format; }
    QString labelName() const { return m_labelName; }
    QString toolTip() const { return m_toolTip; }
    // Drawn when first asked for: the palette sits on a page of the print
    // sheet that a print mostly never shows.
    const QImage& image() const;
    void drawWithFrame(QPainter& painter, const QRectF& frame) const;

    // A name of 21 characters or more becomes its first 18 and "...", cut
    // between whole characters.
    static QString shortName(const QString& name);

private:
    std::optional<CCDDesignElementFormat> m_format;
    mutable QImage m_image;
    QString m_labelName;
    QString m_toolTip;
};
