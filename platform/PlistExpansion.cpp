/*
 * Counts the values of a tree by a depth-first walk that visits a shared value once per place it
 * is used, and compares the count with a budget derived from the input size. The QVariant and
 * PlistNode versions follow the same rules and add to one per-thread total.
 */
#include "platform/PlistExpansion.h"

#include "platform/PlistTree.h"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

namespace sw::PlistExpansion {

namespace {

thread_local qint64 g_walked = 0;

// Adds the values under value to *counted; false once the limit is passed.
bool walk(const QVariant& value, qint64 limit, qint64* counted)
{
    // Counting before the test leaves the total at limit + 1 when the walk stops, and the false
    // result unwinds every level at once.
    if (++*counted > limit)
        return false;
    switch (value.metaType().id()) {
    case QMetaType::QVariantMap:
        for (const QVariant& item : *static_cast<const QVariantMap*>(value.constData()))
            if (!walk(item, limit, counted))
                return false;
        return true;
    case QMetaType::QVariantList:
        for (const QVariant& item : *static_cast<const QVariantList*>(value.constData()))
            if (!walk(item, limit, counted))
                return false;
        return true;
    default:
        return true;
    }
}

bool walk(PlistNode node, qint64 limit, qint64* counted)
{
    if (++*counted > limit)
        return false;
    if (node.isDictionary() || node.isArray())
        for (qsizetype i = 0; i < node.size(); ++i)
            if (!walk(node.at(i), limit, counted))
                return false;
    return true;
}

} // namespace

qint64 count(const QVariant& root, qint64 limit)
{
    qint64 counted = 0;
    walk(root, limit, &counted);
    g_walked += counted;
    return std::min(counted, limit + 1);
}

qint64 count(PlistNode root, qint64 limit)
{
    qint64 counted = 0;
    walk(root, limit, &counted);
    g_walked += counted;
    return std::min(counted, limit + 1);
}

qint64 budgetFor(qint64 inputBytes)
{
    // A negative size counts as zero. Inputs up to 262144 bytes get the floor of 1048576; a 1 MiB
    // input gets 4194304.
    return std::max(kFloor, kBytesFactor * std::max<qint64>(inputBytes, 0));
}

qint64 walked()
{
    return g_walked;
}

bool withinBudget(const QVariant& root, qint64 inputBytes)
{
    const qint64 budget = budgetFor(inputBytes);
    return count(root, budget) <= budget;
}

} // namespace sw::PlistExpansion
