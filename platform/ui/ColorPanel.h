#pragma once
// The shared colour panel: one floating, non-modal window with an opacity
// control. A colour chosen in it is sent as changeColor: along the responder
// chain (reaching the main window while the panel is key); the receiver reads
// color(). Its frame is kept under "NSWindow Frame NSColorPanel".
#include <QColor>
#include <QList>
#include <QWidget>

class QColorDialog;

namespace sw {

class ColorPanel : public QWidget
{
    Q_OBJECT
public:
    static ColorPanel& shared();
    // Whether the shared panel has been made (it is made on first use).
    static bool exists();
    // Deletes the shared panel (tests, quitting).
    static void deleteShared();

    QColor color() const;
    // Shows the colour without sending it.
    void setColor(const QColor& color);
    // Shows the colour of what the user works on (the letters at the caret) without sending it;
    // kept for the panel when it is made later.
    static void showSelectionColor(const QColor& color);
    bool showsAlpha() const;
    void setShowsAlpha(bool shows);
    // Shows the panel in front, restoring its frame the first time; the keys stay where they are.
    void orderFront();

signals:
    // The user chose a colour (before changeColor: goes along the chain): an
    // active colour well takes it.
    void colorChosen(const QColor& color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // The user chose with a swatch, a picker or Return in a field: the colour goes out
    // even when it is the one the panel showed (the next words take the same blue).
    void choiceMade();

private:
    ColorPanel();
    void watchChoices();
    void chosen(const QColor& color);
    void send(const QColor& color);

    QColorDialog* m_picker = nullptr;
    QList<QWidget*> m_swatches; // the picker's basic and custom colours
    QColor m_sent;
    bool m_settingColor = false;
    bool m_sending = false;
    int m_sends = 0;         // colours sent so far
    int m_sendsBefore = 0;   // ... when the choice being made began
    bool m_choosing = false; // a press or key began a choice not yet made
    int m_sendsAtPress = 0;  // colours sent when the last press began
};

} // namespace sw
