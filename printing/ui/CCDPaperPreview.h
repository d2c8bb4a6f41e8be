#pragma once
// The paper chooser's picture of a paper format: the sheet scaled into the
// view with its label positions, one of which may be selected by a click.

#include <QImage>
#include <QWidget>

class CCDPaperFormat;
class CCDPaperSelectionController;

class CCDPaperPreview : public QWidget
{
    Q_OBJECT
public:
    explicit CCDPaperPreview(QWidget* parent = nullptr);

    // The format is borrowed; null shows no sheet.
    void setFormat(const CCDPaperFormat* format, CCDPaperSelectionController* controller);
    const CCDPaperFormat* format() const { return m_format; }
    void setSelectable(bool selectable);
    bool isSelectable() const { return m_selectable; }
    int selectedLabelIndex() const { return m_selectedLabelIndex; }
    // Below 0 counts as 0.
    void selectLabelAtIndex(int index);
    int docType() const { return m_docType; }
    void setDocType(int type) { m_docType = type; }
    // The sheet's picture in whole pixels, the paper fitted into the view.
    QSize pictureSize() const;
    // Pixels per point: the picture's height over the paper's.
    double scale() const;
    // The picture's place in the view, centred.
    QRectF sheetRect() const;
    // The sheet as shown: white, framed, every label's outline.
    QImage picture() const;
    // The label position under a point of the view; -1 when none.
    int labelIndexAt(const QPointF& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void showType();

    const CCDPaperFormat* m_format = nullptr;
    CCDPaperSelectionController* m_controller = nullptr;
    int m_selectedLabelIndex = -1;
    bool m_selectable = false;
    int m_docType = 3;
};
