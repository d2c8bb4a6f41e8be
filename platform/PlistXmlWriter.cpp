#include "platform/PlistXmlWriter.h"

#include "platform/HugePages.h"
#include "platform/PlistDate.h"
#include "platform/PlistText.h"
#include "platform/PlistValue.h"
#include "platform/PropertyList.h"

#include <QVariant>

#include <algorithm>
#include <cstdint>

namespace sw {

namespace {

using PlistValue::Kind;

// A document's text runs to tens of megabytes. First touching fresh memory
// cost more than writing the text, and QByteArray's doubling touched every
// size on the way. Past kSmall the output moves once into a block of at least
// kStep, asked to sit on huge pages where the system gives them: a block's
// pages are only taken as they are written, so its unwritten rest costs nothing.
constexpr qsizetype kSmall = qsizetype(1) << 20;
constexpr qsizetype kStep = qsizetype(64) << 20;

class Writer
{
public:
    bool value(const QVariant& v, int depth);
    // Room for n more bytes without QByteArray's own growth (see kStep).
    void room(qsizetype n)
    {
        if (out.size() + n <= std::max(out.capacity(), kSmall))
            return;
        QByteArray larger;
        larger.reserve(std::max({out.capacity() * 2, out.size() + n, kStep}));
        HugePages::advise(larger.data(), std::size_t(larger.capacity()));
        larger.append(out.constData(), out.size()); // not `larger = out`, which would share out's block
        out.swap(larger);
    }
    QByteArray out;
    QString error;
    QString errorPath; // built while unwinding from the faulty value

private:
    void indent(int depth) { out.append(depth, '\t'); }
    void text(const QString& s) { PlistText::appendEscaped(out, s.toUtf8()); }
    bool unsupported(const QVariant& v)
    {
        error = PlistValue::unsupportedMessage(v);
        return false;
    }
    bool tooDeep()
    {
        error = PlistValue::tooDeepMessage();
        return false;
    }
};

bool Writer::value(const QVariant& v, int depth)
{
    room(4096);
    indent(depth);
    switch (PlistValue::kindOf(v)) {
    case Kind::Dictionary: {
        const QVariantMap map = PlistValue::dictionary(v);
        if (depth >= PropertyList::kMaxDepth)
            return tooDeep();
        if (map.isEmpty()) {
            out.append("<dict/>\n");
            return true;
        }
        out.append("<dict>\n");
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            room(4096 + it.key().size() * 6);
            indent(depth + 1);
            out.append("<key>");
            text(it.key());
            out.append("</key>\n");
            if (!value(it.value(), depth + 1)) {
                errorPath.prepend(QLatin1Char('/') + it.key());
                return false;
            }
        }
        indent(depth);
        out.append("</dict>\n");
        return true;
    }
    case Kind::Array: {
        const QVariantList list = PlistValue::array(v);
        if (depth >= PropertyList::kMaxDepth)
            return tooDeep();
        if (list.isEmpty()) {
            out.append("<array/>\n");
            return true;
        }
        out.append("<array>\n");
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (!value(list.at(i), depth + 1)) {
                errorPath.prepend(QLatin1Char('/') + QString::number(i));
                return false;
            }
        }
        indent(depth);
        out.append("</array>\n");
        return true;
    }
    case Kind::String: {
        const QString string = v.toString();
        room(string.size() * 6 + 64); // at most six bytes a UTF-16 unit (an escaped control character)
        out.append("<string>");
        text(string);
        out.append("</string>\n");
        return true;
    }
    case Kind::Data: {
        const QByteArray bytes = v.toByteArray();
        if (bytes.isEmpty()) {
            out.append("<data></data>\n");
            return true;
        }
        room((bytes.size() + 2) / 3 * 4 + (bytes.size() / 51 + 1) * (depth + 1) + 64);
        out.append("<data>\n");
        PlistText::appendBase64(out, bytes, QByteArray(depth, '\t'));
        indent(depth);
        out.append("</data>\n");
        return true;
    }
    case Kind::Date: {
        const std::optional<qint64> msecs = PlistValue::dateMSecs(v);
        if (!msecs)
            return unsupported(v);
        out.append("<date>");
        PlistDate::appendText(out, *msecs);
        out.append("</date>\n");
        return true;
    }
    case Kind::Boolean:
        out.append(v.toBool() ? "<true/>\n" : "<false/>\n");
        return true;
    case Kind::Integer:
        out.append("<integer>").append(QByteArray::number(v.toLongLong())).append("</integer>\n");
        return true;
    case Kind::Unsigned:
        out.append("<integer>").append(QByteArray::number(v.toULongLong())).append("</integer>\n");
        return true;
    case Kind::Real:
        out.append("<real>");
        PlistText::appendReal(out, v.toDouble());
        out.append("</real>\n");
        return true;
    case Kind::Uid:
        // The form keyed archives use in XML; readers turn it back into a UID.
        out.append("<dict>\n");
        indent(depth + 1);
        out.append("<key>CF$UID</key>\n");
        indent(depth + 1);
        out.append("<integer>")
            .append(QByteArray::number(PlistValue::unsignedValue(v)))
            .append("</integer>\n");
        indent(depth);
        out.append("</dict>\n");
        return true;
    case Kind::Unsupported:
        break;
    }
    return unsupported(v);
}

} // namespace

QByteArray PlistXmlWriter::write(const QVariant& root, QString* error)
{
    Writer writer;
    writer.out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n");
    if (!writer.value(root, 0)) {
        if (error)
            *error = PlistValue::messageAt(writer.error, writer.errorPath);
        return {};
    }
    writer.out.append("</plist>\n");
    return writer.out;
}

} // namespace sw
