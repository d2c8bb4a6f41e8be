#pragma once
// Base of attribute values that compare by identity: two values are equal only
// when they are the same object, so adjacent runs holding separately made but
// otherwise alike values stay separate runs. Values are shared between copies of
// a text (copying an attributed string does not copy them) and may be changed in
// place by their owners.
//
// A text holds them as IdentityValuePtr inside a QVariant; the archive coders of
// each class are found by class name in IdentityValueRegistry.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <memory>

namespace sw {

class IdentityValue
{
public:
    virtual ~IdentityValue();

    // The archived class name, also the key of the value's coder.
    virtual QString className() const = 0;
    // A short text for logs and debugging.
    virtual QString description() const;

protected:
    IdentityValue() = default;
    IdentityValue(const IdentityValue&) = default;
    IdentityValue& operator=(const IdentityValue&) = default;
};

using IdentityValuePtr = std::shared_ptr<IdentityValue>;

} // namespace sw

Q_DECLARE_METATYPE(sw::IdentityValuePtr)

namespace sw {

// The value of class T an attribute value holds; null for any other value.
template <class T> std::shared_ptr<T> identityValueCast(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<IdentityValuePtr>())
        return nullptr;
    return std::dynamic_pointer_cast<T>(value.value<IdentityValuePtr>());
}

} // namespace sw
