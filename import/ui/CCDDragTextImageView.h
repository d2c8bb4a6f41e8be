#pragma once
// The preview of an import pane and the source its data leaves by: the
// formatted records, read-only, with a hint under them (or in their place
// while there are none). A click sends "replaceText:" up the responder chain;
// a drag carries a new linked text sized to the canvas's default frame.

#include "import/DataTextSource.h"

#include <QWidget>

class CCDDragTextImageView : public QWidget, public DataTextSource
{
    Q_OBJECT
public:
    explicit CCDDragTextImageView(QWidget* parent = nullptr);
    ~CCDDragTextImageView() override;

    // Shows the text made with that format and delimiter (null format: text
    // no data holder can refill).
    void setDataText(const sw::AttributedString& text, const QString& format, const QString& delimiter);

    sw::AttributedString textStorage() const override { return m_text; }
    QString formatString() const override { return m_formatString; }
    QString delimiterString() const override { return m_delimiterString; }

private:
    sw::AttributedString m_text;
    QString m_formatString;
    QString m_delimiterString;
};
