#pragma once
// The application's notification centre. Subsystems tell each other of model
// changes by name ("Change Selection Notification", "Page Count Changed", ...).
// Delivery is synchronous, on the main thread, in registration order. Observers
// may add or remove observations (their own or others') while being notified:
// a removed observation is not called again, one added during a posting first
// hears the next posting.

#include "platform/ObjectIdentity.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace sw {

struct Notification
{
    QString name;
    // The sender's identity (objectIdentity); observers filter on it.
    const void* object = nullptr;
    // For notifications whose object is a value rather than a sender (the URL
    // string of a downloaded picture); never used for filtering.
    QVariant objectValue;
    QVariantMap userInfo;
};

class NotificationCenter
{
public:
    using Callback = std::function<void(const Notification&)>;
    // Identifies one observation; 0 is never handed out.
    using Token = quint64;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();
    // Drops every observation of the default centre (tests).
    static void resetDefaultCenter();

    // Observing. An empty name hears every notification; a null object hears
    // every sender. The owner groups observations for removeObserver(owner);
    // a QObject owner is also removed automatically when it is destroyed.
    // The object is any pointer or nullptr.
    template <class Sender>
    Token addObserver(const void* owner, const QString& name, Sender object, Callback callback)
    {
        return add(owner, nullptr, name, objectIdentity(object), std::move(callback));
    }
    template <class Sender>
    Token addObserver(const QObject* owner, const QString& name, Sender object, Callback callback)
    {
        return add(owner, owner, name, objectIdentity(object), std::move(callback));
    }

    void removeObserver(Token token);
    // Every observation of this owner.
    void removeObserver(const void* owner);
    void removeObserver(const QObject* owner);
    // The owner's observations of one name (empty: any) and sender (null: any).
    template <class Sender> void removeObserver(const void* owner, const QString& name, Sender object)
    {
        removeMatching(owner, name, objectIdentity(object));
    }
    template <class Sender> void removeObserver(const QObject* owner, const QString& name, Sender object)
    {
        removeMatching(owner, name, objectIdentity(object));
    }

    // Posting.
    void post(const Notification& notification);
    template <class Sender> void post(const QString& name, Sender object, const QVariantMap& userInfo = {})
    {
        post(Notification{name, objectIdentity(object), {}, userInfo});
    }
    void post(const QString& name) { post(Notification{name, nullptr, {}, {}}); }

    int observationCount() const;

private:
    struct Observation;

    Token add(const void* owner, const QObject* qobjectOwner, const QString& name, const void* object,
              Callback callback);
    void removeMatching(const void* owner, const QString& name, const void* object);
    void removeIf(const std::function<bool(const Observation&)>& predicate);
    void watchDestruction(const QObject* owner);

    std::vector<std::shared_ptr<Observation>> m_observations;
    // Receives the destroyed() signals of QObject owners; dies with the centre.
    std::unique_ptr<QObject> m_context;
    std::vector<const QObject*> m_watched;
    Token m_lastToken = 0;
};

} // namespace sw
