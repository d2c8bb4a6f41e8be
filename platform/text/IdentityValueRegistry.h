#pragma once
// How identity-compared attribute values (IdentityValue) are archived: per class
// name an encoder to a plain value (a number, a string, a list of them) and a
// decoder back. The classes register themselves; the archive coders of the text
// kit look them up when they meet a value or an archived class name.

#include "platform/text/IdentityValue.h"

#include <QStringList>
#include <QVariant>
#include <functional>

namespace sw {

class IdentityValueRegistry
{
public:
    using Encoder = std::function<QVariant(const IdentityValue&)>;
    // Answers null for a plain value it does not accept.
    using Decoder = std::function<IdentityValuePtr(const QVariant&)>;

    // Registers (or replaces) the coder of a class. Thread-safe.
    static void registerClass(const QString& className, Encoder encoder, Decoder decoder);
    // Registers class T by its ClassName, encode() and static decode(QVariant).
    template <class T> static void registerType()
    {
        registerClass(
            QString::fromLatin1(T::ClassName),
            [](const IdentityValue& value) {
                auto* typed = dynamic_cast<const T*>(&value);
                return typed ? typed->encode() : QVariant();
            },
            [](const QVariant& coded) -> IdentityValuePtr { return T::decode(coded); });
    }
    static bool isRegistered(const QString& className);
    static QStringList registeredClasses();

    // The plain value of a value; invalid when its class is not registered.
    static QVariant encode(const IdentityValue& value);
    // A new value of the class from its plain value; null when the class is not
    // registered or the plain value is refused.
    static IdentityValuePtr decode(const QString& className, const QVariant& plain);
};

} // namespace sw
