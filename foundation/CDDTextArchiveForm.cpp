/*
 * Carries a CDDText through the generic text form by way of an adapter: the form asks the adapter
 * for the contents and the metrics text, and on reading hands contents or attributes back to it.
 * Both functions build the adapter on the stack, so it lives only for the one call.
 */
#include "foundation/CDDTextArchiveForm.h"

#include "foundation/CDDText.h"
#include "foundation/TextArchiveForm.h"
#include "platform/text/TextStorage.h"

namespace {

// CDDText as the form sees it; made from a const text (for writing) it changes nothing.
class TextAdapter final : public TextArchiveForm::Text
{
public:
    explicit TextAdapter(const CDDText& text) : m_text(text) {}
    // A non-const argument selects this overload, which alone fills m_target, the pointer both
    // setters test before changing anything.
    explicit TextAdapter(CDDText& text) : m_text(text), m_target(&text) {}

    sw::AttributedString contents() const override { return m_text.contents(); }
    sw::AttributedString defaultText() const override { return m_text.defText(); }
    void setAttributedString(const sw::AttributedString& contents) override
    {
        if (m_target)
            m_target->setAttributedString(CDDString(contents));
    }
    void setFontAttributes(const sw::TextAttributes& attributes) override
    {
        if (m_target)
            m_target->SetFontAttr(&attributes, false);
    }

private:
    const CDDText& m_text;
    CDDText* m_target = nullptr;
};

} // namespace

namespace CDDTextArchiveForm {

bool write(const CDDArchive& archive, const char* key, const CDDText& text)
{
    return TextArchiveForm::write(archive, key, TextAdapter(text));
}

bool read(const CDDArchive& archive, const char* key, CDDText& text)
{
    TextAdapter adapter(text);
    return TextArchiveForm::read(archive, key, adapter);
}

} // namespace CDDTextArchiveForm
