/*
 * Holds the selected font and one pending font change, and applies that change to whatever fonts
 * it is handed. A change is recorded first, sendAction then runs the installed handler, during
 * which text objects can call convertFont or convertFonts, and clearChange ends it; addFontTrait
 * goes through the whole sequence itself. Conversions look for faces in FontDatabase and return
 * the font they were given when none fits. The factory, the shared instance and the observers live
 * in one static object without a lock.
 */
#include "platform/text/FontManager.h"

#include "platform/text/AttributeName.h"
#include "platform/text/AttributedString.h"
#include "platform/text/FontDatabase.h"

#include <utility>
#include <vector>

namespace sw {

namespace {

// Observers are kept here and not in the manager, so replacing the instance does not lose them.
// Ids count up from 1 and are not reused, so an old id cannot remove a newer observer.
struct Shared
{
    FontManager::Factory factory;
    std::unique_ptr<FontManager> instance;
    std::vector<std::pair<int, FontManager::SelectionObserver>> selectionObservers;
    int lastObserverId = 0;
};

Shared& shared()
{
    static Shared s;
    return s;
}

} // namespace

FontManager& FontManager::sharedFontManager()
{
    Shared& s = shared();
    if (!s.instance) {
        // The factory must not ask for the shared manager itself: the instance is still empty
        // here, so the call would recurse. A factory that returns null leads to a plain manager.
        if (s.factory)
            s.instance = s.factory();
        if (!s.instance)
            s.instance = std::make_unique<FontManager>();
    }
    return *s.instance;
}

void FontManager::setFontManagerFactory(Factory factory)
{
    shared().factory = std::move(factory);
}

void FontManager::resetSharedFontManager()
{
    // References obtained from sharedFontManager() dangle after this.
    shared().instance.reset();
}

FontManager::FontManager() = default;

FontManager::~FontManager() = default;

void FontManager::setSelectedFont(const Font& font, bool isMultiple)
{
    m_selectedFont = font;
    m_isMultiple = isMultiple;
    if (this != shared().instance.get())
        return;
    // A copy: an observer may remove itself or another while being told.
    const auto observers = shared().selectionObservers;
    // An observer removed during the round is still called in it, as the copy holds it. The
    // members are read anew for each call, so after a nested setSelectedFont the remaining
    // observers get the newer font.
    for (const auto& entry : observers)
        entry.second(m_selectedFont, m_isMultiple);
}

int FontManager::addSelectionObserver(SelectionObserver observer)
{
    Shared& s = shared();
    s.selectionObservers.emplace_back(++s.lastObserverId, std::move(observer));
    return s.lastObserverId;
}

void FontManager::removeSelectionObserver(int id)
{
    std::erase_if(shared().selectionObservers, [id](const auto& entry) { return entry.first == id; });
}

void FontManager::setSelectedAttributes(const TextAttributes& attributes, bool isMultiple)
{
    m_selectedAttributes = attributes;
    m_attributesMultiple = isMultiple;
}

void FontManager::setPanelChange(const PanelChange& change)
{
    m_action = Action::ViaPanel;
    m_panelChange = change;
}

void FontManager::setTraitChange(int traits, bool add)
{
    m_action = add ? Action::AddTrait : Action::RemoveTrait;
    m_traits = traits;
}

// Leaves m_action alone, so an attribute change can be pending beside a font change and does not
// show in currentAction().
void FontManager::setAttributeChange(const TextAttributes& set, const QStringList& removed)
{
    m_attributesToSet = set;
    m_attributesToRemove = removed;
}

void FontManager::clearChange()
{
    m_action = Action::None;
    m_panelChange = PanelChange();
    m_traits = 0;
    m_attributesToSet = TextAttributes();
    m_attributesToRemove.clear();
}

// Semibold (600) already counts as bold, as in convertFontTraits. An empty mask gives true.
bool FontManager::hasTraits(const Font& font, int traits)
{
    const FontFace& face = font.drawnFace();
    return ((traits & BoldTrait) == 0 || face.weight >= 600) && ((traits & ItalicTrait) == 0 || face.italic);
}

void FontManager::addFontTrait(int traits)
{
    // Add or remove is settled before sending, while the selected font is still the old one: Bold
    // on a 400 face adds, on a 700 face removes, and a mixed selection always adds. The change
    // must stay recorded until the selected font is converted, or convertFont would return it
    // unchanged.
    setTraitChange(traits, m_isMultiple || !hasTraits(m_selectedFont, traits));
    sendAction();
    if (m_selectedFont.isValid())
        setSelectedFont(convertFont(m_selectedFont), m_isMultiple);
    clearChange();
}

Font FontManager::convertFont(const Font& font) const
{
    if (!font.isValid())
        return font;
    switch (m_action) {
    case Action::None:
        return font;
    case Action::ViaPanel: {
        Font result = font;
        // Family comes before style because the style is looked up in the family of the result so
        // far. If the new family is not installed, the style applies within the old one.
        if (m_panelChange.family)
            result = convertFontToFamily(result, *m_panelChange.family);
        if (m_panelChange.styleName)
            result = convertFontToStyle(result, *m_panelChange.styleName);
        if (m_panelChange.pointSize)
            result = convertFontToSize(result, *m_panelChange.pointSize);
        return result;
    }
    case Action::AddTrait:
        return convertFontTraits(font, m_traits, true);
    case Action::RemoveTrait:
        return convertFontTraits(font, m_traits, false);
    }
    return font;
}

TextAttributes FontManager::convertAttributes(const TextAttributes& attributes) const
{
    TextAttributes result = attributes;
    result.add(m_attributesToSet);
    // Removal comes last, so a name both set and removed ends up removed.
    for (const QString& name : m_attributesToRemove)
        result.remove(name);
    return result;
}

Font FontManager::convertFontToFamily(const Font& font, const QString& family) const
{
    const FontFace& drawn = font.drawnFace();
    if (auto face = FontDatabase::bestFace(family, drawn.weight, drawn.italic, drawn.width))
        return Font(*face, font.pointSize());
    return font;
}

Font FontManager::convertFontToStyle(const Font& font, const QString& styleName) const
{
    const QString family = font.drawnFace().family;
    if (auto face = FontDatabase::faceWithStyle(family, styleName))
        return Font(*face, font.pointSize());
    int weight = 400;
    bool italic = false;
    FontDatabase::traitsFromName(styleName, &weight, &italic);
    if (auto face = FontDatabase::bestFace(family, weight, italic, font.drawnFace().width))
        return Font(*face, font.pointSize());
    return font;
}

Font FontManager::convertFontToSize(const Font& font, double pointSize) const
{
    return pointSize > 0 ? font.withPointSize(pointSize) : font;
}

Font FontManager::convertFontTraits(const Font& font, int traits, bool add)
{
    const FontFace& drawn = font.drawnFace();
    // Nothing to change: the font keeps its name (the one a document asked for).
    if (((traits & BoldTrait) == 0 || (drawn.weight >= 600) == add) &&
        ((traits & ItalicTrait) == 0 || drawn.italic == add))
        return font;
    int weight = drawn.weight;
    bool italic = drawn.italic;
    if (traits & BoldTrait)
        weight = add ? 700 : 400;
    if (traits & ItalicTrait)
        italic = add;
    // bestFace returns the nearest face even if it lacks the trait, hence the check that follows.
    // Adding bold where the family has just Regular and Bold Italic finds Regular, whose 400 fails
    // the check, and the font stays.
    auto face = FontDatabase::bestFace(drawn.family, weight, italic, drawn.width);
    // A family without the asked face keeps the font as it is.
    if (!face || ((traits & ItalicTrait) && face->italic != italic) ||
        ((traits & BoldTrait) && (face->weight >= 600) != add))
        return font;
    return Font(*face, font.pointSize());
}

void FontManager::convertFonts(AttributedString& text, const TextRange& range) const
{
    for (const AttributeValueRun& run : text.attributeRuns(AttributeName::Font, range)) {
        // For a value of another type, value<Font>() would give a default font, which would then
        // be written over the run.
        if (run.value.metaType() != QMetaType::fromType<Font>())
            continue;
        const Font converted = convertFont(run.value.value<Font>());
        text.addAttribute(AttributeName::Font, QVariant::fromValue(converted), run.range);
    }
}

bool FontManager::sendAction()
{
    if (!m_actionHandler)
        return false;
    // A copy: the handler may install another one.
    ActionHandler handler = m_actionHandler;
    handler(*this);
    return true;
}

} // namespace sw
