#pragma once
// The value of a data-field attribute ("FTTextTag"): the tag of the record field
// a run of text stands for. Compared as an attribute value it is an identity (two
// instances with the same tag are different values, so neighbouring fields stay
// apart); isEqualTo compares the tags.

#include "platform/text/IdentityValue.h"

#include <QVariant>

class CCTextTagAttribute final : public sw::IdentityValue
{
public:
    static constexpr const char* ClassName = "CCTextTagAttribute";

    // Lifecycle ------------------------------------------------------------------
    CCTextTagAttribute() = default;
    explicit CCTextTagAttribute(int tag) : m_tag(tag) {}
    // A new value with that tag.
    static std::shared_ptr<CCTextTagAttribute> textTagAttribute(int tag);
    // A new value whose tag is the key's integer value: a number, or a string
    // read as an integer (leading spaces and a sign allowed, reading stops at the
    // first other character; 0 when it holds no digits).
    static std::shared_ptr<CCTextTagAttribute> textTagAttributeWithKey(const QVariant& key);

    // Properties -----------------------------------------------------------------
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool isEqualTo(const CCTextTagAttribute& other) const { return m_tag == other.m_tag; }
    // The tag in decimal.
    QString description() const override;

    // Archiving ------------------------------------------------------------------
    QString className() const override;
    // The coded form: the tag as a number.
    QVariant encode() const { return QVariant(m_tag); }
    // A value from its coded form; null unless it is a number.
    static std::shared_ptr<CCTextTagAttribute> decode(const QVariant& coded);
    // Registers the coder with the text kit (also done at start-up; repeating is harmless).
    static void registerCoder();

    // The value of a text attribute, null when it is none.
    static std::shared_ptr<CCTextTagAttribute> fromAttribute(const QVariant& value);

private:
    int m_tag = 0;
};
