#pragma once
// The one editor shared by the simple text frames. While an address text is
// edited, the keys that would leave a form field end the edit instead of
// typing: Enter, Tab (movement 17) and Shift-Tab (18); Return still starts a
// new line of the address.

#include "platform/text/TextEditor.h"

class CCFieldEditor : public sw::TextEditor
{
public:
    bool isAddressFieldEditor() const { return _isAddressFieldEditor; }
    void setAddressFieldEditor(bool on) { _isAddressFieldEditor = on; }

    bool keyPress(QKeyEvent* event) override;

private:
    bool _isAddressFieldEditor = false;
};
