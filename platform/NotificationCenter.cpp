/*
 * Keeps a list of observations and calls back those that match a posting. The list holds shared
 * pointers, and post() copies the matching ones before it calls the first, so callbacks may change
 * the list freely. Every removal goes through removeIf(), which marks the observation inactive as
 * well as dropping it, because a posting under way may still hold it. QObject owners are watched
 * through their destroyed() signal, one connection for each owner listed in m_watched.
 */
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <algorithm>

namespace sw {

struct NotificationCenter::Observation
{
    Token token = 0;
    const void* owner = nullptr;
    QString name;
    const void* object = nullptr;
    Callback callback;
    // Cleared on removal, so a posting already under way skips it.
    bool active = true;

    bool hears(const Notification& notification) const
    {
        return (name.isEmpty() || name == notification.name) && (!object || object == notification.object);
    }
};

namespace {
std::unique_ptr<NotificationCenter>& defaultInstance()
{
    // Held by pointer so that the default centre can be destroyed and made anew. A reference taken
    // before a reset must not be used after it.
    static std::unique_ptr<NotificationCenter> center;
    return center;
}

void assertMainThread()
{
    // Checked only in builds with assertions. Before the application object exists every thread
    // passes.
    Q_ASSERT(!QCoreApplication::instance() ||
             QThread::currentThread() == QCoreApplication::instance()->thread());
}
} // namespace

NotificationCenter::NotificationCenter() : m_context(std::make_unique<QObject>()) {}

NotificationCenter::~NotificationCenter()
{
    // A callback may destroy the centre. The posting that called it works on its own list, and
    // finds the remaining observations inactive.
    for (auto& observation : m_observations)
        observation->active = false;
}

NotificationCenter& NotificationCenter::defaultCenter()
{
    auto& center = defaultInstance();
    if (!center)
        center = std::make_unique<NotificationCenter>();
    return *center;
}

void NotificationCenter::resetDefaultCenter()
{
    defaultInstance().reset();
}

NotificationCenter::Token NotificationCenter::add(const void* owner, const QObject* qobjectOwner,
                                                  const QString& name, const void* object, Callback callback)
{
    assertMainThread();
    auto observation = std::make_shared<Observation>();
    // Counted up before use, so the first token is 1 and 0 stays free to mean none.
    observation->token = ++m_lastToken;
    observation->owner = owner;
    observation->name = name;
    observation->object = object;
    observation->callback = std::move(callback);
    m_observations.push_back(observation);
    if (qobjectOwner)
        watchDestruction(qobjectOwner);
    return observation->token;
}

void NotificationCenter::watchDestruction(const QObject* owner)
{
    // An owner with several observations needs one connection only, as its destruction removes
    // them all.
    if (std::find(m_watched.begin(), m_watched.end(), owner) != m_watched.end())
        return;
    m_watched.push_back(owner);
    // destroyed() hands over the same QObject address the observations were keyed by.
    QObject::connect(owner, &QObject::destroyed, m_context.get(), [this, owner] { removeObserver(owner); });
}

void NotificationCenter::removeIf(const std::function<bool(const Observation&)>& predicate)
{
    assertMainThread();
    auto it = std::remove_if(m_observations.begin(), m_observations.end(), [&](const auto& observation) {
        if (!predicate(*observation))
            return false;
        // Must happen here, before the erase: afterwards the centre has no way to reach an
        // observation that a running posting still holds.
        observation->active = false;
        return true;
    });
    m_observations.erase(it, m_observations.end());
}

void NotificationCenter::removeObserver(Token token)
{
    removeIf([token](const Observation& o) { return o.token == token; });
}

void NotificationCenter::removeObserver(const void* owner)
{
    // Observations added without an owner are not a group; a null owner here removes nothing.
    if (owner)
        removeIf([owner](const Observation& o) { return o.owner == owner; });
}

void NotificationCenter::removeObserver(const QObject* owner)
{
    // The cast picks the overload above, which drops the observations; what follows ends the watch
    // on the owner.
    removeObserver(static_cast<const void*>(owner));
    const auto watched = std::find(m_watched.begin(), m_watched.end(), owner);
    if (watched == m_watched.end())
        return;
    m_watched.erase(watched);
    // Observing again connects anew; the old connection must not pile up beside it.
    QObject::disconnect(owner, &QObject::destroyed, m_context.get(), nullptr);
}

void NotificationCenter::removeMatching(const void* owner, const QString& name, const void* object)
{
    // Compares what was registered, not what would be heard: removing "Page Count Changed" leaves
    // an observation with an empty name in place. The owner stays watched, so its other
    // observations still go when it is destroyed.
    removeIf([&](const Observation& o) {
        return o.owner == owner && (name.isEmpty() || o.name == name) && (!object || o.object == object);
    });
}

void NotificationCenter::post(const Notification& notification)
{
    assertMainThread();
    // The shared pointers keep a callback alive while it runs, even when its
    // observation is removed from inside it.
    std::vector<std::shared_ptr<Observation>> hearers;
    for (const auto& observation : m_observations)
        if (observation->hears(notification))
            hearers.push_back(observation);
    for (const auto& observation : hearers)
        if (observation->active)
            observation->callback(notification);
}

int NotificationCenter::observationCount() const
{
    return int(m_observations.size());
}

} // namespace sw
