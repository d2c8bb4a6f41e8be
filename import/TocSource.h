#pragma once
// Where tables of contents of audio CDs come from. Each is given in the form of
// the platform's ".TOC.plist" file:
//   {"Sessions": [{"Leadout Block": int, "Track Array": [{"Start Block": int, "Data": bool}, ...]}, ...]}
// with blocks counted as CDDB counts them (the first track normally at 150).

#include <QStringList>
#include <QVariantList>

namespace sw {

class TocSource
{
public:
    virtual ~TocSource();
    // One table per drive holding a disc, in drive order.
    virtual QVariantList tablesOfContents() = 0;
    // Where tables of contents are looked for: the drives, with a disc or without.
    virtual QStringList drives() = 0;
};

} // namespace sw
