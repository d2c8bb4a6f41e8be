#pragma once
// The application's user defaults: the user's own values, stored as an XML
// property list (AppConfigLocation/Sleevewright.plist), over the registered
// defaults, which are never stored. A key is "absent" when the user's store does
// not hold it, whatever is registered for it.
//
// Typed readers convert the way the platform's defaults do: boolForKey takes
// "YES", "true" or a non-zero number; integerForKey reads the leading integer
// of a string; an absent or unconvertible value gives false, 0 or a null value.
// Numbers in strings are read locale-independently.
//
// Changes stay in memory until synchronize(); the shared instance also writes
// them when the application quits and at process exit. The file is replaced
// atomically; writes land in the order they were asked for, background or not.
// An unreadable (corrupt) file is kept aside as "Sleevewright.plist.corrupt" and
// the store starts empty.
// The store may be read from any thread.

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class QObject;

namespace sw {

class Defaults
{
public:
    // A store in an explicit file (tests; the shared instance uses standardPath()).
    explicit Defaults(const QString& filePath);
    // Waits for a background write, then writes pending changes.
    ~Defaults();
    Defaults(const Defaults&) = delete;
    Defaults& operator=(const Defaults&) = delete;

    // The shared store, loaded at first use. Its "FTDebugMode" drives the log's debug mode.
    static Defaults& standard();
    // Forgets the shared store without writing it (tests: each test class has
    // its own configuration folder), once a background write has landed; the
    // next standard() loads afresh.
    static void resetShared();
    static QString standardPath();

    QString filePath() const { return m_path; }

    // Values used while the user's store has none; merged into earlier ones.
    void registerDefaults(const QVariantMap& values);

    // Reading.
    bool hasStoredValue(const QString& key) const;
    bool contains(const QString& key) const { return hasStoredValue(key); }
    // The stored value, else the registered one, else an invalid QVariant.
    QVariant objectForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    float floatForKey(const QString& key) const;
    // Strings, and numbers as text; otherwise a null string.
    QString stringForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    QVariantList arrayForKey(const QString& key) const;
    // Empty unless the value is an array of strings only.
    QStringList stringArrayForKey(const QString& key) const;
    QVariantMap dictionaryForKey(const QString& key) const;
    // The user's stored values only.
    QVariantMap storedValues() const;

    // Writing. Values must be property-list values (bool, integer, real, string,
    // data, date, array, dictionary with string keys); anything else is refused
    // (false, logged). An invalid QVariant removes the key.
    bool setObject(const QVariant& value, const QString& key);
    void setBool(bool value, const QString& key) { setObject(value, key); }
    void setInteger(qint64 value, const QString& key) { setObject(value, key); }
    void setDouble(double value, const QString& key) { setObject(value, key); }
    void setFloat(float value, const QString& key) { setObject(double(value), key); }
    void setString(const QString& value, const QString& key) { setObject(value, key); }
    void removeObjectForKey(const QString& key);

    // Writes the store when it changed; false when it could not be written.
    bool synchronize();
    // The store as it stands, written on a thread of its own: for callers on the
    // main thread whose store may be large (every custom paper format is in it)
    // and who report no failure. A failure is logged, and the changes are written
    // again at the next synchronize.
    void synchronizeInBackground();

private:
    void ensureLoaded() const;
    void load() const;
    QVariant lookup(const QString& key) const;
    bool synchronizeLocked();
    bool write(const QVariantMap& values, quint64 generation);
    void writeInBackground();
    void waitForBackgroundWrite();
    void afterChange(const QString& key);
    void keepAsideCorrupt(const QString& reason) const;

    QString m_path;
    mutable QMutex m_mutex;
    mutable bool m_loaded = false;
    mutable QVariantMap m_stored;
    // A file that exists but cannot be read is never overwritten.
    mutable bool m_writeBlocked = false;
    QVariantMap m_registered;
    bool m_dirty = false;
    struct Writes;
    std::unique_ptr<Writes> m_writes;
    bool m_drivesDebugMode = false;
    std::unique_ptr<QObject> m_quitWatcher;
};

} // namespace sw
