#include "kernel/document/ArchiveBudget.h"

#include "platform/PlistExpansion.h"
#include "platform/PlistTree.h"
#include "platform/PropertyList.h"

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
    if (beyond)
        *beyond = false;
    sw::PropertyList::Error failure;
    const auto notAList = [&] {
        setError(error, QStringLiteral("it is not a property list (%1)").arg(failure.message));
        return nullptr;
    };
    const auto noDictionary = [&] {
        setError(error, QStringLiteral("it holds no %1").arg(holds));
        return nullptr;
    };
    // Only a binary list shares values, counted before a tree is made of them: an XML one holds
    // fewer values than bytes, within any budget.
    if (data.startsWith("bplist")) {
        const std::optional<QVariant> root = sw::PropertyList::read(data, &failure);
        if (!root)
            return notAList();
        if (root->typeId() != QMetaType::QVariantMap)
            return noDictionary();
        const qint64 budget = sw::PlistExpansion::budgetFor(data.size());
        if (sw::PlistExpansion::count(*root, budget) > budget) {
            if (beyond)
                *beyond = true;
            setError(error, QStringLiteral("its %1 bytes would expand into more than %2 objects")
                                .arg(data.size())
                                .arg(budget));
            return nullptr;
        }
    }
    std::optional<sw::PlistTree> tree = sw::PlistTree::read(data, &failure);
    if (!tree)
        return notAList();
    if (!tree->root().isDictionary())
        return noDictionary();
    if (!componentListsFit(tree->root())) {
        if (beyond)
            *beyond = true;
        setError(error, QStringLiteral("it holds more than %1 components in one list").arg(kMaxComponents));
        return nullptr;
    }
    return std::make_shared<const sw::PlistTree>(std::move(*tree));
}

std::optional<QVariantMap> asMap(const std::shared_ptr<const sw::PlistTree>& tree)
{
    if (!tree)
        return std::nullopt;
    return tree->root().toVariant().toMap();
}

} // namespace

std::shared_ptr<const sw::PlistTree> readDocumentTree(QByteArrayView data, QString* error, bool* beyond)
{
    std::shared_ptr<const sw::PlistTree> tree = readRoot(data, QStringLiteral("document"), error, beyond);
    if (!tree)
        return nullptr;
    const sw::PlistNode pages = tree->root().value("Quiverbox Pages");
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

std::optional<QVariantMap> readDocument(QByteArrayView data, QString* error, bool* beyond)
{
    return asMap(readDocumentTree(data, error, beyond));
}

std::optional<QVariantMap> readComponents(QByteArrayView data, QString* error, bool* beyond)
{
    return asMap(readRoot(data, QStringLiteral("components"), error, beyond));
}

} // namespace ArchiveBudget
