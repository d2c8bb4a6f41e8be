/*
 * Finds paper formats by id, whole or in part, and measures the first label of a match. The exact
 * lookup falls back from the shared built-in catalogue to the user's formats, while the
 * containment lookup, on which firstLabelRect builds, searches the built-in ones alone.
 */
#include "printing/PaperFormatLookup.h"

#include "kernel/catalogues/CCDPaperFormats.h"

#include <QRectF>

std::shared_ptr<const CCDPaperFormat> PaperFormatLookup::formatWithId(const QString& id)
{
    if (id.isEmpty())
        return nullptr;
    for (const CCDPaperFormats::BuiltIn& format : CCDPaperFormats::getShared().formatArray()) {
        if (format->idString() == id)
            return format;
    }
    return CCDPaperFormats::customFormatByID(id);
}

std::shared_ptr<const CCDPaperFormat> PaperFormatLookup::formatContaining(const QString& fragment)
{
    // Every string contains the empty one, so without this test an empty fragment would find the
    // first built-in format.
    if (fragment.isEmpty())
        return nullptr;
    for (const CCDPaperFormats::BuiltIn& format : CCDPaperFormats::getShared().formatArray()) {
        if (format->idString().contains(fragment))
            return format;
    }
    return nullptr;
}

QRectF PaperFormatLookup::firstLabelRect(const QString& fragment)
{
    const auto format = formatContaining(fragment);
    if (!format || format->labelArray().empty())
        return QRectF();
    const CCDLabelFormat& label = *format->labelArray().front();
    return QRectF(0, 0, label.width(), label.height());
}
