#pragma once
// What a document file or the components on a pasteboard may expand into.
// Documents people make hold a few hundred design elements with tens of
// components each; the limits stand far above that and far below what would
// freeze the program or exhaust its memory. Data beyond them is refused whole,
// with a message, before any object is built from it.

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace sw {
class PlistTree;
}

namespace ArchiveBudget {

constexpr int kMaxPages = 1000;
// In one list: a side of a design element, or the components on a pasteboard.
constexpr int kMaxComponents = 10000;

// The root dictionary of a document's property list (a "doc.thread" or a flat
// file) as a tree, to be read in place (CDDArchive::AttachTree). Null, with
// *error in words ("it ..."), when the data is no property-list dictionary,
// would expand into more values than its size allows (see sw::PlistExpansion),
// holds more than kMaxPages pages or a list of more than kMaxComponents
// components. *beyond tells a refusal for the limits from data that is no
// property-list dictionary at all.
std::shared_ptr<const sw::PlistTree> readDocumentTree(QByteArrayView data, QString* error = nullptr,
                                                      bool* beyond = nullptr);
// The same for the components of the pasteboard's document types.
std::shared_ptr<const sw::PlistTree> readComponentsTree(QByteArrayView data, QString* error = nullptr,
                                                        bool* beyond = nullptr);

} // namespace ArchiveBudget
