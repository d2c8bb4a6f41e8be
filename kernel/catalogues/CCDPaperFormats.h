#pragma once
// The catalogue of paper and label-sheet formats: the built-in formats read once
// from the resource "PaperFormats.xml", and on the class side the user's own
// formats kept in the user default "FTCustomPaperFormats". The shared catalogue
// answers the environment's choice of a paper format for a design element.
//
// The resource: the root element holds one element per format (any tag) with the
// fields (tags compared ignoring case) Manufacturer, ID, DirectToDisc (present:
// a disc tray), PageSize ("Letter", "A4", ... ignoring case; anything else is
// "NA-Letter", logged) and Labels, one child per label position with LabelType
// (a type key), X, Y, Width, Height or Diameter, HoleDiameter and CornerRadius in
// millimetres. Other paper fields are skipped; give the manufacturer before the
// labels (an "Avery" label of type 11 is read as type 12).
//
// Built-in formats are handed out read-only; the user's formats are the
// catalogue's own objects, which the custom paper-format editor changes and then
// saves with updateCustomFormats.

#include "kernel/catalogues/CCDPaperFormat.h"

#include <QStringList>

#include <memory>
#include <vector>

class QByteArray;

class CCDPaperFormats
{
public:
    using BuiltIn = std::shared_ptr<const CCDPaperFormat>;
    using Custom = std::shared_ptr<CCDPaperFormat>;

    // ---- the shared catalogue
    // Created and read on first use.
    static CCDPaperFormats& getShared();
    // Makes the shared catalogue the environment's paper catalogue (start-up).
    static void installInEnvironment();
    // Forgets the shared catalogue and the user's formats (tests).
    static void resetShared();

    CCDPaperFormats() = default;

    // ---- vocabularies
    // The type of a type key (exact, case-sensitive); 36 for any other string.
    static int getLabelTypeForXmlString(const QString& key);
    // The type key of types 3 to 35; the empty string for any other value.
    static QString getXmlStringForLabelType(int type);
    // User-default key -> kind (exact): "Custom" 0, "Letter" and "NA-Letter" 1,
    // "A3" 2, "A4" 3, "A4-Long" 4, "A5" 6, "CD-R Tray C" 7, "HP CD Tray" 8,
    // "Primera CD Tray" 9; anything else 0.
    static int getPaperSizeTypeForXmlString(const QString& key);
    // Kind -> user-default key (5 is written "Letter"; unknown kinds "").
    static QString getXmlStringForPaperSizeType(int kind);

    // ---- the user's formats
    static std::vector<Custom>& sharedCustomFormats();
    // Replaces the user's formats by those stored (none when absent).
    static void loadCustomFormats();
    // Written before it returns; false when the settings could not be written.
    static bool saveCustomFormats();
    static void updateCustomFormats();
    // These two write the settings in the background.
    static void addCustomPaperFormat(const Custom& format);
    // Removes that same object.
    static void removeCustomPaperFormat(const CCDPaperFormat* format);
    // The first user format whose id equals id exactly; null when none.
    static Custom customFormatByID(const QString& id);

    // ---- the built-in formats
    // Reads the resource into this catalogue; false when it cannot be read.
    bool parseXmlFile();
    // The formats a resource holds and their distinct manufacturers; *ok false
    // when it is not well-formed XML.
    static std::vector<BuiltIn> parsePaperFormats(const QByteArray& xml, QStringList* manufacturers = nullptr,
                                                  bool* ok = nullptr);
    int paperCount() const { return int(m_formatArray.size()); }
    const std::vector<BuiltIn>& formatArray() const { return m_formatArray; }
    const QStringList& manufacturerArray() const { return m_manufacturerArray; }
    // Null (and a log line) outside 0 to count - 1.
    BuiltIn paperFormatAtIndex(int index) const;
    // paperFormatByIdOrNil (null for an empty id).
    BuiltIn paperFormatById(const QString& id) const;
    // The built-in format of exactly that id, else the first whose id contains
    // it (the environment finds the Labelflash format by "Labelflash").
    BuiltIn paperFormatByIdOrNil(const QString& id) const;
    // The first built-in, then user, format that is not a disc tray and has a
    // label of the type (the user's formats as loaded; this does not load them).
    BuiltIn paperFormatByDesignElementType(int type) const;
    // Diagnostic: writes the formats of that id with their labels to the log.
    void logPageWithName(const QString& id) const;

    static const QString kDefaultsKey; // "FTCustomPaperFormats"

private:
    std::vector<BuiltIn> m_formatArray;
    QStringList m_manufacturerArray;
};
