#include "kernel/document/ArchiveBudget.h"

#include "platform/PlistExpansion.h"
#include "platform/PropertyList.h"

#include <QVariantList>

namespace ArchiveBudget {

namespace {

const QString kPages = QStringLiteral("Quiverbox Pages");

bool setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

bool isComponentList(const QString& key)
{
    return key == QLatin1String("Components") || key == QLatin1String("Back Components");
}

// Whether every list of components under value stays within the limit.
bool componentListsFit(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& item : *static_cast<const QVariantList*>(value.constData()))
            if (!componentListsFit(item))
                return false;
        return true;
    }
    if (value.typeId() != QMetaType::QVariantMap)
        return true;
    const QVariantMap& map = *static_cast<const QVariantMap*>(value.constData());
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (isComponentList(it.key()) && it->typeId() == QMetaType::QVariantList &&
            static_cast<const QVariantList*>(it->constData())->size() > kMaxComponents)
            return false;
        if (!componentListsFit(*it))
            return false;
    }
    return true;
}

std::optional<QVariantMap> readRoot(QByteArrayView data, const QString& holds, QString* error, bool* beyond)
{
    if (beyond)
        *beyond = false;
    sw::PropertyList::Error failure;
    const std::optional<QVariant> root = sw::PropertyList::read(data, &failure);
    if (!root) {
        setError(error, QStringLiteral("it is not a property list (%1)").arg(failure.message));
        return std::nullopt;
    }
    if (root->typeId() != QMetaType::QVariantMap) {
        setError(error, QStringLiteral("it holds no %1").arg(holds));
        return std::nullopt;
    }
    if (beyond)
        *beyond = true;
    // Only a binary list shares values: an XML one holds fewer values than bytes, within any budget.
    const qint64 budget = sw::PlistExpansion::budgetFor(data.size());
    if (data.startsWith("bplist") && sw::PlistExpansion::count(*root, budget) > budget) {
        setError(error, QStringLiteral("its %1 bytes would expand into more than %2 objects")
                            .arg(data.size())
                            .arg(budget));
        return std::nullopt;
    }
    if (!componentListsFit(*root)) {
        setError(error, QStringLiteral("it holds more than %1 components in one list").arg(kMaxComponents));
        return std::nullopt;
    }
    if (beyond)
        *beyond = false;
    return root->toMap();
}

} // namespace

std::optional<QVariantMap> readDocument(QByteArrayView data, QString* error, bool* beyond)
{
    std::optional<QVariantMap> root = readRoot(data, QStringLiteral("document"), error, beyond);
    if (!root)
        return std::nullopt;
    const QVariant pages = root->value(kPages);
    if (pages.typeId() == QMetaType::QVariantList &&
        static_cast<const QVariantList*>(pages.constData())->size() > kMaxPages) {
        if (beyond)
            *beyond = true;
        setError(error, QStringLiteral("it has %1 pages, more than the %2 a document may have")
                            .arg(static_cast<const QVariantList*>(pages.constData())->size())
                            .arg(kMaxPages));
        return std::nullopt;
    }
    return root;
}

std::optional<QVariantMap> readComponents(QByteArrayView data, QString* error, bool* beyond)
{
    return readRoot(data, QStringLiteral("components"), error, beyond);
}

} // namespace ArchiveBudget
