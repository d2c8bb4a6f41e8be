/*
 * Answers catalogue questions from two in-memory lists that a test fills directly. Lookups find a
 * FixtureFormat and pass it through wrap(), which disguises it as a CCDPaperFormat handle;
 * questions about a format turn the handle back with unwrap(). Only handles made by this class may
 * therefore be passed in, and no other code may look inside them.
 */
#pragma once
// A small paper catalogue for tests: formats with an id, the types of their
// labels, and the types their label formats cover, handed out as CCDPaperFormat
// handles that only this class reads.

#include "foundation/PaperFormatCatalogue.h"

#include <QList>
#include <vector>

namespace sw::test {

struct FixtureFormat
{
    QString id;
    QList<int> labelTypes;       // the label array's types
    QList<int> labelFormatTypes; // what labelFormatWithType finds a label for
    // Hides the format from the search by design element type; lookups by id and firstFormat()
    // still return it.
    bool direct = false;
};

class FixtureCatalogue : public sw::PaperFormatCatalogue
{
public:
    std::vector<std::shared_ptr<FixtureFormat>> builtIn, custom;

    static QString idOf(const CCDPaperFormat* format) { return format ? unwrap(*format).id : QString(); }

    Format paperFormatById(const QString& id) const override { return find(builtIn, id); }
    Format customFormatByID(const QString& id) const override { return find(custom, id); }
    bool hasLabelOfType(const CCDPaperFormat& format, int type) const override
    {
        return unwrap(format).labelTypes.contains(type);
    }
    bool hasLabelFormatWithType(const CCDPaperFormat& format, int type) const override
    {
        return unwrap(format).labelFormatTypes.contains(type);
    }
    // Built-in formats come before custom ones and the first match in list order wins, so the
    // order in which a test adds them matters.
    Format paperFormatByDesignElementType(int type) const override
    {
        for (const auto* list : {&builtIn, &custom})
            for (const auto& format : *list)
                if (!format->direct && format->labelTypes.contains(type))
                    return wrap(format);
        return nullptr;
    }
    Format firstFormat() const override { return builtIn.empty() ? nullptr : wrap(builtIn.front()); }
    QVariantMap dictionaryFromPaperFormat(const CCDPaperFormat& format) const override
    {
        return {{"ID", unwrap(format).id}};
    }

private:
    // The aliasing constructor shares ownership of the FixtureFormat, so a handle keeps it alive
    // even after the lists are cleared.
    static Format wrap(const std::shared_ptr<FixtureFormat>& format)
    {
        return Format(format, reinterpret_cast<const CCDPaperFormat*>(format.get()));
    }
    static const FixtureFormat& unwrap(const CCDPaperFormat& format)
    {
        return *reinterpret_cast<const FixtureFormat*>(&format);
    }
    // An empty id finds nothing, even if a format with an empty id is listed.
    static Format find(const std::vector<std::shared_ptr<FixtureFormat>>& list, const QString& id)
    {
        for (const auto& format : list)
            if (!id.isEmpty() && format->id == id)
                return wrap(format);
        return nullptr;
    }
};

// Empty labelFormats means the same types as labels: {3} alone answers both label questions for 3,
// while {3} with {4} has a label of type 3 but a label format only for 4.
inline std::shared_ptr<FixtureFormat> format(const QString& id, QList<int> labels,
                                             QList<int> labelFormats = {}, bool direct = false)
{
    if (labelFormats.isEmpty())
        labelFormats = labels;
    return std::make_shared<FixtureFormat>(FixtureFormat{id, labels, labelFormats, direct});
}

} // namespace sw::test
