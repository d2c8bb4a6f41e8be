/*
 * Parses property list data and refuses it when its contents exceed the limits. Both public
 * readers go through readRoot, which parses the data, requires a dictionary at the root and then
 * walks the whole tree for long component lists; the document reader adds a page count. A refusal
 * returns null, with the reason in the optional out parameters, so callers must test the pointer
 * before use.
 */
#include "kernel/document/ArchiveBudget.h"

#include "platform/PlistTree.h"

namespace ArchiveBudget {

namespace {

bool setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

bool isComponentList(QByteArrayView key)
{
    return key == "Components" || key == "Back Components";
}

// Whether every list of components under value stays within the limit.
bool componentListsFit(sw::PlistNode value)
{
    // Recursion finds component lists at any depth, so lists nested inside components are measured
    // too, each against the limit on its own.
    if (value.isArray()) {
        for (qsizetype i = 0; i < value.size(); ++i)
            if (!componentListsFit(value.at(i)))
                return false;
        return true;
    }
    if (!value.isDictionary())
        return true;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const sw::PlistNode entry = value.at(i);
        // The length is tested before descending, so an oversized list is refused without visiting
        // its items. Exactly 10000 entries pass, 10001 do not.
        if (isComponentList(value.keyAt(i)) && entry.isArray() && entry.size() > kMaxComponents)
            return false;
        if (!componentListsFit(entry))
            return false;
    }
    return true;
}

std::shared_ptr<const sw::PlistTree> readRoot(QByteArrayView data, const QString& holds, QString* error,
                                              bool* beyond)
{
    // Cleared first, so the caller's flag is defined on every return, success included.
    if (beyond)
        *beyond = false;
    // A binary list naming one value from many places is refused by the read (PlistExpansion).
    sw::PropertyList::Error failure;
    std::optional<sw::PlistTree> tree = sw::PlistTree::read(data, &failure);
    // Handled apart from other read failures, which would otherwise report this data as no
    // property list and leave *beyond false.
    if (!tree && failure.beyondBudget) {
        if (beyond)
            *beyond = true;
        setError(error, failure.message);
        return nullptr;
    }
    if (!tree) {
        setError(error, QStringLiteral("it is not a property list (%1)").arg(failure.message));
        return nullptr;
    }
    if (!tree->root().isDictionary()) {
        setError(error, QStringLiteral("it holds no %1").arg(holds));
        return nullptr;
    }
    if (!componentListsFit(tree->root())) {
        if (beyond)
            *beyond = true;
        setError(error, QStringLiteral("it holds more than %1 components in one list").arg(kMaxComponents));
        return nullptr;
    }
    // The tree moves into shared ownership, so nodes read from it do not require a second copy of
    // the data.
    return std::make_shared<const sw::PlistTree>(std::move(*tree));
}

} // namespace

std::shared_ptr<const sw::PlistTree> readDocumentTree(QByteArrayView data, QString* error, bool* beyond)
{
    std::shared_ptr<const sw::PlistTree> tree = readRoot(data, QStringLiteral("document"), error, beyond);
    if (!tree)
        return nullptr;
    const sw::PlistNode pages = tree->root().value("Quiverbox Pages");
    // A missing or non-array value is let through here; only an array can exceed the limit. 1000
    // pages pass, 1001 are refused.
    if (pages.isArray() && pages.size() > kMaxPages) {
        if (beyond)
            *beyond = true;
        setError(error, QStringLiteral("it has %1 pages, more than the %2 a document may have")
                            .arg(pages.size())
                            .arg(kMaxPages));
        return nullptr;
    }
    return tree;
}

std::shared_ptr<const sw::PlistTree> readComponentsTree(QByteArrayView data, QString* error, bool* beyond)
{
    return readRoot(data, QStringLiteral("components"), error, beyond);
}

} // namespace ArchiveBudget
