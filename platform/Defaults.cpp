/*
 * Keeps the application's settings in memory over a property-list file: stored values, which are
 * written, and registered ones, which stand in for keys not stored. The file is read on first use;
 * each public read or change takes the store's mutex and loads if needed. A change only marks the
 * store dirty, and the file is written by synchronize(), by the background writer or by the
 * destructor. Both ways of writing meet in write(), where numbered copies keep an older state from
 * replacing a newer one. Typed getters convert on reading, so a string can answer for a number or
 * a truth.
 */
#include "platform/Defaults.h"

#include "platform/VariantNumbers.h"

#include "platform/Log.h"
#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutexLocker>
#include <QStandardPaths>

#include <algorithm>
#include <limits>
#include <optional>
#include <thread>

namespace sw {

namespace {

const QString kDebugModeKey = QStringLiteral("FTDebugMode");

int skipSpace(const QString& text, int i)
{
    while (i < text.size() && text[i].isSpace())
        ++i;
    return i;
}

// A string's truth the platform's way: after blanks, a sign and leading zeros,
// "Y", "y", "T", "t" or a digit 1-9 means true ("YES", "true", "1", "007").
bool stringTruth(const QString& text)
{
    int i = skipSpace(text, 0);
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    while (i < text.size() && text[i] == u'0')
        ++i;
    if (i >= text.size())
        return false;
    // A decimal point is not skipped, so the string "0.5" is false here while the real 0.5 is true
    // in truthOf().
    const QChar c = text[i];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

// The leading integer of a string ("12", " -3px" -> -3, "4.9" -> 4), clamped on overflow.
qint64 stringInteger(const QString& text)
{
    int i = skipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    quint64 magnitude = 0;
    // The negative range reaches one further than the positive: 9223372036854775808 against
    // 9223372036854775807.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const unsigned digit = text[i].unicode() - u'0';
        // Tested before multiplying, so magnitude itself cannot overflow. For a positive number
        // ending in 7, (limit - 7) / 10 is 922337203685477580, and that magnitude may still take
        // the 7; with an 8 the bound is one lower, and the result clamps.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    // Negated while unsigned, because the magnitude of the lowest qint64 has no positive qint64 to
    // be negated from.
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

// The leading decimal number of a string, read with '.' whatever the locale.
double stringReal(const QString& text)
{
    const int start = skipSpace(text, 0);
    int i = start;
    auto digits = [&] {
        const int from = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i > from;
    };
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool any = digits();
    if (i < text.size() && text[i] == u'.') {
        ++i;
        // Digits on either side of the point are enough: "5." and ".5" are numbers, "." alone is
        // not.
        any = digits() || any;
    }
    if (!any)
        return 0.0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        // An "e" counts only with digits after it. Otherwise the scan goes back to the mark, so
        // "3em" reads as 3 instead of failing as a whole.
        const int mark = i++;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (!digits())
            i = mark;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(QStringView(text).mid(start, i - start), &ok);
    return ok ? value : 0.0;
}

bool truthOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return stringTruth(value.toString());
    // Reals are compared as reals: turned into an integer first, 0.2 would count as false.
    if (isRealVariant(value))
        return value.toDouble() != 0.0;
    return isNumericVariant(value) && value.toLongLong() != 0;
}

// Whether value already has the form storable() gives it: a large array or
// dictionary (every custom paper format's labels) is then kept as it is, not
// copied element by element.
bool storableAsIs(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Double:
    case QMetaType::LongLong:
        return true;
    // Only values too large for a qint64 keep this type; smaller ones are not in their final form,
    // and storable() turns them into LongLong.
    case QMetaType::ULongLong:
        return value.toULongLong() > quint64(std::numeric_limits<qint64>::max());
    case QMetaType::QDateTime:
        return value.toDateTime().isValid();
    case QMetaType::QVariantList: {
        // One element that needs converting, at any depth, makes the whole list fail here, and
        // storable() then rebuilds it.
        const QVariantList list = value.toList();
        return std::all_of(list.begin(), list.end(), storableAsIs);
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        return std::all_of(map.begin(), map.end(), storableAsIs);
    }
    default:
        return false;
    }
}

// Only property-list values are stored: integers widen to 64 bits, reals to double.
std::optional<QVariant> storable(const QVariant& value)
{
    if (storableAsIs(value))
        return value;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::Float:
    case QMetaType::Double:
        return QVariant(value.toDouble());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return QVariant(value.toULongLong());
        return QVariant(value.toLongLong());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QVariant(value.toLongLong());
    case QMetaType::QDateTime:
        if (!value.toDateTime().isValid())
            return std::nullopt;
        return value;
    // Stored as a list of variants, since arrayForKey(), and stringArrayForKey() through it,
    // accept only that type.
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString& item : value.toStringList())
            list << item;
        return list;
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        // One element that cannot be stored refuses the whole list, so no list is ever stored with
        // gaps; dictionaries below do the same.
        for (const QVariant& item : value.toList()) {
            auto converted = storable(item);
            if (!converted)
                return std::nullopt;
            list << *converted;
        }
        return list;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.begin(); it != source.end(); ++it) {
            auto converted = storable(it.value());
            if (!converted)
                return std::nullopt;
            map.insert(it.key(), *converted);
        }
        return map;
    }
    default:
        return std::nullopt;
    }
}

// Use with sharedMutex() held. Both callers touch the mutex first, so this static is built after
// it and destroyed before it at exit.
std::unique_ptr<Defaults>& sharedInstance()
{
    static std::unique_ptr<Defaults> instance;
    return instance;
}

QMutex& sharedMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

// --- lifecycle ---

// The order of the writes, and the background writer.
struct Defaults::Writes
{
    // Under the store's mutex. Each copy of the values handed to a writer is
    // numbered, so that an older one never overwrites a newer one that landed first.
    quint64 generation = 0;
    // The newest values no writer has taken yet. A later request replaces them, so states in
    // between may never reach the file.
    std::optional<QVariantMap> pending;
    quint64 pendingGeneration = 0;
    // True from the start of a writer until it finds nothing pending, changed under the store's
    // mutex. The thread's joinable() cannot tell this, as it stays true after the thread has
    // finished.
    bool writerBusy = false;
    std::thread writer;
    // Orders the file writes; taken after the store's mutex, never before.
    QMutex fileMutex;
    // The number of the newest copy that reached the file; write() skips copies that are not
    // newer.
    quint64 written = 0; // under fileMutex
};

Defaults::Defaults(const QString& filePath) : m_path(filePath), m_writes(std::make_unique<Writes>()) {}

// Waits before taking the mutex, which the writer itself needs in order to finish. m_dirty is
// looked at only afterwards, because a failed background write sets it again.
Defaults::~Defaults()
{
    waitForBackgroundWrite();
    QMutexLocker lock(&m_mutex);
    if (m_dirty)
        synchronizeLocked();
}

QString Defaults::standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/Sleevewright.plist");
}

Defaults& Defaults::standard()
{
    // The log outlives the shared store, which may still write (and log) at exit.
    (void)swLog();
    QMutexLocker lock(&sharedMutex());
    auto& instance = sharedInstance();
    if (!instance) {
        instance = std::make_unique<Defaults>(standardPath());
        // Set before the load below, which applies the debug mode setting only for a store that
        // has this flag.
        instance->m_drivesDebugMode = true;
        if (auto* app = QCoreApplication::instance()) {
            // The context object of the connection: it goes with the store, and the connection
            // with it, so quitting cannot call a store that resetShared() has destroyed.
            instance->m_quitWatcher = std::make_unique<QObject>();
            Defaults* defaults = instance.get();
            QObject::connect(app, &QCoreApplication::aboutToQuit, instance->m_quitWatcher.get(),
                             [defaults] { defaults->synchronize(); });
        }
        QMutexLocker storeLock(&instance->m_mutex);
        instance->ensureLoaded();
    }
    return *instance;
}

// Drops the shared store without writing its unsaved changes. The wait comes first because a
// failed background write would mark the store dirty again; with the flag then cleared, the
// destructor writes nothing. References obtained from standard() earlier are no longer valid.
void Defaults::resetShared()
{
    QMutexLocker lock(&sharedMutex());
    auto& instance = sharedInstance();
    if (instance) {
        instance->waitForBackgroundWrite();
        {
            QMutexLocker storeLock(&instance->m_mutex);
            instance->m_dirty = false;
        }
        instance.reset();
    }
}

// --- loading ---

void Defaults::ensureLoaded() const
{
    if (m_loaded)
        return;
    // Call with the store's mutex held. The flag is set before the attempt, so a file that is
    // missing or unreadable is not tried again on every access.
    m_loaded = true;
    load();
    if (m_drivesDebugMode)
        Log::setDebugMode(truthOf(lookup(kDebugModeKey)));
}

void Defaults::load() const
{
    if (!QFileInfo::exists(m_path))
        return;
    // Opening the file first separates one that cannot be opened, which stays in place with
    // writing blocked, from one whose content is bad, which is moved aside.
    QFile probe(m_path);
    if (!probe.open(QIODevice::ReadOnly)) {
        SW_LOG() << QStringLiteral(
                        "the settings file %1 cannot be read (%2); the settings start empty and are not "
                        "written back")
                        .arg(m_path, probe.errorString());
        m_writeBlocked = true;
        return;
    }
    probe.close();
    PropertyList::Error error;
    const auto root = PropertyList::readFile(m_path, &error);
    if (!root)
        keepAsideCorrupt(error.offset >= 0
                             ? QStringLiteral("%1 at byte %2").arg(error.message).arg(error.offset)
                             : error.message);
    else if (root->typeId() != QMetaType::QVariantMap)
        keepAsideCorrupt(QStringLiteral("not a dictionary"));
    else
        m_stored = root->toMap();
}

void Defaults::keepAsideCorrupt(const QString& reason) const
{
    const QString aside = m_path + QStringLiteral(".corrupt");
    // QFile::rename does not replace an existing file, so an earlier copy has to go first; only
    // the latest damaged file is kept.
    QFile::remove(aside);
    if (QFile::rename(m_path, aside)) {
        SW_LOG() << QStringLiteral(
                        "the settings file %1 is damaged (%2); it is kept as %3 and the settings start empty")
                        .arg(m_path, reason, aside);
    } else {
        // Never overwrite what could not be moved away.
        m_writeBlocked = true;
        SW_LOG() << QStringLiteral(
                        "the settings file %1 is damaged (%2) and cannot be moved aside; the settings start "
                        "empty and are not written back")
                        .arg(m_path, reason);
    }
}

// --- reading ---

QVariant Defaults::lookup(const QString& key) const
{
    // Call with the store's mutex held and the file loaded. A stored value hides the registered
    // one even when it is empty or false.
    auto it = m_stored.constFind(key);
    if (it != m_stored.constEnd())
        return *it;
    return m_registered.value(key);
}

// Registered values go through the same conversion as stored ones but leave m_dirty alone: only
// m_stored is written, so they have to be registered again in each run.
void Defaults::registerDefaults(const QVariantMap& values)
{
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (auto value = storable(it.value()))
            m_registered.insert(it.key(), *value);
        else
            SW_LOG() << "the default" << it.key() << "is not a property-list value and is not registered";
    }
    // Looked up again, not taken from the argument, since a stored value still wins over the new
    // default.
    if (values.contains(kDebugModeKey))
        afterChange(kDebugModeKey);
}

bool Defaults::hasStoredValue(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    return m_stored.contains(key);
}

QVariant Defaults::objectForKey(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    return lookup(key);
}

QVariantMap Defaults::storedValues() const
{
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    return m_stored;
}

bool Defaults::boolForKey(const QString& key) const
{
    return truthOf(objectForKey(key));
}

qint64 Defaults::integerForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString)
        return stringInteger(value.toString());
    if (isRealVariant(value)) {
        const double real = value.toDouble();
        // Only a NaN differs from itself.
        if (!(real == real))
            return 0;
        // The bound is 2 to the 63rd. Converting a real outside the integer's range is undefined
        // in C++, so both ends are settled before the cast, which cuts towards zero: -3.7 gives
        // -3.
        if (real >= 9.2233720368547758e18)
            return std::numeric_limits<qint64>::max();
        if (real <= -9.2233720368547758e18)
            return std::numeric_limits<qint64>::min();
        return qint64(real);
    }
    // An unsigned value above the signed maximum would turn negative in the conversion, so it is
    // clamped.
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong)
        return qint64(std::min<quint64>(value.toULongLong(), quint64(std::numeric_limits<qint64>::max())));
    return isNumericVariant(value) ? value.toLongLong() : 0;
}

double Defaults::doubleForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString)
        return stringReal(value.toString());
    if (value.typeId() == QMetaType::ULongLong)
        return double(value.toULongLong());
    return isNumericVariant(value) ? value.toDouble() : 0.0;
}

float Defaults::floatForKey(const QString& key) const
{
    return float(doubleForKey(key));
}

QString Defaults::stringForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    // Answered before the general case, where QVariant would spell a truth as "true" or "false".
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // The shortest digits that read back as the same double: 0.1 gives "0.1", without a tail of
    // rounding digits.
    if (isRealVariant(value))
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (isNumericVariant(value))
        return value.toString();
    return {};
}

QByteArray Defaults::dataForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

QVariantList Defaults::arrayForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

QStringList Defaults::stringArrayForKey(const QString& key) const
{
    QStringList strings;
    for (const QVariant& item : arrayForKey(key)) {
        // One item of another type empties the whole answer: a list of "a" and 3 gives no strings,
        // not just "a".
        if (item.typeId() != QMetaType::QString)
            return {};
        strings << item.toString();
    }
    return strings;
}

QVariantMap Defaults::dictionaryForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

// --- writing ---

bool Defaults::setObject(const QVariant& value, const QString& key)
{
    // Storing an invalid value means removing the key, after which a registered default shows
    // again.
    if (!value.isValid()) {
        removeObjectForKey(key);
        return true;
    }
    const auto converted = storable(value);
    if (!converted) {
        SW_LOG() << "the value for the setting" << key << "is not a property-list value (" << value.typeName()
                 << ") and is not stored";
        return false;
    }
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    // The same value again changes nothing to write: a sheet that stores its
    // settings on every update would rewrite (and sync) the file each time.
    const auto stored = m_stored.constFind(key);
    // The types are compared too, because variants of different number types can be equal:
    // replacing the integer 1 with the real 1.0 is a change to write.
    if (stored != m_stored.constEnd() && stored->metaType() == converted->metaType() && *stored == *converted)
        return true;
    m_stored.insert(key, *converted);
    m_dirty = true;
    afterChange(key);
    return true;
}

void Defaults::removeObjectForKey(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    ensureLoaded();
    // Removing a key that is not stored leaves the store clean, so no write follows.
    if (m_stored.remove(key) > 0) {
        m_dirty = true;
        afterChange(key);
    }
}

// Call with the store's mutex held, after the change. It looks the key up again so that a removal
// falls back to the registered value.
void Defaults::afterChange(const QString& key)
{
    if (m_drivesDebugMode && key == kDebugModeKey)
        Log::setDebugMode(truthOf(lookup(key)));
}

bool Defaults::synchronize()
{
    // A write in flight may yet fail, and its changes be pending again.
    waitForBackgroundWrite();
    QMutexLocker lock(&m_mutex);
    return synchronizeLocked();
}

// Call with the store's mutex held; it stays held during the file write, so other threads' reads
// and changes wait. True also when there was nothing to write. After a failure m_dirty stays set,
// and the next call tries again.
bool Defaults::synchronizeLocked()
{
    if (!m_dirty)
        return true;
    if (m_writeBlocked) {
        SW_LOG() << "the settings are not written: the settings file" << m_path << "could not be read";
        return false;
    }
    if (!write(m_stored, ++m_writes->generation))
        return false;
    m_dirty = false;
    return true;
}

void Defaults::synchronizeInBackground()
{
    QMutexLocker lock(&m_mutex);
    if (!m_dirty)
        return;
    if (m_writeBlocked) {
        SW_LOG() << "the settings are not written: the settings file" << m_path << "could not be read";
        return;
    }
    // A copy of the values costs a reference: the writer reads them while this
    // thread goes on changing its own.
    m_writes->pending = m_stored;
    m_writes->pendingGeneration = ++m_writes->generation;
    // Cleared when the values are handed over, not when they land, so that changes made during the
    // write mark the store dirty anew. writeInBackground() sets it again if the write fails.
    m_dirty = false;
    if (m_writes->writerBusy)
        return; // the running writer takes the newer values when it is done
    m_writes->writerBusy = true;
    // A finished thread must be joined before another is assigned over it, or std::thread ends the
    // program. Joining under the mutex cannot deadlock: writerBusy is false, so that thread has
    // left its last locked section.
    if (m_writes->writer.joinable())
        m_writes->writer.join(); // one that has finished
    m_writes->writer = std::thread([this] { writeInBackground(); });
}

// Runs on the writer thread and writes until nothing is pending, holding the store's mutex only to
// take the values. If requests 5, 6 and 7 arrive while 4 is being written, the next round writes 7
// alone.
void Defaults::writeInBackground()
{
    for (;;) {
        QVariantMap values;
        quint64 generation = 0;
        {
            QMutexLocker lock(&m_mutex);
            // The check and the clearing of writerBusy share one lock, so a request either is seen
            // here or finds no busy writer and starts a new one.
            if (!m_writes->pending) {
                m_writes->writerBusy = false;
                return;
            }
            values = std::move(*m_writes->pending);
            m_writes->pending.reset();
            generation = m_writes->pendingGeneration;
        }
        if (!write(values, generation)) {
            QMutexLocker lock(&m_mutex);
            if (generation == m_writes->generation)
                m_dirty = true; // nothing newer was asked for: the next synchronize tries again
        }
    }
}

void Defaults::waitForBackgroundWrite()
{
    // The thread is moved out under the mutex but joined without it, since the writer takes the
    // same mutex before it can end.
    std::thread writer;
    {
        QMutexLocker lock(&m_mutex);
        writer = std::move(m_writes->writer);
    }
    if (writer.joinable())
        writer.join();
}

bool Defaults::write(const QVariantMap& values, quint64 generation)
{
    QMutexLocker lock(&m_writes->fileMutex);
    // With 7 already in the file, a copy numbered 6 that arrives late is dropped and counts as a
    // success, as its values have been superseded.
    if (generation <= m_writes->written)
        return true; // newer values have landed
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        SW_LOG() << "cannot create the settings folder" << folder;
        return false;
    }
    const QByteArray bytes = PropertyList::writeXml(values);
    // The message for an empty result, where the file write is not attempted and so cannot give a
    // reason.
    QString error = QStringLiteral("the values cannot be written as a property list");
    if (bytes.isEmpty() || !PropertyList::writeFileAtomically(m_path, bytes, &error)) {
        SW_LOG() << "cannot write the settings file" << m_path << ":" << error;
        return false;
    }
    // Recorded only after the file is in place, so a failed write does not keep a later one from
    // going ahead.
    m_writes->written = generation;
    return true;
}

} // namespace sw
