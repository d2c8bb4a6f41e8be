#pragma once
// What an import pane's preview shows and drags, without the view: the
// formatted records laid out in one container, with the format and delimiter
// they were made with. Records joined by "\n" never wrap (the container is
// 1,000,000 points wide); records joined otherwise run on and wrap at the
// view's width.

#include "import/DataTextSource.h"

#include <memory>
#include <optional>

namespace sw {
class LayoutManager;
class TextContainer;
class TextStorage;
} // namespace sw

class DataTextPreview : public DataTextSource
{
public:
    static constexpr double kUnwrappedSize = 1000000;

    DataTextPreview();
    ~DataTextPreview() override;
    DataTextPreview(const DataTextPreview&) = delete;
    DataTextPreview& operator=(const DataTextPreview&) = delete;

    // Shows the text; the format and the delimiter, when given, replace the kept ones.
    void setDataText(const sw::AttributedString& text, const std::optional<QString>& format,
                     const std::optional<QString>& delimiter);
    // The view's width, which a wrapping text follows.
    void setViewWidth(double width);
    double viewWidth() const { return m_viewWidth; }
    bool wraps() const { return m_wraps; }

    sw::LayoutManager& layoutManager() { return *m_layout; }
    sw::TextContainer& textContainer() { return *m_container; }

    // The width the text needs: the larger of the view's width and its widest line.
    double getContSizeX();
    // The height of the rectangle bounding the laid-out text.
    double getContSizeY();

    // DataTextSource -----------------------------------------------------------
    sw::AttributedString textStorage() const override;
    QString formatString() const override { return m_format; }
    QString delimiterString() const override { return m_delimiter; }
    // The text in the user's font of that size, its tab stops lining up the
    // columns when it has a paragraph style.
    std::optional<sw::AttributedString> createTextWithFontSize(double size) const override;
    std::unique_ptr<CFTTextExt> createComponentWithText(const sw::AttributedString& text,
                                                        const QSizeF& size) const override;

private:
    void applyContainerSize();

    std::shared_ptr<sw::TextStorage> m_storage;
    std::unique_ptr<sw::LayoutManager> m_layout;
    std::unique_ptr<sw::TextContainer> m_container;
    QString m_format;
    QString m_delimiter;
    double m_viewWidth = 0;
    bool m_wraps = false;
};
