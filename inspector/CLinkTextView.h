#pragma once
// One line of text showing a web address. Only http and https addresses are
// links: drawn as links, with the hand cursor over the text, and a click hands
// them to the desktop. Any other address is shown as plain text and opens
// nothing. Not editable.
#include <QUrl>
#include <QWidget>

class CLinkTextView : public QWidget
{
    Q_OBJECT
public:
    explicit CLinkTextView(QWidget* parent = nullptr);

    // Shows the address as a reader writes it, nothing percent-encoded.
    void setAddress(const QUrl& address);
    QUrl address() const { return m_address; }
    // The text shown.
    QString text() const { return m_text; }
    bool isClickable() const { return m_clickable; }
    // The rectangle of the drawn text, at most the visible width.
    QRect textRect() const;
    // Opens the address when it is a link; false otherwise.
    bool openLink() const;
    // The hand cursor of the link, hot spot (3, 0).
    static QCursor handCursor();

    static bool isLinkScheme(const QUrl& address);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QUrl m_address;
    QString m_text;
    bool m_clickable = false;
};
