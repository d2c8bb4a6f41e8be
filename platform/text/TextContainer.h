#pragma once
// A region that lines of text are laid into: a rectangle of a size, with line
// fragment padding at both ends of every line. The layout manager proposes each
// line to its container, which answers the part of the proposed rectangle the
// line may take (subclasses cut it around shapes, or let it run along a curve),
// or an empty rectangle when no more lines fit: the text then flows on into the
// next container.
//
// A container is owned by whoever made it; the layout manager only borrows it,
// and a container that goes away first leaves its layout manager on its own.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace sw {

class LayoutManager;
class TextView;

class TextContainer
{
public:
    explicit TextContainer(const QSizeF& size = QSizeF(kUnlimited, kUnlimited));
    virtual ~TextContainer();
    TextContainer(const TextContainer&) = delete;
    TextContainer& operator=(const TextContainer&) = delete;

    // A size that no text reaches.
    static constexpr qreal kUnlimited = 10000000.0;

    // Geometry: changing it invalidates the layout from this container on.
    QSizeF size() const { return m_size; }
    void setSize(const QSizeF& size);
    qreal lineFragmentPadding() const { return m_lineFragmentPadding; }
    void setLineFragmentPadding(qreal padding);

    // The part of proposed (container coordinates, y down) that a line may take;
    // an empty rectangle when no line fits any more. remaining (when given)
    // receives what is left of proposed beside the fragment (empty here).
    virtual QRectF lineFragmentRectForProposedRect(const QRectF& proposed, QRectF* remaining);
    // Whether every line is the full width of the container (no shapes).
    virtual bool isSimpleRectangularTextContainer() const { return true; }
    virtual bool containsPoint(const QPointF& point) const;

    // The layout manager that lays text into this container (null when none).
    LayoutManager* layoutManager() const { return m_layoutManager; }
    // The view showing this container's text, when there is one (borrowed).
    TextView* textView() const { return m_textView; }
    void setTextView(TextView* view) { m_textView = view; }

private:
    friend class LayoutManager;
    void geometryChanged();

    QSizeF m_size;
    qreal m_lineFragmentPadding = 5.0;
    LayoutManager* m_layoutManager = nullptr;
    TextView* m_textView = nullptr;
};

} // namespace sw
