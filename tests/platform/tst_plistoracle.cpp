// Property lists against an independent implementation (libplist): what we write it reads
// to the same structure, and what it writes, XML and binary, we read.
#include "PlistTestSupport.h"
#include "TestSupport.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <cstdlib>
#include <limits>
#include <memory>
#include <plist/plist.h>

using sw::test::plistDict;
using sw::test::utc;
namespace PropertyList = sw::PropertyList;

namespace {

// Translates QVariant trees to libplist nodes and back, so that each library reads what the other
// wrote. toLibplist and libplistOutput give libplist's bytes for a value, while libplistInput and
// fromLibplist turn bytes into a QVariant by libplist's reading alone. Nodes are owned through
// their root: children are handed to their parent, and the one plist_free made by this deleter
// releases the whole tree. Text and data buffers that libplist allocates are copied into Qt types
// and freed at once.
struct PlistFree
{
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, PlistFree>;

// Offset between Unix time and the seconds libplist's dates count: taken off in toLibplist, added
// back in fromLibplist.
constexpr qint64 kReferenceSeconds = 978307200;

// The caller owns the node that comes back. Each recursive call's node goes straight to its
// dictionary or array, so only the outermost needs a Node.
plist_t toLibplist(const QVariant& value)
{
    // The id of a custom metatype is given out at run time and cannot be a case label, so UIDs are
    // picked out before the switch.
    if (value.metaType() == QMetaType::fromType<sw::PlistUid>())
        return plist_new_uid(value.value<sw::PlistUid>().value);
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        // A named copy, because toMap() returns a new map at each call and cbegin() and cend()
        // must come from the same one.
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            plist_dict_set_item(dict, it.key().toUtf8().constData(), toLibplist(it.value()));
        return dict;
    }
    case QMetaType::QVariantList: {
        plist_t array = plist_new_array();
        for (const QVariant& element : value.toList())
            plist_array_append_item(array, toLibplist(element));
        return array;
    }
    case QMetaType::QString:
        return plist_new_string(value.toString().toUtf8().constData());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // The length is passed along, since data may hold zero bytes, as the first value of the
        // "data" row does.
        return plist_new_data(bytes.constData(), quint64(bytes.size()));
    }
    case QMetaType::QDateTime: {
        const qint64 msecs = value.toDateTime().toMSecsSinceEpoch() - kReferenceSeconds * 1000;
        // Whole seconds and the rest in microseconds: 1,500 ms becomes 1 and 500,000. The seconds
        // must fit 32 bits, which keeps test dates within about 68 years of 2001.
        return plist_new_date(int32_t(msecs / 1000), int32_t(msecs % 1000 * 1000));
    }
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::LongLong:
        // A negative number travels as its 64-bit pattern: -5 goes in as 2^64 - 5, and the cast
        // back to qlonglong in fromLibplist makes it -5 again.
        return plist_new_uint(quint64(value.toLongLong()));
    case QMetaType::Double:
        return plist_new_real(value.toDouble());
    default:
        // A plain int lands here too and ends the run, so integers in the rows have to be
        // qlonglong.
        qFatal("no libplist form for %s", value.metaType().name());
    }
}

// Borrows the node and leaves freeing to the owner of the root. The QVariant that comes back holds
// copies, so it outlives the libplist tree.
QVariant fromLibplist(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iter, &key, &item);
            // A null item is how the iterator reports its end. The item itself still belongs to
            // the dictionary and is not freed, unlike the key.
            if (!item)
                break;
            map.insert(QString::fromUtf8(key), fromLibplist(item));
            std::free(key);
        }
        std::free(iter);
        // libplist's XML reader leaves keyed-archive UIDs as their dictionaries.
        if (map.size() == 1 && map.contains(QStringLiteral("CF$UID")))
            return QVariant::fromValue(sw::PlistUid{quint64(map.first().toLongLong())});
        return map;
    }
    case PLIST_ARRAY: {
        QVariantList list;
        for (uint32_t i = 0; i < plist_array_get_size(node); ++i)
            list.append(fromLibplist(plist_array_get_item(node, i)));
        return list;
    }
    case PLIST_STRING: {
        char* text = nullptr;
        plist_get_string_val(node, &text);
        const QString result = QString::fromUtf8(text);
        std::free(text);
        return result;
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        const QByteArray result(bytes, qsizetype(length));
        std::free(bytes);
        return result;
    }
    case PLIST_DATE: {
        int32_t seconds = 0, usec = 0;
        plist_get_date_val(node, &seconds, &usec);
        // The constant is 64 bits wide, so the sum and the product are too. In 32 bits,
        // multiplying by 1000 would overflow after some 24 days.
        return QDateTime::fromMSecsSinceEpoch((kReferenceSeconds + seconds) * 1000 + usec / 1000, Qt::UTC);
    }
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        // Without the conversion the variant would hold an integer instead of a Bool.
        return bool(flag);
    }
    case PLIST_UINT: {
        uint64_t number = 0;
        plist_get_uint_val(node, &number);
        return qlonglong(number); // libplist keeps no sign; values here are within qint64
    }
    case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(node, &number);
        return number;
    }
    case PLIST_UID: {
        uint64_t number = 0;
        plist_get_uid_val(node, &number);
        return QVariant::fromValue(sw::PlistUid{number});
    }
    default:
        // No row contains this text, so an unforeseen node fails the comparison and names its
        // cause in the output.
        return QStringLiteral("<unexpected libplist node>");
    }
}

QByteArray libplistOutput(const QVariant& value, bool binary)
{
    const Node node(toLibplist(value));
    // Starting from null and zero, a conversion that produces nothing gives an empty array, which
    // PropertyList::read refuses.
    char* bytes = nullptr;
    uint32_t length = 0;
    if (binary)
        plist_to_bin(node.get(), &bytes, &length);
    else
        plist_to_xml(node.get(), &bytes, &length);
    const QByteArray result(bytes, qsizetype(length));
    std::free(bytes);
    return result;
}

QVariant libplistInput(const QByteArray& bytes, bool binary)
{
    plist_t node = nullptr;
    if (binary)
        plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &node);
    else
        plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &node);
    if (!node)
        return QStringLiteral("<libplist could not read it>");
    // Takes ownership before the conversion. The return value is built before the owner is
    // destroyed, so the nodes are still there while fromLibplist reads them.
    const Node owner(node);
    return fromLibplist(node);
}

} // namespace

class TestPlistOracle : public QObject
{
    Q_OBJECT
private slots:
    void agreesWithLibplist_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("strings") << QVariant(QVariantList{
            QString(QLatin1String("")), QStringLiteral("plain"), QStringLiteral("Grüße 日本語 🎵"),
            QStringLiteral("a & b < c > d \"q\" 'a'"), QStringLiteral("  spaced\nlines  ")});
        // The sizes step over the widths of binary integers: 255 fits one byte, 256 needs two,
        // 65536 needs four and 2^40 needs eight. The limits of qint64 close the row.
        QTest::newRow("integers") << QVariant(QVariantList{
            qlonglong(0), qlonglong(255), qlonglong(256), qlonglong(65536), qlonglong(1) << 40, qlonglong(-5),
            std::numeric_limits<qlonglong>::max(), std::numeric_limits<qlonglong>::min()});
        QTest::newRow("reals") << QVariant(QVariantList{0.5, -1234.75, 1e100, 3.0});
        QTest::newRow("booleans") << QVariant(QVariantList{true, false});
        QTest::newRow("dates") << QVariant(
            QVariantList{utc(2001, 1, 1), utc(1999, 12, 31, 23, 59, 59), utc(2033, 5, 18, 3, 33, 20)});
        // A binary object's marker byte has room for lengths up to 14, so the 200 bytes need a
        // separate length, where the four bytes do not.
        QTest::newRow("data") << QVariant(QVariantList{QByteArray("\0\1\2\xff", 4), QByteArray(200, 'z')});
        // Values needing one, two and three bytes, as UIDs are stored in no more bytes than they
        // need.
        QTest::newRow("UIDs") << QVariant(
            plistDict({{QStringLiteral("a"), QVariant::fromValue(sw::PlistUid{0})},
                       {QStringLiteral("b"), QVariant::fromValue(sw::PlistUid{300})},
                       {QStringLiteral("c"), QVariant::fromValue(sw::PlistUid{70000})}}));
        QTest::newRow("nested") << QVariant(plistDict(
            {{QStringLiteral("Tracks"),
              plistDict({{QStringLiteral("12"), plistDict({{QStringLiteral("Name"), QStringLiteral("Ä & Ö")},
                                                           {QStringLiteral("Track ID"), qlonglong(12)}})}})},
             {QStringLiteral("Playlists"),
              QVariantList{QVariantMap(), QVariantList(), QVariantList{QVariant(QVariantList{true})}}},
             {QStringLiteral("Schlüssel"), QStringLiteral("value")}}));
    }
    void agreesWithLibplist()
    {
        QFETCH(QVariant, value);
        // First our writer against libplist's reader, in both formats, then the other way round in
        // the loop. A failure thus tells which side and which format disagrees.
        SW_COMPARE_PLIST(libplistInput(PropertyList::writeXml(value), false), value);
        SW_COMPARE_PLIST(libplistInput(*PropertyList::writeBinary(value), true), value);
        for (const bool binary : {false, true}) {
            const QByteArray theirs = libplistOutput(value, binary);
            PropertyList::Error error;
            const std::optional<QVariant> read = PropertyList::read(theirs, &error);
            QVERIFY2(read, qPrintable(QStringLiteral("%1 at %2").arg(error.message).arg(error.offset)));
            SW_COMPARE_PLIST(*read, value);
        }
    }
};

SW_TEST(TestPlistOracle)
#include "tst_plistoracle.moc"
