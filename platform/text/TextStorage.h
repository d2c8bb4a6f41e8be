#pragma once
// The attributed string that a text is edited in. Edits are gathered into
// batches: between beginEditing and endEditing (which nest) every change widens
// the edited range and adds to the change in length; an edit outside a batch is
// a batch of its own. When a batch ends the storage processes it: it tells its
// delegate, gives each touched paragraph its first character's paragraph style,
// tells the delegate again, then tells its observers (the layout managers).
//
// Not copyable (observers and the delegate refer to it); copy its contents with
// AttributedString(storage).

#include "platform/text/AttributedString.h"

#include <vector>

namespace sw {

class TextStorageDelegate;
class TextStorageObserver;

class TextStorage : public AttributedString
{
public:
    TextStorage();
    explicit TextStorage(const AttributedString& contents);
    TextStorage(const TextStorage&) = delete;
    TextStorage& operator=(const TextStorage&) = delete;
    using AttributedString::operator=;
    ~TextStorage() override;

    // Batches ------------------------------------------------------------------
    void beginEditing();
    void endEditing();
    bool isEditing() const { return m_editingDepth > 0; }
    // What the current batch changed (while it is open or being processed).
    int editedMask() const { return m_editedMask; }
    TextRange editedRange() const { return m_editedRange; }
    int changeInLength() const { return m_changeInLength; }

    // Whether processing gives each paragraph its first character's paragraph
    // style (on by default).
    bool fixesParagraphStyles() const { return m_fixesParagraphStyles; }
    void setFixesParagraphStyles(bool on) { m_fixesParagraphStyles = on; }

    // Delegate and observers (borrowed; remove them before they go away) -------
    TextStorageDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextStorageDelegate* delegate) { m_delegate = delegate; }
    void addObserver(TextStorageObserver* observer);
    void removeObserver(TextStorageObserver* observer);
    const std::vector<TextStorageObserver*>& observers() const { return m_observers; }

protected:
    void edited(int mask, const TextRange& range, int changeInLength) override;

private:
    void processEditing();

    TextStorageDelegate* m_delegate = nullptr;
    std::vector<TextStorageObserver*> m_observers;
    int m_editingDepth = 0;
    int m_editedMask = 0;
    TextRange m_editedRange;
    int m_changeInLength = 0;
    bool m_processing = false;
    bool m_fixing = false;
    bool m_fixesParagraphStyles = true;
};

} // namespace sw
