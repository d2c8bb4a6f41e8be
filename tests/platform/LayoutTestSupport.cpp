/*
 * Builds the objects a layout test needs: attributes go into a storage, and flow() joins that
 * storage to a layout manager with one container per given size, in order. The returned Flow holds
 * the containers and the layout manager, so it must stay alive while a test uses them. Its line
 * queries take character ranges from the layout's fragments and cut them out of the storage's
 * string.
 */
#include "LayoutTestSupport.h"

#include "platform/text/Font.h"

namespace layouttest {

sw::TextAttributes attributes(qreal pointSize, const QString& postScriptName)
{
    sw::TextAttributes result;
    result.setFont(sw::Font(postScriptName, pointSize));
    return result;
}

std::shared_ptr<sw::TextStorage> storage(const QString& text, const sw::TextAttributes& attributes)
{
    return std::make_shared<sw::TextStorage>(sw::AttributedString(text, attributes));
}

Flow flow(std::shared_ptr<sw::TextStorage> storage, const QList<QSizeF>& sizes, qreal padding,
          std::unique_ptr<sw::LayoutManager> layout)
{
    Flow result;
    result.storage = std::move(storage);
    // Passing a manager lets a test use a prepared or derived one; null gets a plain one.
    result.layout = layout ? std::move(layout) : std::make_unique<sw::LayoutManager>();
    result.layout->setTextStorage(result.storage);
    for (const QSizeF& size : sizes) {
        auto container = std::make_unique<sw::TextContainer>(size);
        container->setLineFragmentPadding(padding);
        // The manager gets a raw pointer while the vector below takes ownership. Moving the
        // unique_ptr does not move the container, so the pointer stays valid.
        result.layout->addTextContainer(container.get());
        result.containers.push_back(std::move(container));
    }
    return result;
}

QList<sw::TextRange> Flow::lineRanges() const
{
    QList<sw::TextRange> ranges;
    for (const sw::LineFragment& line : layout->lineFragments()) {
        if (!line.isExtraLineFragment)
            ranges << line.characterRange;
    }
    return ranges;
}

QStringList Flow::lines() const
{
    QStringList result;
    for (const sw::TextRange& range : lineRanges())
        result << storage->string().mid(range.location, range.length);
    return result;
}

QString sampleText()
{
    return QStringLiteral("The representation of extraordinary information requires considerable "
                          "understanding of typographical conventions. Professional compositors "
                          "traditionally hyphenated unmanageable words whenever justification demanded "
                          "it, producing comfortable, evenly distributed paragraphs. Contemporary "
                          "applications approximate this craftsmanship automatically, consulting "
                          "dictionaries of hyphenation patterns.");
}

} // namespace layouttest
