#pragma once
// Binary property lists laid out object by object, so that one array or
// dictionary can be named from many places, which our own writer never does:
// the fixtures of files that are small on disk and expand into millions of
// values for a reader that builds an object per place.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstring>
#include <utility>
#include <vector>

namespace sw::test {

class SharedPlist
{
public:
    // The value as new objects (a container's items each added anew); a
    // dictionary key found in `shared` names that object instead of its value.
    int add(const QVariant& value, const QHash<QString, int>& shared = {})
    {
        switch (value.typeId()) {
        case QMetaType::QVariantMap: {
            const QVariantMap map = value.toMap();
            std::vector<std::pair<QString, int>> entries;
            for (auto it = map.begin(); it != map.end(); ++it)
                entries.emplace_back(it.key(), shared.contains(it.key()) ? shared.value(it.key())
                                                                         : add(it.value(), shared));
            return dictionary(entries);
        }
        case QMetaType::QVariantList:
        case QMetaType::QStringList: {
            std::vector<int> items;
            for (const QVariant& item : value.toList())
                items.push_back(add(item, shared));
            return array(items);
        }
        case QMetaType::QByteArray: {
            const QByteArray data = value.toByteArray();
            return object(marked(0x40, data.size()) + data);
        }
        case QMetaType::Bool:
            return object(QByteArray(1, char(value.toBool() ? 0x09 : 0x08)));
        case QMetaType::Double:
        case QMetaType::Float: {
            const double real = value.toDouble();
            quint64 bits = 0;
            std::memcpy(&bits, &real, 8);
            return object(QByteArray(1, char(0x23)) + bigEndian(bits, 8));
        }
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return object(QByteArray(1, char(0x13)) + bigEndian(quint64(value.toLongLong()), 8));
        default:
            return string(value.toString());
        }
    }
    int string(const QString& text)
    {
        QByteArray units;
        for (const QChar c : text)
            units += bigEndian(c.unicode(), 2);
        return object(marked(0x60, text.size()) + units);
    }
    // An array naming the object count times.
    int repeat(int item, int count) { return array(std::vector<int>(std::size_t(count), item)); }
    int array(const std::vector<int>& items)
    {
        QByteArray bytes = marked(0xA0, qsizetype(items.size()));
        for (const int item : items)
            bytes += bigEndian(quint64(item), kRefSize);
        return object(bytes);
    }
    int dictionary(const std::vector<std::pair<QString, int>>& entries)
    {
        std::vector<int> keys;
        for (const auto& entry : entries)
            keys.push_back(string(entry.first));
        QByteArray bytes = marked(0xD0, qsizetype(entries.size()));
        for (const int key : keys)
            bytes += bigEndian(quint64(key), kRefSize);
        for (const auto& entry : entries)
            bytes += bigEndian(quint64(entry.second), kRefSize);
        return object(bytes);
    }

    QByteArray finish(int root) const
    {
        QByteArray out("bplist00");
        std::vector<quint64> offsets;
        for (const QByteArray& bytes : m_objects) {
            offsets.push_back(quint64(out.size()));
            out += bytes;
        }
        const quint64 table = quint64(out.size());
        for (const quint64 offset : offsets)
            out += bigEndian(offset, 4);
        out += QByteArray(6, '\0');
        out += char(4);        // offset size
        out += char(kRefSize); // reference size
        out += bigEndian(quint64(m_objects.size()), 8);
        out += bigEndian(quint64(root), 8);
        out += bigEndian(table, 8);
        return out;
    }

private:
    static constexpr int kRefSize = 4;

    static QByteArray bigEndian(quint64 value, int bytes)
    {
        QByteArray out(bytes, '\0');
        for (int i = bytes - 1; i >= 0; --i, value >>= 8)
            out[i] = char(value & 0xff);
        return out;
    }
    // A marker with its count, the count as an integer object when it is 15 or more.
    static QByteArray marked(int marker, qsizetype count)
    {
        if (count < 15)
            return QByteArray(1, char(marker | int(count)));
        return QByteArray(1, char(marker | 0x0f)) + char(0x13) + bigEndian(quint64(count), 8);
    }
    int object(const QByteArray& bytes)
    {
        m_objects.push_back(bytes);
        return int(m_objects.size()) - 1;
    }

    std::vector<QByteArray> m_objects;
};

} // namespace sw::test
