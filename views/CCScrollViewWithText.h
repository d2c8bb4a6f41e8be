#pragma once
// A scroll view that shows a fixed text (the resource "NoImagesString.rtf")
// across its middle while it is told it is empty (the import panes).

#include <QScrollArea>

class CCScrollViewWithText : public QScrollArea
{
    Q_OBJECT
public:
    explicit CCScrollViewWithText(QWidget* parent = nullptr);

    // The panes set it exactly while their list or picture grid is empty.
    void setDrawEmptyString(bool draw);
    bool drawsEmptyString() const { return m_drawEmptyString; }
    // Empty when the resource is missing: then only the normal content shows.
    QString emptyString() const { return m_emptyString; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_emptyString;
    bool m_drawEmptyString = true;
};
