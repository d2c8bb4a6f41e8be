#pragma once
// The preview of an import pane and the source its data leaves by: the
// formatted records, read-only, with a hint under them (or in their place
// while there are none). A click sends "replaceText:" up the responder chain;
// a drag carries a new linked text sized to the canvas's default frame.

#include "import/DataTextPreview.h"
#include "import/DataTextSource.h"
#include "import/DragTextSizing.h"
#include "import/ui/ImportDrag.h"

#include <QWidget>

#include <algorithm>
#include <memory>
#include <optional>

class CCDDragTextImageView : public QWidget, public DataTextSource
{
    Q_OBJECT
public:
    static constexpr int kTextInset = 5;

    using Drag = ImportDrag;

    explicit CCDDragTextImageView(QWidget* parent = nullptr);
    ~CCDDragTextImageView() override;

    // Shows the text made with that format and delimiter (null format: text
    // no data holder can refill).
    void setDataText(const sw::AttributedString& text, const QString& format, const QString& delimiter);

    // The laid-out text: whether it wraps at the view's width, what it needs.
    bool wraps() const { return m_preview.wraps(); }
    // The wider of the view and the text's widest line (the text lies inset in the view).
    double getContSizeX() { return std::max<double>(width(), laidOut().getContSizeX()); }
    double getContSizeY() { return laidOut().getContSizeY(); }
    // The hints; empty when their resource is missing.
    const sw::AttributedString& emptyString() const { return m_emptyString; }
    const sw::AttributedString& dndString() const { return m_dndString; }

    // The size, type size and grab point of a drag from the press point with
    // the preview window's current first responder (the canvas's default frame
    // and zoom when that is the canvas).
    DragTextSizing dragSizing(const QPointF& pressPoint);
    // The drag that starts from the press point with the preview window's
    // current first responder; none without text or component.
    std::optional<Drag> dragFromPoint(const QPointF& pressPoint);
    void setDragStarter(ImportDragStarter starter) { m_dragStarter = std::move(starter); }

    // DataTextSource ------------------------------------------------------------
    sw::AttributedString textStorage() const override { return m_preview.textStorage(); }
    QString formatString() const override { return m_preview.formatString(); }
    QString delimiterString() const override { return m_preview.delimiterString(); }
    std::optional<sw::AttributedString> createTextWithFontSize(double size) const override;
    std::unique_ptr<CFTTextExt> createComponentWithText(const sw::AttributedString& text,
                                                        const QSizeF& size) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The preview laid out at the view's current width (a hidden view gets no
    // resize events).
    DataTextPreview& laidOut();
    // The strip along the lower edge the drag hint takes, as high as its lines at the view's width.
    double dragHintStripHeight() const;
    void clampScroll();

    DataTextPreview m_preview;
    sw::AttributedString m_emptyString;
    sw::AttributedString m_dndString;
    ImportDragStarter m_dragStarter;
    std::optional<QPointF> m_pressPoint;
    QPointF m_scroll; // how far the text is scrolled up and left
};
