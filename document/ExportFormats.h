#pragma once
// The formats a design element is exported in, one row each, in the format
// pop-up's order: the extensions, the options and the writer of every format
// are read from here and nowhere else spelt. The pop-up's titles come from
// Info.plist ("NSExportableAs"), whose names are the rows' types.

#include "document/ExportOptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <span>

class CCDDocument;

namespace sw {

struct ExportFormat
{
    QString type;           // the pop-up item's type name, also stored with the options
    QString name;           // "PDF": its page of the options window
    QStringList extensions; // the usual one first
    QString optionsKey;     // its options' dictionary in the defaults
    bool compression = false;
    int optionsHeight = 0; // points
    // The design element rendered with the settings; empty, *error saying why, on failure.
    QByteArray (*write)(const CCDDocument& document, unsigned designElement,
                        const ExportOptions::Settings& settings, QString* error) = nullptr;
};

std::span<const ExportFormat> exportFormats();
// Null for a type that is no export format.
const ExportFormat* exportFormat(const QString& type);
// The format an extension names, in any case; null for none.
const ExportFormat* exportFormatForExtension(const QString& extension);
QStringList exportTypes();

} // namespace sw
