#pragma once
// How many values a property-list tree stands for when every value counts at
// each place it is used. A binary list may name one object from many places,
// and the readers share it; a reader that builds an object per place (a
// document's components, a library's playlist items) would build this many.
// Readers of files from outside compare it with a budget that grows with the
// file's size, so that a small file cannot expand into millions of objects.

#include <QVariant>

namespace sw {
class PlistNode;
}

namespace sw::PlistExpansion {

// Files that share no containers hold at most one value per byte; the budget
// leaves room for four, and a floor for small files.
constexpr qint64 kBytesFactor = 4;
constexpr qint64 kFloor = qint64(1) << 20;

// The count, or limit + 1 as soon as it passes limit (the walk stops there, so
// it takes time in proportion to the limit at most).
qint64 count(const QVariant& root, qint64 limit);
// The same over an arena tree, whose binary lists name a shared value's one node from
// every place (PlistTree::read refuses a binary list beyond its budget by this count).
qint64 count(PlistNode root, qint64 limit);
// What a file of inputBytes may expand into.
qint64 budgetFor(qint64 inputBytes);
// Whether root, read from inputBytes bytes, stays within their budget.
bool withinBudget(const QVariant& root, qint64 inputBytes);

// Values the counts have walked on this thread, all told: what checking a file's expansion
// has cost, which must stay in proportion to the file (tests bound it around a read).
qint64 walked();

} // namespace sw::PlistExpansion
