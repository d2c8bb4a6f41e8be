#include "plugin/PlatterlyStore.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QVariantList>

#include <sqlite3.h>

#include <cmath>
#include <memory>

namespace cipx {

namespace {

// Constant SQL: nothing read from the store ever becomes part of a statement.
constexpr const char* kDiscsQuery = "SELECT Z_PK, ZNAME FROM ZDISC ORDER BY Z_PK";
constexpr const char* kFilesQuery = "SELECT ZNAME, ZPATH, ZCREATIONDATE, ZMODIFICATIONDATE "
                                    "FROM ZFILE WHERE ZDISC = ? ORDER BY Z_PK";

// Seconds from the Unix epoch to the store's reference date, 2001-01-01 UTC.
constexpr double kReferenceDate = 978307200.0;

const QString kDiscsList = QStringLiteral("Discs List");
const QString kFilesList = QStringLiteral("Files List");
const QString kFolderName = QStringLiteral("Folder Name");
const QString kPath = QStringLiteral("Path");
const QString kFileName = QStringLiteral("File Name");
const QString kFileExtension = QStringLiteral("File Extension");
const QString kFileNameWithExt = QStringLiteral("File Name With Ext");
const QString kDateCreated = QStringLiteral("Date Created");
const QString kDateModified = QStringLiteral("Date Modified");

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

// What one read may still take; a value past the limits marks the read failed.
class Budget
{
public:
    explicit Budget(const PlatterlyStoreLimits& limits)
        : m_limits(limits), m_rows(limits.maxRows), m_textBytes(limits.maxTotalTextBytes)
    {
    }
    bool takeRow() { return --m_rows >= 0; }
    bool exhausted() const { return m_rows < 0 || m_textBytes < 0; }

    // The column as text when the store holds text there within the size limit;
    // anything else is a value the store does not hold.
    std::optional<QString> text(sqlite3_stmt* statement, int column)
    {
        if (sqlite3_column_type(statement, column) != SQLITE_TEXT)
            return std::nullopt;
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        if (!bytes || size > m_limits.maxTextBytes)
            return std::nullopt;
        m_textBytes -= size;
        return QString::fromUtf8(bytes, size);
    }

private:
    const PlatterlyStoreLimits& m_limits;
    qsizetype m_rows;
    qsizetype m_textBytes;
};

// A number of seconds since the reference date; text, blobs and values outside
// the range of a date are not dates.
std::optional<QDateTime> date(sqlite3_stmt* statement, int column)
{
    const int type = sqlite3_column_type(statement, column);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
        return std::nullopt;
    const double milliseconds = (sqlite3_column_double(statement, column) + kReferenceDate) * 1000.0;
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > 9.0e18)
        return std::nullopt;
    QDateTime value = QDateTime::fromMSecsSinceEpoch(std::llround(milliseconds), Qt::UTC);
    if (!value.isValid())
        return std::nullopt;
    return value;
}

// The name split before its last extension; a leading dot (a hidden file's
// name) starts no extension.
void putName(QVariantMap& record, const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    record.insert(kFileNameWithExt, name);
    record.insert(kFileName, dot > 0 ? name.left(dot) : name);
    record.insert(kFileExtension, dot > 0 ? name.mid(dot + 1) : QString(""));
}

QVariantMap fileRecord(sqlite3_stmt* files, const std::optional<QString>& discName, Budget& budget)
{
    const std::optional<QString> path = budget.text(files, 1);
    if (!path)
        return {};
    QVariantMap record;
    record.insert(kPath, *path);
    if (discName)
        record.insert(kFolderName, *discName);
    if (const std::optional<QString> name = budget.text(files, 0))
        putName(record, *name);
    if (const std::optional<QDateTime> created = date(files, 2))
        record.insert(kDateCreated, *created);
    if (const std::optional<QDateTime> modified = date(files, 3))
        record.insert(kDateModified, *modified);
    return record;
}

// The files of the disc on the current row of `discs`; empty when the fetch
// fails part-way, as for a disc without files.
QVariantList filesOfDisc(sqlite3_stmt* files, sqlite3_stmt* discs, const std::optional<QString>& discName,
                         Budget& budget)
{
    if (!files)
        return {};
    sqlite3_reset(files);
    if (sqlite3_bind_value(files, 1, sqlite3_column_value(discs, 0)) != SQLITE_OK)
        return {};
    QVariantList list;
    int status;
    while ((status = sqlite3_step(files)) == SQLITE_ROW) {
        if (!budget.takeRow())
            return {};
        list.append(fileRecord(files, discName, budget));
    }
    return status == SQLITE_DONE ? list : QVariantList();
}

// Interrupts the statement running when the deadline has passed.
int pastDeadline(void* deadline)
{
    return static_cast<const QDeadlineTimer*>(deadline)->hasExpired() ? 1 : 0;
}

// The connection trusts nothing the store's schema says: no schema-defined
// function or virtual table runs, the schema cannot be changed through it, and
// no value grows past the limit.
void harden(sqlite3* db, const PlatterlyStoreLimits& limits)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, limits.maxValueBytes);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 64 * 1024);
    sqlite3_limit(db, SQLITE_LIMIT_EXPR_DEPTH, 100);
}

// Why ZDISC and ZFILE are not both tables (or absent, for ZFILE); empty when they are.
QString notTables(sqlite3* db)
{
    const Statement kinds =
        prepare(db, "SELECT name, type FROM sqlite_schema WHERE name IN ('ZDISC', 'ZFILE')");
    if (!kinds)
        return QStringLiteral("the store's schema cannot be read");
    while (sqlite3_step(kinds.get()) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(kinds.get(), 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(kinds.get(), 1));
        if (!type || qstrcmp(type, "table") != 0)
            return QStringLiteral("%1 is a %2, not a table")
                .arg(QString::fromUtf8(name), QString::fromUtf8(type));
    }
    return QString();
}

} // namespace

QString PlatterlyStore::userStorePath()
{
    return QDir::homePath() + QStringLiteral("/Library/Application Support/Platterly/Spinfolio.sqlite");
}

std::optional<QVariantMap> PlatterlyStore::read(const QString& path, const PlatterlyStoreLimits& limits,
                                                QString* error)
{
    auto refuse = [error](const QString& why) -> std::optional<QVariantMap> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // mode=ro and the read-only flag: the store is never created, written or
    // journalled by us. No immutable=1: the program may be writing it.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + "?mode=ro";
    sqlite3* opened = nullptr;
    const int openStatus = sqlite3_open_v2(
        uri.constData(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db(opened);
    if (openStatus != SQLITE_OK)
        return std::nullopt;
    harden(db.get(), limits);
    sqlite3_busy_timeout(db.get(), limits.busyTimeoutMs);
    QDeadlineTimer deadline(limits.deadlineMs);
    sqlite3_progress_handler(db.get(), 1000, &pastDeadline, &deadline);
    const auto failed = [&]() -> std::optional<QVariantMap> {
        if (deadline.hasExpired())
            return refuse(QStringLiteral("reading the store took longer than %1 ms").arg(limits.deadlineMs));
        const int code = sqlite3_errcode(db.get());
        if (code == SQLITE_TOOBIG)
            return refuse(
                QStringLiteral("a value of the store is larger than %1 bytes").arg(limits.maxValueBytes));
        return std::nullopt;
    };

    // One transaction, so discs and files come from one snapshot.
    if (sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed();
    if (const QString why = notTables(db.get()); !why.isEmpty())
        return deadline.hasExpired() ? failed() : refuse(why);
    const Statement discs = prepare(db.get(), kDiscsQuery);
    if (!discs)
        return failed();
    const Statement files = prepare(db.get(), kFilesQuery);

    Budget budget(limits);
    QVariantList discsList;
    QVariantList filesList;
    int status;
    while ((status = sqlite3_step(discs.get())) == SQLITE_ROW) {
        if (!budget.takeRow())
            return refuse(QStringLiteral("the store has more than %1 rows").arg(limits.maxRows));
        const std::optional<QString> name = budget.text(discs.get(), 1);
        QVariantMap disc;
        if (name)
            disc.insert(kFolderName, *name);
        discsList.append(disc);
        filesList.append(QVariant(filesOfDisc(files.get(), discs.get(), name, budget)));
        if (budget.exhausted())
            return refuse(QStringLiteral("the store is over the catalogue's limits"));
        if (deadline.hasExpired())
            return failed();
    }
    if (status != SQLITE_DONE)
        return failed();
    return QVariantMap{{kDiscsList, discsList}, {kFilesList, filesList}};
}

} // namespace cipx
