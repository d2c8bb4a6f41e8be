/*
 * Describes a value by its class name unless a subclass overrides that.
 */
#include "platform/text/IdentityValue.h"

namespace sw {

IdentityValue::~IdentityValue() = default;

QString IdentityValue::description() const
{
    return className();
}

} // namespace sw
