/*
 * Keeps one process-wide table of encoder and decoder functions by class name and runs them to
 * turn identity values into plain ones and back. Access to the table goes through its mutex;
 * encode() and decode() first copy the coder out with find() and run it afterwards. A class must
 * be registered before its values are converted, or the answer is an invalid QVariant or null.
 */
#include "platform/text/IdentityValueRegistry.h"

#include <QHash>
#include <mutex>

namespace sw {

namespace {

struct Coder
{
    IdentityValueRegistry::Encoder encode;
    IdentityValueRegistry::Decoder decode;
};

// Classes register from static initialisers of other files, so the table is
// made on first use rather than at this file's initialisation.
struct Table
{
    std::mutex mutex;
    QHash<QString, Coder> coders;
};

Table& table()
{
    static Table instance;
    return instance;
}

// The coder is copied out so that it runs after the lock is released: one that calls the registry
// for a nested value would otherwise lock the same std::mutex twice.
bool find(const QString& className, Coder& out)
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.coders.constFind(className);
    if (it == t.coders.constEnd())
        return false;
    out = *it;
    return true;
}

} // namespace

void IdentityValueRegistry::registerClass(const QString& className, Encoder encoder, Decoder decoder)
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.coders.insert(className, Coder{std::move(encoder), std::move(decoder)});
}

bool IdentityValueRegistry::isRegistered(const QString& className)
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.coders.contains(className);
}

QStringList IdentityValueRegistry::registeredClasses()
{
    Table& t = table();
    std::lock_guard lock(t.mutex);
    QStringList names = t.coders.keys();
    names.sort();
    return names;
}

QVariant IdentityValueRegistry::encode(const IdentityValue& value)
{
    Coder coder;
    if (!find(value.className(), coder) || !coder.encode)
        return {};
    return coder.encode(value);
}

IdentityValuePtr IdentityValueRegistry::decode(const QString& className, const QVariant& plain)
{
    Coder coder;
    if (!find(className, coder) || !coder.decode)
        return nullptr;
    return coder.decode(plain);
}

} // namespace sw
