#pragma once
// One image cell of a mode palette (the tool palette, the side panel's
// catalogue selector): a tool icon over a button background whose shape comes
// from the tag (0 the left end, -1 the right end, any other the middle) and
// whose look from the highlight (mouse held in it) and the state.

#include <QString>

class QPainter;
class QRect;

class CModeCell
{
public:
    CModeCell() = default;
    // An image cell showing the named icon.
    explicit CModeCell(const QString& imageName) : m_imageName(imageName) {}

    QString imageName() const { return m_imageName; }
    void setImageName(const QString& name) { m_imageName = name; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    QString action() const { return m_action; }
    void setAction(const QString& selector) { m_action = selector; }
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString& toolTip) { m_toolTip = toolTip; }
    bool state() const { return m_state; }
    void setState(bool on) { m_state = on; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool on) { m_highlighted = on; }

    // The background picture's name: "left", "mid" or "right" and "_normal",
    // "_mouse", "_s2b" or "_s2b_mouse".
    QString getFileName() const;
    // Background stretched over the frame, icon centred at its natural size;
    // nothing at all when the background picture is missing.
    void drawInteriorWithFrame(QPainter& painter, const QRect& frame) const;

private:
    QString m_imageName;
    QString m_action;
    QString m_toolTip;
    int m_tag = 0;
    bool m_state = false;
    bool m_highlighted = false;
};
