#pragma once
// One printable sheet: a sheet of labels of some manufacturer, or the disc tray
// of a printer that prints on discs, or the disc itself for LightScribe and
// Labelflash drives, with the positions of its labels (points, from the sheet's
// top-left corner).
//
// The kind of page (paperSizeType): 0 custom, 1 US Letter, 2 A3, 3 A4, 4 A4-Long,
// 5 US Letter ("NA-Letter" in the resource), 6 A5, 7 "CD-R Tray C", 8 "HP CD
// Tray", 9 "Primera CD Tray". The page size follows the kind whenever the kind is
// set; a custom size sets the kind to 0.

#include "kernel/catalogues/CCDLabelFormat.h"

#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

class CCDPaperFormat
{
public:
    // ---- lifecycle
    CCDPaperFormat() = default;
    // Shares the strings, copies kind, flag and every label; the custom size
    // becomes the other's effective page size.
    CCDPaperFormat(const CCDPaperFormat& other);
    CCDPaperFormat& operator=(const CCDPaperFormat& other);
    CCDPaperFormat(CCDPaperFormat&&) = default;
    CCDPaperFormat& operator=(CCDPaperFormat&&) = default;

    // ---- properties
    QString manufacturer() const { return m_manufacturer; }
    void setManufacturer(const QString& manufacturer) { m_manufacturer = manufacturer; }
    QString idString() const { return m_id; }
    void setId(const QString& id) { m_id = id; }
    QString description() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }
    int paperSize() const { return m_paperSize; }
    // Sets the kind and the page size to the kind's standard size.
    void setPaperSize(int kind);
    QSizeF customPaperSize() const { return m_customPaperSize; }
    // Sets the kind to 0 and the page size to size (single precision).
    void setCustomPaperSize(const QSizeF& size);
    bool directToDisc() const { return m_directToDisc; }
    void setDirectToDisc(bool direct) { m_directToDisc = direct; }
    // The localised name of the kind ("US", "A4" ..., "Unknown Paper Size").
    QString paperSizeString() const;
    // The manufacturer is exactly "LightScribe".
    bool isLightScribe() const;
    // The manufacturer contains "Labelflash", ignoring case.
    bool isLabelFlash() const;

    // ---- labels
    const std::vector<std::unique_ptr<CCDLabelFormat>>& labelArray() const { return m_labels; }
    int labelCount() const { return int(m_labels.size()); }
    // Appends a copy; answers the stored label.
    CCDLabelFormat* addLabel(const CCDLabelFormat& label);
    // Nothing for an index outside the list.
    void removeLabelAtIndex(int index);
    // Null (and a log line) for an index outside the list.
    CCDLabelFormat* labelAtIndex(int index) const;
    // The first label of that type, -1 / null when none.
    int labelIndexWithType(int type) const;
    CCDLabelFormat* labelFormatWithType(int type) const;
    // The first label of the same type whose centre lies less than 0.001 points
    // from the given label's centre; -1 when none.
    int labelIndexWithLabel(const CCDLabelFormat& label) const;

    // ---- sizes
    // The standard size of a kind in points (0, 1 and 5: US Letter); 0 x 0 for
    // an unknown kind.
    static QSizeF paperSizeBySizeType(int kind);
    // The custom size for kind 0, else the kind's standard size.
    static QSizeF paperSizeForPaperFormat(const CCDPaperFormat& format);

    // ---- the stored form (an entry of "FTCustomPaperFormats")
    // "Manufacturer", "ID", "PageSize" (the kind's user-default key), for kind 0
    // "CustomPageSize" {"Width", "Height"}, "DirectToDisc" when set, "Labels".
    static QVariantMap dictionaryFromPaperFormat(const CCDPaperFormat& format);
    static std::unique_ptr<CCDPaperFormat> paperFormatFromDictionary(const QVariantMap& dictionary);

private:
    QString m_manufacturer;
    QString m_id;
    QString m_description;
    int m_paperSize = 0;
    QSizeF m_customPaperSize{0, 0};
    bool m_directToDisc = false;
    std::vector<std::unique_ptr<CCDLabelFormat>> m_labels;
};
