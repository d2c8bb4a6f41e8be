#pragma once
// One address per object, whatever base-class pointer names it: notification
// senders and undo targets are compared by this, so a canvas posted as its
// concrete class matches an observer that holds it as a base or interface.

#include <type_traits>

namespace sw {

template <class T> const void* objectIdentity(const T* object)
{
    if constexpr (std::is_polymorphic_v<T>)
        return object ? dynamic_cast<const void*>(object) : nullptr;
    else
        return object;
}

inline const void* objectIdentity(const void* object)
{
    return object;
}

inline const void* objectIdentity(std::nullptr_t)
{
    return nullptr;
}

} // namespace sw
