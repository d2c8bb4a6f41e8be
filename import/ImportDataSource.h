#pragma once
// What an import source (a sheet, or a pane standing in for one) answers the
// canvas when it asks for data to refill the document's data holders.

#include <QVariantList>

class ImportDataSource
{
public:
    virtual ~ImportDataSource() = default;

    // The chosen import records (QVariantMaps of field name to value), possibly
    // led by the array of column names of a text file; at most 400 records.
    virtual QVariantList getData() const = 0;
    // Artwork records (QVariantMaps holding "Image Path", the path of a picture
    // file, or "image", a picture; "name" and "hint" for a thumbnail grid).
    virtual QVariantList getArtWorks() const = 0;
};
