#pragma once
// Small builders for the text-kit layout tests: a text in a pinned DejaVu font,
// a layout manager over containers of given sizes, and the lines as strings.

#include "platform/text/LayoutManager.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QSizeF>
#include <QStringList>
#include <memory>
#include <vector>

namespace layouttest {

sw::TextAttributes attributes(qreal pointSize = 12,
                              const QString& postScriptName = QStringLiteral("DejaVuSans"));
std::shared_ptr<sw::TextStorage> storage(const QString& text,
                                         const sw::TextAttributes& attributes = layouttest::attributes());

// A layout manager over containers of the given sizes (padding 0 unless given).
struct Flow
{
    std::shared_ptr<sw::TextStorage> storage;
    std::unique_ptr<sw::LayoutManager> layout;
    std::vector<std::unique_ptr<sw::TextContainer>> containers;

    sw::TextContainer* container(int index = 0) const { return containers.at(size_t(index)).get(); }
    // The characters of each line fragment (the extra line fragment left out).
    QStringList lines() const;
    QList<sw::TextRange> lineRanges() const;
};
Flow flow(std::shared_ptr<sw::TextStorage> storage, const QList<QSizeF>& sizes, qreal padding = 0,
          std::unique_ptr<sw::LayoutManager> layout = nullptr);

// A long English text (for flowing and hyphenation).
QString sampleText();

} // namespace layouttest
