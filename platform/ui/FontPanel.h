#pragma once
// The shared font panel: one floating, non-modal tool window listing the
// installed families, the chosen family's typefaces and sizes. It shows the
// font manager's selected font as drawn (nothing chosen when the selection has
// several) and follows it. A choice records only what changed (the family, the
// typeface or the size) with the font manager and sends its font-change
// action. Shown, it leaves the keys with the text being edited; its lists take
// them only when clicked. Its frame is kept under "NSWindow Frame NSFontPanel".
#include "platform/text/FontManager.h"

#include <QWidget>

#include <functional>
#include <memory>

class QListWidget;
namespace Ui {
class FontPanel;
}

namespace sw {

class FontPanel : public QWidget
{
    Q_OBJECT
public:
    static FontPanel& shared();
    // Whether the shared panel has been made (it is made on first use).
    static bool exists();
    // Deletes the shared panel (tests, quitting).
    static void deleteShared();
    ~FontPanel() override;

    // Shows the panel in front with the font manager's selected font, restoring
    // its frame the first time. Opening it changes no text and takes no keys.
    void orderFront();
    // Told when the panel closes (the Text page's fonts button).
    void setCloseHook(std::function<void()> hook) { m_closeHook = std::move(hook); }

    // Shows a font without sending anything; an invalid font or several fonts
    // leave family, typeface and size unchosen.
    void setPanelFont(const Font& font, bool isMultiple);

    // ---- choices (the lists and the size field call these)
    void chooseFamily(const QString& family);
    void chooseTypeface(const QString& styleName);
    // The size field's text: a number from 1 to 1000 points is sent; anything
    // else is refused with a message and sends nothing. False when refused.
    bool chooseSizeText(const QString& text);

    static constexpr double kMinimumSize = 1;
    static constexpr double kMaximumSize = 1000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    FontPanel();
    void fillTypefaces(const QString& family);
    void sendSize(double size);
    void send(const FontManager::PanelChange& change);
    void showSize(double size);
    void selectItem(QListWidget* list, const QString& text);

    std::unique_ptr<Ui::FontPanel> m_ui;
    std::function<void()> m_closeHook;
    int m_observer = 0;
    bool m_showing = false;
    QString m_family;
    int m_sends = 0;        // choices sent so far
    int m_sendsAtPress = 0; // ... when the last press in a list began
};

} // namespace sw
