/*
 * Keeps one fixed table of export formats (PDF, TIFF and JPEG) and answers lookups in it by type
 * name or by file extension. Each row carries a writer that turns the chosen settings into an
 * export request and hands it to the document, which does the rendering. Lookups return pointers
 * into the table itself, which has static storage, so callers don't own them. A new format is a
 * new row here, and the lookups find it unchanged.
 */
#include "document/ExportFormats.h"

#include "document/CCDDocument.h"

namespace sw {

namespace {

// The compression factor has no place in the request: the JPEG writer passes it as an argument of
// its own, and the PDF and TIFF writers leave it unused.
CCDDocument::ExportRequest requestFor(unsigned designElement, const ExportOptions::Settings& settings)
{
    CCDDocument::ExportRequest request;
    request.designElement = designElement;
    request.bleedsSize = settings.bleed();
    request.printCutMarks = settings.printCutMarks;
    request.imageResolution = settings.resolution;
    return request;
}

// A function's own: the rows are made on first use, after the type names they hold.
std::span<const ExportFormat> formats()
{
    // Fields a row leaves out keep the defaults of the struct, so compression stays false for PDF
    // and TIFF.
    static const ExportFormat kFormats[] = {
        {.type = ExportOptions::kPDFType,
         .name = QStringLiteral("PDF"),
         .extensions = {QStringLiteral("pdf")},
         .optionsKey = ExportOptions::kOptionsKey,
         .optionsHeight = 185,
         .write =
             [](const CCDDocument& document, unsigned element, const ExportOptions::Settings& settings,
                QString* error) {
                 return document.PDFDataForComponents(requestFor(element, settings), error);
             }},
        {.type = ExportOptions::kTIFFType,
         .name = QStringLiteral("TIFF"),
         .extensions = {QStringLiteral("tiff"), QStringLiteral("tif")},
         .optionsKey = ExportOptions::kOptionsKey,
         .optionsHeight = 225,
         .write =
             [](const CCDDocument& document, unsigned element, const ExportOptions::Settings& settings,
                QString* error) {
                 return document.TIFFDataForComponents(requestFor(element, settings), error);
             }},
        {.type = ExportOptions::kJPEGType,
         .name = QStringLiteral("JPEG"),
         .extensions = {QStringLiteral("jpg"), QStringLiteral("jpeg")},
         .optionsKey = ExportOptions::kJPEGOptionsKey,
         .compression = true,
         .optionsHeight = 284,
         .write =
             [](const CCDDocument& document, unsigned element, const ExportOptions::Settings& settings,
                QString* error) {
                 return document.JPEGDataForComponents(requestFor(element, settings),
                                                       settings.compressionFactor, error);
             }},
    };
    return kFormats;
}

} // namespace

std::span<const ExportFormat> exportFormats()
{
    return formats();
}

const ExportFormat* exportFormat(const QString& type)
{
    for (const ExportFormat& format : formats())
        if (format.type == type)
            return &format;
    return nullptr;
}

// The extension comes without its dot: "TIF" finds the TIFF row, while ".tif" or an empty string
// finds nothing.
const ExportFormat* exportFormatForExtension(const QString& extension)
{
    for (const ExportFormat& format : formats())
        if (format.extensions.contains(extension, Qt::CaseInsensitive))
            return &format;
    return nullptr;
}

QStringList exportTypes()
{
    QStringList types;
    for (const ExportFormat& format : formats())
        types << format.type;
    return types;
}

} // namespace sw
