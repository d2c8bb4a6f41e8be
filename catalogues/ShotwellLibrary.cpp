#include "catalogues/ShotwellLibrary.h"

#include <QCollator>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <optional>

namespace sw {

namespace {

// Constant SQL: nothing read from the database ever becomes part of a statement.
constexpr const char* kEventsQuery = "SELECT id, name FROM EventTable ORDER BY id";
constexpr const char* kPhotosQuery = "SELECT id, filename, title, event_id, exposure_time, timestamp, flags, "
                                     "rating, file_format FROM PhotoTable ORDER BY id";
constexpr qint64 kTrashFlag = 0x04;
// A photo whose file Shotwell found gone: it lists it only under "Missing Files".
constexpr qint64 kOfflineFlag = 0x08;
// Shotwell's rating of a rejected photo, which its views hide unless asked.
constexpr qint64 kRejected = -1;

struct CloseDatabase
{
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

Statement prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

// The column as text when it holds text within the limit; else null.
QString text(sqlite3_stmt* statement, int column, const ShotwellLimits& limits)
{
    if (sqlite3_column_type(statement, column) != SQLITE_TEXT)
        return QString();
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    if (!bytes || size > limits.maxTextBytes)
        return QString();
    return QString::fromUtf8(bytes, size);
}

qint64 integer(sqlite3_stmt* statement, int column)
{
    return sqlite3_column_type(statement, column) == SQLITE_INTEGER ? sqlite3_column_int64(statement, column)
                                                                    : 0;
}

// A row's id, once: a damaged table can give rows without an integer id, or
// several with one id, which would list one photo (or event) more than once.
// The first row with an id holds it.
std::optional<qint64> newId(sqlite3_stmt* statement, QSet<qint64>& seen)
{
    if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER)
        return std::nullopt;
    const qint64 id = sqlite3_column_int64(statement, 0);
    if (seen.contains(id))
        return std::nullopt;
    seen.insert(id);
    return id;
}

int pastDeadline(void* deadline)
{
    return static_cast<const QDeadlineTimer*>(deadline)->hasExpired() ? 1 : 0;
}

// Nothing the schema says runs: no view, trigger or schema-defined function,
// and no value grows past the limit.
void harden(sqlite3* db, const ShotwellLimits& limits)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, limits.maxValueBytes);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 64 * 1024);
    sqlite3_limit(db, SQLITE_LIMIT_EXPR_DEPTH, 100);
}

// Why PhotoTable and EventTable are not both tables; empty when they are.
QString notTables(sqlite3* db)
{
    const Statement kinds =
        prepare(db, "SELECT name, type FROM sqlite_schema WHERE name IN ('PhotoTable', 'EventTable')");
    if (!kinds)
        return QStringLiteral("its schema cannot be read");
    int tables = 0;
    while (sqlite3_step(kinds.get()) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(kinds.get(), 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(kinds.get(), 1));
        if (!type || qstrcmp(type, "table") != 0)
            return QStringLiteral("%1 is a %2, not a table")
                .arg(QString::fromUtf8(name), QString::fromUtf8(type));
        ++tables;
    }
    return tables == 2 ? QString() : QStringLiteral("it is no Shotwell library");
}

struct Photo
{
    qint64 id = 0;
    qint64 event = 0;
    qint64 taken = 0; // seconds since 1970, before it when negative; 0 when the photo holds no date
    QString fileName; // lower case, as Shotwell compares names
    QString key;
};

// Shotwell's order of photos, oldest first: by the time taken as Shotwell
// compares it (time 0 for a photo without one, after those before 1970), then
// by file name and by id. Its library lists the
// photos the other way round, newest first.
void sortAsShotwell(std::vector<Photo>& photos)
{
    QCollator names;
    names.setNumericMode(true);
    std::stable_sort(photos.begin(), photos.end(), [&names](const Photo& a, const Photo& b) {
        if (a.taken != b.taken)
            return a.taken < b.taken;
        if (const int order = names.compare(a.fileName, b.fileName); order != 0)
            return order < 0;
        return a.id < b.id;
    });
}

// Shotwell caches a thumbnail in the photo's own format when it can write
// that format, else as JPEG.
QString thumbnailName(qint64 id, qint64 fileFormat)
{
    // Shotwell's file formats by number: JFIF, RAW, PNG, TIFF, BMP, GIF.
    static const char* const kExtensions[] = {"jpg", "jpg", "png", "tif", "bmp", "jpg"};
    const char* extension =
        fileFormat >= 0 && fileFormat < qint64(std::size(kExtensions)) ? kExtensions[fileFormat] : "jpg";
    return QStringLiteral("thumb%1.%2").arg(id, 16, 16, QLatin1Char('0')).arg(QLatin1String(extension));
}

// Shotwell's date forms: the day and month names are the locale's short
// ones, as strftime's under the user's LC_TIME.
QString shotwellDate(const QDate& date, bool weekday, bool year)
{
    const QLocale locale;
    QString text =
        weekday ? locale.dayName(date.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') : QString();
    text +=
        locale.monthName(date.month(), QLocale::ShortFormat) + QLatin1Char(' ') + QString::number(date.day());
    return year ? text + QStringLiteral(", ") + QString::number(date.year()) : text;
}

// An event without a name is called by its days as Shotwell shows them ("Mon
// May 1, 2023", "Tue Aug 2 - 3, 2022", "Sat Jul 30 - Tue Aug 2, 2022", "Thu
// Dec 30, 2021 - Sun Jan 2, 2022"), or by its number when none of its photos
// has a date. Its start is its first dated photo, its end its last photo,
// undated or not (then the start alone names it), as Shotwell takes them.
QString unnamedEvent(qint64 id, qint64 start, qint64 end)
{
    if (start == 0)
        return QStringLiteral("Event %1").arg(id);
    const QDate from = QDateTime::fromSecsSinceEpoch(start).date();
    const QDate to = QDateTime::fromSecsSinceEpoch(end).date();
    if (end == 0 || from == to)
        return shotwellDate(from, true, true);
    if (from.year() != to.year())
        return shotwellDate(from, true, true) + QStringLiteral(" - ") + shotwellDate(to, true, true);
    if (from.month() == to.month() && from.day() + 1 == to.day())
        return shotwellDate(from, true, false) + QStringLiteral(" - %1, %2").arg(to.day()).arg(to.year());
    return shotwellDate(from, true, false) + QStringLiteral(" - ") + shotwellDate(to, true, true);
}

QString xdgFolder(const char* variable, const char* fallback)
{
    const QString folder = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(folder) ? folder : QDir::home().filePath(QLatin1String(fallback));
}

} // namespace

QString ShotwellLibrary::databasePath()
{
    return QDir(xdgFolder("XDG_DATA_HOME", ".local/share"))
        .filePath(QStringLiteral("shotwell/data/photo.db"));
}

QString ShotwellLibrary::thumbnailFolder()
{
    return QDir(xdgFolder("XDG_CACHE_HOME", ".cache")).filePath(QStringLiteral("shotwell/thumbs/thumbs360"));
}

std::shared_ptr<const CiPhotoLibrary> ShotwellLibrary::load(const QString& path, const QString& thumbnails,
                                                            const ShotwellLimits& limits, QString* error)
{
    const auto refuse = [error](const QString& why) -> std::shared_ptr<const CiPhotoLibrary> {
        if (error)
            *error = why;
        return nullptr;
    };
    if (!QFileInfo(path).isFile())
        return refuse(QString());
    // mode=ro and the read-only flag: the database is never created, written
    // or journalled by us; not immutable, as Shotwell may be writing it.
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + "?mode=ro";
    sqlite3* opened = nullptr;
    const int status = sqlite3_open_v2(uri.constData(), &opened,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db(opened);
    if (status != SQLITE_OK)
        return refuse(
            QStringLiteral("it cannot be opened (%1)").arg(QString::fromUtf8(sqlite3_errstr(status))));
    harden(db.get(), limits);
    sqlite3_busy_timeout(db.get(), limits.busyTimeoutMs);
    QDeadlineTimer deadline(limits.deadlineMs);
    sqlite3_progress_handler(db.get(), 1000, &pastDeadline, &deadline);
    const auto failed = [&]() {
        if (deadline.hasExpired())
            return refuse(QStringLiteral("reading it took longer than %1 ms").arg(limits.deadlineMs));
        return refuse(QString::fromUtf8(sqlite3_errmsg(db.get())));
    };

    if (sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed();
    if (const QString why = notTables(db.get()); !why.isEmpty())
        return deadline.hasExpired() ? failed() : refuse(why);
    const Statement events = prepare(db.get(), kEventsQuery);
    const Statement photos = prepare(db.get(), kPhotosQuery);
    if (!events || !photos)
        return failed();

    auto library = std::make_shared<CiPhotoLibrary>();
    library->folder = QFileInfo(path).absolutePath();
    qsizetype rows = limits.maxRows;
    std::vector<std::pair<qint64, QString>> eventNames;
    QSet<qint64> ids;
    int step;
    while ((step = sqlite3_step(events.get())) == SQLITE_ROW) {
        if (--rows < 0)
            return refuse(QStringLiteral("it has more than %1 rows").arg(limits.maxRows));
        if (const std::optional<qint64> id = newId(events.get(), ids))
            eventNames.emplace_back(*id, text(events.get(), 1, limits));
    }
    if (step != SQLITE_DONE)
        return failed();

    std::vector<Photo> kept;
    ids.clear();
    while ((step = sqlite3_step(photos.get())) == SQLITE_ROW) {
        if (--rows < 0)
            return refuse(QStringLiteral("it has more than %1 rows").arg(limits.maxRows));
        const QString file = text(photos.get(), 1, limits);
        if (file.isEmpty() || (integer(photos.get(), 6) & (kTrashFlag | kOfflineFlag)) ||
            integer(photos.get(), 7) == kRejected)
            continue;
        const std::optional<qint64> id = newId(photos.get(), ids);
        if (!id)
            continue;
        Photo photo;
        photo.id = *id;
        photo.event = integer(photos.get(), 3);
        photo.taken = integer(photos.get(), 4);
        photo.fileName = QFileInfo(file).fileName().toLower();
        photo.key = QString::number(photo.id);
        const QString title = text(photos.get(), 2, limits);
        const QString thumb = QDir(thumbnails).filePath(thumbnailName(photo.id, integer(photos.get(), 8)));
        library->images.insert(photo.key, {file, QFileInfo::exists(thumb) ? thumb : file,
                                           title.isEmpty() ? QFileInfo(file).completeBaseName() : title});
        kept.push_back(std::move(photo));
    }
    if (step != SQLITE_DONE)
        return failed();

    sortAsShotwell(kept);
    CiPhotoAlbum all;
    all.name = QStringLiteral("Photos");
    all.albumId = 0;
    all.keyList.emplace();
    QHash<qint64, QStringList> byEvent;
    QHash<qint64, qint64> start, end;
    for (const Photo& photo : kept) {
        all.keyList->prepend(photo.key);
        if (photo.event > 0) {
            byEvent[photo.event].append(photo.key);
            if (photo.taken != 0 && !start.contains(photo.event))
                start.insert(photo.event, photo.taken);
            end.insert(photo.event, photo.taken);
        }
    }
    library->albums.push_back(std::move(all));
    // Newest first, as Shotwell lists its events; an event of undated photos last.
    std::stable_sort(eventNames.begin(), eventNames.end(), [&start](const auto& a, const auto& b) {
        const qint64 startA = start.value(a.first), startB = start.value(b.first);
        if ((startA != 0) != (startB != 0))
            return startA != 0;
        return startA > startB;
    });
    for (const auto& [id, name] : eventNames) {
        const auto keys = byEvent.constFind(id);
        if (keys == byEvent.cend())
            continue; // Shotwell drops empty events too
        CiPhotoAlbum event;
        event.name = !name.isEmpty() ? name : unnamedEvent(id, start.value(id), end.value(id));
        event.albumId = id;
        event.albumType = QStringLiteral("Special Roll");
        event.keyList = *keys;
        library->albums.push_back(std::move(event));
    }
    library->buildTree();
    return library;
}

} // namespace sw
