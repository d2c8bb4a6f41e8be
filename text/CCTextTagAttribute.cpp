/*
 * Creates tag values from integers, keys and coded data, all through textTagAttribute, so each
 * call yields a separate object. A static initialiser at the end registers the type, so decoding
 * does not depend on a tag having been made first.
 */
#include "text/CCTextTagAttribute.h"

#include "text/CodedInteger.h"

#include "platform/text/IdentityValueRegistry.h"

std::shared_ptr<CCTextTagAttribute> CCTextTagAttribute::textTagAttribute(int tag)
{
    return std::make_shared<CCTextTagAttribute>(tag);
}

std::shared_ptr<CCTextTagAttribute> CCTextTagAttribute::textTagAttributeWithKey(const QVariant& key)
{
    // Unlike decode, this does not return null: a key without digits gives tag 0.
    return textTagAttribute(sw::CodedInteger::intValue(key));
}

QString CCTextTagAttribute::description() const
{
    return QString::number(m_tag);
}

QString CCTextTagAttribute::className() const
{
    return QString::fromLatin1(ClassName);
}

std::shared_ptr<CCTextTagAttribute> CCTextTagAttribute::decode(const QVariant& coded)
{
    // The test is for a decoded value being present, so a coded 0 still gives an object.
    if (auto value = sw::CodedInteger::decode(coded))
        return textTagAttribute(*value);
    return nullptr;
}

void CCTextTagAttribute::registerCoder()
{
    sw::IdentityValueRegistry::registerType<CCTextTagAttribute>();
}

std::shared_ptr<CCTextTagAttribute> CCTextTagAttribute::fromAttribute(const QVariant& value)
{
    return sw::identityValueCast<CCTextTagAttribute>(value);
}

namespace {
// Archives may be read before any text makes a tag.
const bool registered = (CCTextTagAttribute::registerCoder(), true);
} // namespace
