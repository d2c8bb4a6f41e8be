#pragma once
// The paper chooser's three filters and its search over the catalogue: a
// format is listed when its manufacturer and paper-size name equal the chosen
// titles (or the title is "All"), one of its labels has the chosen element
// type (item i stands for type i + 2; item 0 is "All"), and, with search text,
// one of the text's words occurs in its id, manufacturer or paper-size name,
// ignoring case. Words are split at single blanks; empty words match nothing.

#include "kernel/catalogues/CCDPaperFormat.h"

#include <QString>

#include <memory>
#include <vector>

class PaperFormatFilter
{
public:
    QString allTitle;     // the localised "All"
    QString manufacturer; // a title, or allTitle
    QString paperSize;    // a title, or allTitle
    int elementItem = 0;  // 0 "All", else type elementItem + 2
    QString search;

    bool passesManufacturer(const CCDPaperFormat& format) const;
    bool passesPaperSize(const CCDPaperFormat& format) const;
    bool passesElement(const CCDPaperFormat& format) const;
    bool passesSearch(const CCDPaperFormat& format) const;
    bool passes(const CCDPaperFormat& format) const;
    // The three pop-up filters, without the search text: whether a format to
    // be shown keeps them.
    bool passesFilters(const CCDPaperFormat& format) const;

    // The catalogue formats that pass, in catalogue order.
    std::vector<std::shared_ptr<const CCDPaperFormat>>
    filter(const std::vector<std::shared_ptr<const CCDPaperFormat>>& formats) const;
};
