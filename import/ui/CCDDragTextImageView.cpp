#include "import/ui/CCDDragTextImageView.h"

CCDDragTextImageView::CCDDragTextImageView(QWidget* parent) : QWidget(parent) {}

CCDDragTextImageView::~CCDDragTextImageView() = default;

void CCDDragTextImageView::setDataText(const sw::AttributedString& text, const QString& format,
                                       const QString& delimiter)
{
    m_text = text;
    m_formatString = format;
    m_delimiterString = delimiter;
    update();
}
