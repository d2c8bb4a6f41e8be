/*
 * Decides which catalogue formats the paper chooser lists. Each criterion is a test of its own
 * that changes nothing; passesFilters joins the three pop-up tests, passes adds the search, and
 * filter runs passes over the catalogue and hands back shared pointers to the same formats.
 */
#include "printing/PaperFormatFilter.h"

bool PaperFormatFilter::passesManufacturer(const CCDPaperFormat& format) const
{
    // An empty title filters nothing, just like the "All" title, so a newly made filter lets every
    // format through.
    return manufacturer == allTitle || manufacturer.isEmpty() || manufacturer == format.manufacturer();
}

bool PaperFormatFilter::passesPaperSize(const CCDPaperFormat& format) const
{
    return paperSize == allTitle || paperSize.isEmpty() || paperSize == format.paperSizeString();
}

bool PaperFormatFilter::passesElement(const CCDPaperFormat& format) const
{
    if (elementItem <= 0)
        return true;
    for (const auto& label : format.labelArray()) {
        // Item 1 looks for label type 3 and item 20 for type 22; one such label on the sheet is
        // enough.
        if (label->labelType() == elementItem + 2)
            return true;
    }
    return false;
}

bool PaperFormatFilter::passesSearch(const CCDPaperFormat& format) const
{
    if (search.isEmpty())
        return true;
    const QString fields[] = {format.idString(), format.manufacturer(), format.paperSizeString()};
    for (const QString& word : search.split(u' ')) {
        if (word.isEmpty())
            continue;
        for (const QString& field : fields) {
            if (field.contains(word, Qt::CaseInsensitive))
                return true;
        }
    }
    // A search of blanks only ends here too: it is not empty, yet yields no word to match.
    return false;
}

bool PaperFormatFilter::passesFilters(const CCDPaperFormat& format) const
{
    return passesManufacturer(format) && passesPaperSize(format) && passesElement(format);
}

bool PaperFormatFilter::passes(const CCDPaperFormat& format) const
{
    return passesFilters(format) && passesSearch(format);
}

std::vector<std::shared_ptr<const CCDPaperFormat>>
PaperFormatFilter::filter(const std::vector<std::shared_ptr<const CCDPaperFormat>>& formats) const
{
    std::vector<std::shared_ptr<const CCDPaperFormat>> result;
    for (const auto& format : formats) {
        // Null entries are skipped before they would be dereferenced.
        if (format && passes(*format))
            result.push_back(format);
    }
    return result;
}
