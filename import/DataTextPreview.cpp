/*
 * Keeps a text in a storage, lays it out in a single container and measures the outcome.
 * setDataText() and setViewWidth() both go through applyContainerSize(), which picks the
 * container's width from m_wraps and m_viewWidth; the two size getters then read the layout. The
 * methods that make text for a drag work from the same storage, format and delimiter.
 */
#include "import/DataTextPreview.h"

#include "foundation/CAEnvironment.h"
#include "import/ImportTextComponent.h"
#include "kernel/components/CFTTextExt.h"
#include "platform/text/AttributeName.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "text/TabStops.h"

#include <algorithm>

DataTextPreview::DataTextPreview()
    : m_storage(std::make_shared<sw::TextStorage>()), m_layout(std::make_unique<sw::LayoutManager>()),
      m_container(std::make_unique<sw::TextContainer>(QSizeF(kUnwrappedSize, kUnwrappedSize)))
{
    m_layout->setTextStorage(m_storage);
    m_layout->addTextContainer(m_container.get());
}

DataTextPreview::~DataTextPreview()
{
    // Members are destroyed in reverse order of declaration, m_container before m_layout, so the
    // container is taken out while both still exist.
    m_layout->removeTextContainer(m_container.get());
}

void DataTextPreview::setDataText(const sw::AttributedString& text, const std::optional<QString>& format,
                                  const std::optional<QString>& delimiter)
{
    if (format)
        m_format = *format;
    if (delimiter)
        m_delimiter = *delimiter;
    // Without a new delimiter the kept one decides, so a call that passes only text leaves the
    // wrapping as it was.
    m_wraps = delimiter.value_or(m_delimiter) != QLatin1String("\n");
    applyContainerSize();
    m_storage->setAttributedString(text);
}

void DataTextPreview::setViewWidth(double width)
{
    m_viewWidth = width;
    applyContainerSize();
}

void DataTextPreview::applyContainerSize()
{
    const QSizeF size(m_wraps ? m_viewWidth : kUnwrappedSize, kUnwrappedSize);
    if (m_container->size() != size)
        m_container->setSize(size);
}

double DataTextPreview::getContSizeX()
{
    double widest = 0;
    // The extra fragment is passed over so that only lines of the text count. With a view 300 wide
    // and a widest line ending at 420 the result is 420; with one ending at 200 it is 300.
    for (const sw::LineFragment& line : m_layout->lineFragments(m_container.get()))
        if (!line.isExtraLineFragment)
            widest = std::max(widest, line.usedRect.right());
    return std::max(m_viewWidth, widest);
}

double DataTextPreview::getContSizeY()
{
    return m_layout->boundingRectForCharacterRange(sw::TextRange(0, m_storage->length()), m_container.get())
        .height();
}

sw::AttributedString DataTextPreview::textStorage() const
{
    return sw::AttributedString(*m_storage);
}

std::optional<sw::AttributedString> DataTextPreview::createTextWithFontSize(double size) const
{
    // The changes below go into a separate string, so the shown text keeps its own fonts.
    sw::AttributedString text(*m_storage);
    text.addAttribute(sw::AttributeName::Font,
                      QVariant::fromValue(CAEnvironment::defaultFont().withPointSize(size)),
                      sw::TextRange(0, text.length()));
    // The empty text is ruled out first because index 0 needs a character. The first character's
    // style stands for the whole text, and the tab stops come after the font because column widths
    // depend on it.
    if (!text.isEmpty() && text.attributeAt(sw::AttributeName::ParagraphStyle, 0).isValid())
        adjustTabstopsForString(text);
    return text;
}

std::unique_ptr<CFTTextExt> DataTextPreview::createComponentWithText(const sw::AttributedString& text,
                                                                     const QSizeF& size) const
{
    return createImportTextComponent(text, size, m_format, m_delimiter);
}
