#pragma once
// The shared font manager: it knows the selected font (what the font panel
// shows), records the change the user asked for (a panel choice, a trait), and
// converts fonts so that only what the user changed is changed: text objects
// pass each run's font through convertFont while the font-change action runs.
//
// The shared instance is made on first use by the installed factory, so the
// application can make it an instance of a subclass; tests reset it.
// Main thread only.

#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextRange.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace sw {

class AttributedString;

class FontManager
{
public:
    // The shared instance --------------------------------------------------------
    using Factory = std::function<std::unique_ptr<FontManager>()>;
    static FontManager& sharedFontManager();
    // The factory of the shared instance (null: a plain FontManager). Takes
    // effect when the shared instance is next made.
    static void setFontManagerFactory(Factory factory);
    // Drops the shared instance; the next use makes a new one.
    static void resetSharedFontManager();

    FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;
    virtual ~FontManager();

    // Selection ------------------------------------------------------------------
    // Tells the selection observers after storing the font.
    virtual void setSelectedFont(const Font& font, bool isMultiple);
    const Font& selectedFont() const { return m_selectedFont; }
    bool isMultiple() const { return m_isMultiple; }
    // Observers (the font panel) hear every setSelectedFont of the shared
    // manager; they outlive a reset of the shared instance. The id removes one.
    using SelectionObserver = std::function<void(const Font& font, bool isMultiple)>;
    static int addSelectionObserver(SelectionObserver observer);
    static void removeSelectionObserver(int id);
    // The attributes of the selection's text besides its font (the effects the panel shows).
    virtual void setSelectedAttributes(const TextAttributes& attributes, bool isMultiple);
    const TextAttributes& selectedAttributes() const { return m_selectedAttributes; }
    bool attributesAreMultiple() const { return m_attributesMultiple; }

    // The change the user asked for ------------------------------------------------
    enum class Action { None, ViaPanel, AddTrait, RemoveTrait };
    // The platform's trait masks, which the font menu's Bold and Italic carry as tags.
    enum Trait { ItalicTrait = 1, BoldTrait = 2 };
    // What the user changed in the font panel; unset members stay as each font has them.
    struct PanelChange
    {
        std::optional<QString> family;
        std::optional<QString> styleName;
        std::optional<double> pointSize;
    };
    void setPanelChange(const PanelChange& change);
    // Traits (Trait bits) to add or remove.
    void setTraitChange(int traits, bool add);
    // Attribute values to set and names to remove (the panel's effects).
    void setAttributeChange(const TextAttributes& set, const QStringList& removed = {});
    // Forgets the recorded change (convertFont then changes nothing).
    void clearChange();
    // Whether the face the font is drawn with has every trait of the mask.
    static bool hasTraits(const Font& font, int traits);
    // Bold and Italic of the font menu: the traits go to the selection's fonts, or
    // come off where the (one) selected font has them all already; the font-change
    // action is sent, and the selected font becomes the changed one, since the
    // objects that converted their fonts need not tell their selection again.
    void addFontTrait(int traits);
    Action currentAction() const { return m_action; }

    // Converting -----------------------------------------------------------------
    // The font with the recorded change applied, nothing else.
    virtual Font convertFont(const Font& font) const;
    // The attributes with the recorded attribute change applied.
    virtual TextAttributes convertAttributes(const TextAttributes& attributes) const;
    // Conversions start from the face the font is drawn with (a face that is not
    // installed is drawn with its substitute).
    // The face of another family nearest to the font's weight, slant and width,
    // at the font's size; the font itself when the family is not installed.
    Font convertFontToFamily(const Font& font, const QString& family) const;
    // The face with that style name in the font's family; else the face nearest
    // to the traits the style name gives; the font itself when there is none.
    Font convertFontToStyle(const Font& font, const QString& styleName) const;
    // The font at another size; the font itself for a size of 0 or less.
    Font convertFontToSize(const Font& font, double pointSize) const;
    // The face of the font's family with the traits added or removed; the font
    // itself when it has them as asked already or the family has no such face.
    // Needs no manager: readers of styled text apply their traits with it too.
    static Font convertFontTraits(const Font& font, int traits, bool add);

    // Replaces the font of every run of range that has one by convertFont of it.
    void convertFonts(AttributedString& text, const TextRange& range) const;

    // Sending the change -----------------------------------------------------------
    // Whoever routes the font-change action (to the first responder) installs
    // this; sendAction calls it with the manager.
    using ActionHandler = std::function<void(FontManager& sender)>;
    void setActionHandler(ActionHandler handler) { m_actionHandler = std::move(handler); }
    // Sends the font-change action; false when no handler is installed.
    bool sendAction();

private:
    Font m_selectedFont;
    bool m_isMultiple = false;
    TextAttributes m_selectedAttributes;
    bool m_attributesMultiple = false;
    Action m_action = Action::None;
    PanelChange m_panelChange;
    int m_traits = 0;
    TextAttributes m_attributesToSet;
    QStringList m_attributesToRemove;
    ActionHandler m_actionHandler;
};

} // namespace sw
